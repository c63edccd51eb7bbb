#include "operations/transfer_steps.h"

#include "link/scanner_link.h"

namespace qzt {

void recoverFromStop(ScannerLink& link, const TransferResult& transfer, const TransferSteps& steps) {
    if (transfer.completed()) return;
    if (steps.stopped) steps.stopped(transfer);
    // A radio that refuses, aborts or loses the framing still answers: only
    // a silent one gets filler bytes, which would otherwise land in its memory.
    if (transfer.outcome == TransferOutcome::NoResponse) link.ResyncRadio();
}

void settleIfAsked(ScannerLink& link, const TransferSteps& steps) {
    if (steps.settle) link.SettleAfterTransfer();
}

}  // namespace qzt
