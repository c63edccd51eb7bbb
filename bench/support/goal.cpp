/*
 * Prints a benchmark figure in fixed columns and flushes stdout at once, so each line is out even
 * if the process ends early.
 */
#include "support/goal.h"

#include <cstdio>

namespace qzt::bench {

bool reportFigure(const std::string& what, double value, const std::string& unit, double goal) {
    // A value equal to the goal counts as met.
    const bool met = value <= goal;
    std::printf("%-40s %10.3f %-3s  goal <= %g %s  %s\n", what.c_str(), value, unit.c_str(), goal,
                unit.c_str(), met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

void reportInfo(const std::string& what, double value, const std::string& unit) {
    std::printf("%-40s %10.3f %-3s\n", what.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

}  // namespace qzt::bench
