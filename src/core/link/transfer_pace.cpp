/*
 * Estimates how many whole seconds a block transfer has left from the average time per
 * acknowledged block.
 */
#include "link/transfer_pace.h"

#include <algorithm>
#include <cmath>

namespace qzt {

std::optional<int> transferSecondsLeft(double msToLastBlock, int blocksDone, int blocksTotal, double msSinceLastBlock) {
    if (blocksDone <= 0) return std::nullopt;
    const double perBlock = msToLastBlock / blocksDone;
    // Example: 3000 ms to the third of 10 blocks and 400 ms since then gives 1000 * 7 - 400 = 6600
    // ms, which rounds up to 7 s.
    const double left = perBlock * std::max(0, blocksTotal - blocksDone) - msSinceLastBlock;
    return static_cast<int>(std::ceil(std::max(0.0, left) / 1000.0));
}

}  // namespace qzt
