#pragma once
// The firmware update: checks the flash file, shakes hands, announces the
// flash with "04" CR and sends the file as packets from D000 on through the
// scanner link's block transfer. Between the check and the transfer the front
// end shows the file's version and asks.
//
// Once "04" CR has gone out, cell 0 of the image is "00": the configuration
// must be loaded again (New, Open or Read Scanner) before Save As or Write.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/transfer_outcome.h"

namespace qzt {

class Clock;
struct LineBuffer;
class ScannerLink;
class TransferView;
struct ScannerImage;

enum class FlashOutcome {
    InvalidFile,  // the file is no flash file; nothing sent, image unchanged
    Declined,     // the user answered No
    NoHandshake,  // PingRadio got no acknowledgement; image unchanged
    Refused,      // "04" CR not answered 06; cell 0 "00"
    Completed,    // every packet acknowledged and EE sent
    Failed,       // the transfer ended early
    FileError,    // the flash file could not be read
    PortFailed,   // the serial port could not be opened or written
};

struct FlashResult {
    FlashOutcome outcome = FlashOutcome::NoHandshake;
    std::string reply;                 // NoHandshake, Refused: what the radio said instead of 06
    TransferResult transfer;           // Completed, Failed: how the block transfer ended
    std::string fileProblem;           // FileError: why the file could not be read; InvalidFile: which line is damaged, when known
    std::vector<std::string> portProblem;  // PortFailed: what the port said

    bool operator==(FlashOutcome other) const { return outcome == other; }
    // Whether the progress display is up, waiting for endFlash.
    bool transferStarted() const { return outcome == FlashOutcome::Completed || outcome == FlashOutcome::Failed; }
};

// The caption after a transfer that did not end with EE.
inline constexpr char kFlashFailedCaption[] = "Flash Update Failed!";

// Reads flashFile into lines and checks it (marker, check value, at most 768
// lines: packets past FFC0 would wrap around to low addresses). The result
// that ends the flash (FileError, InvalidFile), or none when the file is good.
std::optional<FlashResult> readFlashFile(const std::filesystem::path& flashFile, LineBuffer& lines);

// The radio's part once the user has agreed: the handshake, "04" CR and the
// block transfer. starting runs once the handshake succeeded, just before
// cell 0 of the image becomes "00": from there the flash has started. After
// a transfer that started the progress display stays up: the caller tells
// how it went (and resyncs a silent radio), then endFlash.
FlashResult flashRadio(const LineBuffer& lines, ScannerLink& link, Clock& clock, TransferView& view,
                       ScannerImage& image, const std::function<void()>& starting = {});

// The closing caption of a flash whose transfer started, then the display hidden.
void endFlash(TransferView& view, const FlashResult& result);

}  // namespace qzt
