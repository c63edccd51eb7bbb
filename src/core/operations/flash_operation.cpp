/*
 * Flashes firmware in order. flashRadio does the handshake and sends the packets. If the transfer
 * never started, its result returns as it is. Otherwise a stop is told and a silent radio
 * resynced, then endFlash shows the closing caption, then the optional quiet spell.
 */
#include "operations/flash_operation.h"

#include "link/scanner_link.h"

namespace qzt {

FlashResult flashFirmware(const LineBuffer& lines, ScannerLink& link, Clock& clock, TransferView& view,
                          ScannerImage& image, const FlashSteps& steps) {
    const FlashResult result = flashRadio(lines, link, clock, view, image, steps.starting);
    if (!result.transferStarted()) return result;
    recoverFromStop(link, result.transfer, steps);
    endFlash(view, result);
    settleIfAsked(link, steps);
    return result;
}

}  // namespace qzt
