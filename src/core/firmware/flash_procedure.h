#pragma once
// The firmware update: checks the flash file, shows its version and asks,
// shakes hands, announces the flash with "04" CR and sends the file as
// packets from D000 on through the scanner link's block transfer.
//
// Once "04" CR has gone out, cell 0 of the image is "00": the configuration
// must be loaded again (New, Open or Read Scanner) before Save As or Write.
#include <filesystem>
#include <string>
#include <vector>

namespace qzt {

class Clock;
class ScannerLink;
class TransferView;
struct ScannerImage;

enum class FlashOutcome {
    InvalidFile,  // "Invalid Scanner Flash File" shown; nothing sent, image unchanged
    Declined,     // the user answered No
    NoHandshake,  // PingRadio got no acknowledgement and showed its message; image unchanged
    Refused,      // "04" CR not answered 06: "Cannot Flash Radio..." shown; cell 0 "00"
    Completed,    // every packet acknowledged and EE sent: the success caption
    Failed,       // the transfer ended early (its box shown): the failure caption
    FileError,    // the flash file could not be read: "Invalid Serial Port" and why
    PortFailed,   // the serial port could not be opened or written: the same box and why
};

// The caption after a transfer that did not end with EE.
inline constexpr char kFlashFailedCaption[] = "Flash Update Failed!";

// Runs the whole procedure on flashFile ("qztflash.dat" in the working
// directory). The display is hidden and the window enabled again whatever
// the outcome.
FlashOutcome runFirmwareFlash(const std::filesystem::path& flashFile, ScannerLink& link, Clock& clock,
                              TransferView& view, ScannerImage& image);

// The confirmation box's lines for a version text.
std::vector<std::string> flashConfirmationLines(const std::string& version);

}  // namespace qzt
