/*
 * Carries a write through its stages: handshake, the front end's prepare check, then
 * sendConfiguration. sendConfiguration sends the image, tells a stop, resyncs a silent radio and
 * closes the display through EndWrite. The stage records how far the write got.
 */
#include "operations/write_operation.h"

#include "link/scanner_link.h"

namespace qzt {

WriteResult sendConfiguration(ScannerLink& link, const ScannerImage& image, const WriteSteps& steps) {
    WriteResult result = link.WriteUserFlash(image, steps.beforeTransfer);
    // A refused "03" CR returns before any stop handling or closing caption.
    if (result.outcome == WriteOutcome::Refused) return result;
    recoverFromStop(link, result.transfer, steps);
    link.EndWrite(result);
    settleIfAsked(link, steps);
    return result;
}

ScannerWrite writeConfiguration(ScannerLink& link, const ScannerImage& image, const WriteSteps& steps) {
    ScannerWrite run;
    run.handshakeReply = link.PingRadio();
    if (!handshakeSucceeded(run.handshakeReply)) return run;
    run.stage = WriteStage::NotPrepared;
    // A missing prepare callback counts as a passed check.
    if (steps.prepare && !steps.prepare()) return run;
    run.stage = WriteStage::Written;
    run.write = sendConfiguration(link, image, steps);
    return run;
}

}  // namespace qzt
