#pragma once
// One measured figure beside its goal, in the form every benchmark prints:
//   start-up, median           118.4 ms   goal <= 150 ms   met
#include <string>

namespace qzt::bench {

// Prints the line and returns whether the goal is met (value <= goal).
bool reportFigure(const std::string& what, double value, const std::string& unit, double goal);

// A figure without a goal of its own, printed in the same columns.
void reportInfo(const std::string& what, double value, const std::string& unit);

}  // namespace qzt::bench
