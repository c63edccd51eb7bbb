#pragma once
// Flash Firmware's radio part as one sequence, once the file has passed its
// check and the user has agreed: the handshake, "04" CR, the packets from
// D000 on, a stop told and a silent radio resynced, the closing caption.
//
//   TransferSteps steps;
//   steps.stopped = [&](const TransferResult& t) { tell(t); };
//   FlashResult flashed = flashFirmware(lines, link, clock, view, image, steps);
//
// Once "04" CR has gone out, cell 0 of the image is "00". A port that fails
// raises PortError, the view left idle.
#include "firmware/flash_procedure.h"
#include "operations/transfer_steps.h"

namespace qzt {

struct FlashSteps : TransferSteps {
    // Once the handshake succeeded, just before cell 0 of the image becomes "00".
    std::function<void()> starting;
};

FlashResult flashFirmware(const LineBuffer& lines, ScannerLink& link, Clock& clock, TransferView& view,
                          ScannerImage& image, const FlashSteps& steps = {});

}  // namespace qzt
