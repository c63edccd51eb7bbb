/*
 * Builds the status line's sentences for failed radio commands. Each public function puts the
 * command's name first and asks a private helper to word the cause from a read result, a write
 * stage, a transfer result, a port error or a flash result. It then adds what became of the editor
 * or the radio. Port and transfer wording comes from shared describers, with any closing full stop
 * cut so the text can sit mid-sentence. Nothing is kept between calls.
 */
#include "app/main_window/radio_failure_text.h"

#include "firmware/flash_file.h"
#include "link/port.h"
#include "link/port_problem.h"
#include "link/transfer_stop_text.h"

namespace qzt {
namespace {

constexpr const char* kNoAnswer =
    "the scanner did not answer (check the cable, the serial port and that the scanner is in programming mode)";
constexpr const char* kReloadFirst = "Load a configuration (New, Open or Read Scanner) before Save As or Write Scanner";

// Cuts one trailing '.', so "Port busy." becomes "Port busy" and can be followed by "; ...". An
// empty text comes back empty.
std::string withoutFullStop(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string readFailure(const ReadResult& result) {
    switch (result.outcome) {
    case ReadOutcome::NoHandshake: return kNoAnswer;
    case ReadOutcome::Refused: return "the scanner did not accept the read command";
    case ReadOutcome::ReadError:
        // A negative packetIndex means the packet is not known; index 7 gives "packet 7 did not
        // arrive whole".
        return result.packetIndex >= 0 ? "packet " + std::to_string(result.packetIndex) + " did not arrive whole"
                                       : "a packet did not arrive whole";
    case ReadOutcome::Complete: break;
    }
    // Reached by Complete and by any value the switch does not name.
    return "the read did not complete";
}

std::string writeStopped(const std::string& why) {
    return "The write to the scanner did not complete (" + why + "); it may hold part of the configuration";
}

}  // namespace

// Seconds are rounded up, so the radio is never promised silent too soon: 1 ms gives 1 s, 1000
// gives 1 s and 1001 gives 2 s. Zero or less adds nothing.
std::string readFailedText(const ReadResult& result, int sendingMsLeft) {
    std::string text = "Read Scanner failed: " + readFailure(result) + "; the editor is unchanged";
    // A retry meanwhile would go unanswered, which reads like a cable fault.
    if (sendingMsLeft > 0)
        text += ". The scanner may go on sending the rest of its memory for about " +
                std::to_string((sendingMsLeft + 999) / 1000) + " s and answer no command until then";
    return text;
}

std::string verifyFailedText(const ReadResult& result) {
    return "Verify Scanner failed: " + readFailure(result) + "; nothing was compared";
}

std::string writeNotStartedText(const ScannerWrite& run) {
    switch (run.stage) {
    // kNoAnswer is a plain char pointer, so the std::string on the left is what makes the + chain
    // a string concatenation.
    case WriteStage::NoHandshake: return std::string("Write Scanner failed: ") + kNoAnswer + "; nothing was written";
    case WriteStage::NotPrepared:
        return "Write Scanner stopped: the editor's configuration cannot be sent as it is; nothing was written";
    case WriteStage::Written: break;
    }
    // Any stage not returned above, Written included, gets the refusal wording.
    return "Write Scanner failed: the scanner did not accept the write command; nothing was written";
}

std::string writeStoppedText(const TransferResult& transfer) { return writeStopped(transferStopText(transfer)); }

std::string writeStoppedText(const PortError& error) { return writeStopped(withoutFullStop(describePortFailure(error))); }

std::string flashFailedText(const FlashResult& result) {
    const std::string failed = "Flash Firmware failed: ";
    switch (result.outcome) {
    case FlashOutcome::Declined:
    case FlashOutcome::Completed: return {};
    case FlashOutcome::InvalidFile:
        // The file problem is added in parentheses only when there is one.
        return failed + kFlashFileName + " is no valid flash file" +
               (result.fileProblem.empty() ? std::string() : " (" + result.fileProblem + ")") + "; nothing was sent";
    case FlashOutcome::FileError: return failed + withoutFullStop(result.fileProblem) + "; nothing was sent";
    case FlashOutcome::NoHandshake: return failed + kNoAnswer + "; nothing was sent";
    case FlashOutcome::Refused:
        // Refused and Failed both end by asking for a configuration to be loaded before Save As or
        // Write Scanner.
        return failed + "the scanner did not accept the flash command; its firmware is unchanged. " + kReloadFirst;
    case FlashOutcome::Failed:
        return failed + transferStopText(result.transfer) +
               "; the scanner holds part of the new firmware: run the flash again. " + kReloadFirst;
    case FlashOutcome::PortFailed:
        // Only the first line of the port problem is used; an empty list gives the generic
        // wording.
        return failed + (result.portProblem.empty() ? std::string("the serial port failed")
                                                    : withoutFullStop(result.portProblem.front()));
    }
    return {};
}

std::string portFailedText(const std::string& command, const PortError& error) {
    return command + " failed: " + withoutFullStop(describePortFailure(error));
}

}  // namespace qzt
