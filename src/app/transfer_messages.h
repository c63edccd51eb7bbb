#pragma once
// What the window tells the user about a radio operation, decided from the
// result the core returns: the boxes with their titles and lines, the beeps,
// and the pauses that let a closing caption be read. Also each radio
// operation of the window: the core's sequence with these words put in at
// its steps. Free of Qt, so the core's tests run the same words in the same
// order.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "factory/band_command.h"
#include "firmware/flash_procedure.h"
#include "link/transfer_outcome.h"
#include "link/transfer_view.h"
#include "ui/message_types.h"
#include "operations/verify_operation.h"
#include "operations/write_operation.h"

namespace qzt {

class Clock;
class ScannerLink;
struct LineBuffer;
struct ScannerImage;

// The window's answer to a complete bar: the rest of it filled a step each 50 ms.
void fillBarStepByStep(TransferView& view, Clock& clock);
// How long the window leaves a closing caption on screen.
int finalCaptionHoldMs(FinalCaption caption);
// The window's answer to a closing caption: "Read Error!" beeps, then each waits its time.
void holdFinalCaption(FinalCaption caption, Clock& clock, Teller& teller);

// The lines of the box after a block transfer that ended early.
std::vector<std::string> transferStoppedLines(const TransferResult& result);
// The lines of the flash's question.
std::vector<std::string> flashConfirmationLines(const std::string& version);

void tellNoHandshake(Teller& teller);
void tellTransferStopped(const TransferResult& result, Teller& teller);

// The handshake, with its box when the radio did not answer.
std::string pingRadioAndTell(ScannerLink& link, Teller& teller);
// Read Scanner's exchange, with the handshake's box.
ReadResult readScannerAndTell(ScannerLink& link, LineBuffer& lines, Teller& teller,
                              const std::string& caption = "Reading Scanner...");
// Read Scanner: the core's read, a complete one unpacked into image, with the handshake's box.
ReadResult runReadScanner(ScannerLink& link, LineBuffer& lines, ScannerImage& image, Teller& teller);
// Write Scanner's exchange after the handshake: the transfer, its box when it
// stopped early, the filler bytes a silent radio needs once that box is
// closed, then the closing caption.
WriteResult writeScannerAndTell(ScannerLink& link, const ScannerImage& image,
                                const std::function<void(const ScannerImage&)>& beforeTransfer, Teller& teller);
// Write Scanner from the handshake on: the core's write with the window's
// boxes (the handshake's, and the stop's before the filler bytes).
ScannerWrite runWriteScanner(ScannerLink& link, const ScannerImage& image, WriteSteps steps, Teller& teller);
// Verify Scanner's read and comparison, with the handshake's box.
VerifyResult runVerifyScanner(ScannerLink& link, const ScannerImage& toSend, Teller& teller);
// Flash Firmware from flashFile: the file's check, the question, the
// radio's part and its boxes; the display hidden and the window enabled
// again whatever the outcome. starting runs once the flash has started, just
// before cell 0 of the image becomes "00".
FlashResult runFirmwareFlash(const std::filesystem::path& flashFile, ScannerLink& link, Clock& clock,
                             TransferView& view, ScannerImage& image, Teller& teller,
                             const std::function<void()>& starting = {});
// The factory window's Update Flash: the band command and its status line.
BandOutcome programBandAndTell(std::optional<int> band, ScannerLink& link, Clock& clock, FactoryView& view,
                               Teller& teller);

}  // namespace qzt
