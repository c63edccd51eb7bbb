#pragma once
// What a front end adds to the end of a block transfer (a write or a flash):
// the one point where the user hears of a stop before the sequence goes on,
// and whether the sequence waits out the radio's quiet spell itself.
#include <functional>

#include "link/transfer_outcome.h"

namespace qzt {

class ScannerLink;

struct TransferSteps {
    // The radio stopped the transfer early. Runs before a silent radio gets
    // its filler bytes, so the user reads why before it is brought back in step.
    std::function<void(const TransferResult&)> stopped;
    // For a front end whose closing caption does not stay on screen: the
    // sequence waits after EE until the radio takes the next command.
    bool settle = false;
};

// After a transfer that got past its command, before the closing caption:
// a stop told, and the filler bytes a radio that went silent needs.
void recoverFromStop(ScannerLink& link, const TransferResult& transfer, const TransferSteps& steps);

// After the closing caption: the quiet spell, when the front end asked for it.
void settleIfAsked(ScannerLink& link, const TransferSteps& steps);

}  // namespace qzt
