#pragma once
// How long a block transfer has left, at the pace of the blocks the radio
// has acknowledged so far.
#include <optional>

namespace qzt {

// msToLastBlock: from the start of the transfer to the last acknowledgement;
// msSinceLastBlock: from then to now. Whole seconds, rounded up; none before
// the first block.
std::optional<int> transferSecondsLeft(double msToLastBlock, int blocksDone, int blocksTotal, double msSinceLastBlock);

}  // namespace qzt
