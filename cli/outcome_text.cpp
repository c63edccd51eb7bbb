/*
 * Maps the outcome of each radio operation to one line for the end of a run, keeping the window's
 * captions where it has them. Read, write, flash and band results each have their own function,
 * and write and flash failures take their reason from transferStopText.
 */
#include "cli/outcome_text.h"

#include <cctype>

namespace qzt::cli {

std::string readOutcomeText(ReadOutcome outcome) {
    switch (outcome) {
    case ReadOutcome::NoHandshake:
        return std::string(kNoAnswerText) + ": check the cable, the port and that the scanner is in programming mode";
    case ReadOutcome::Refused: return "the scanner did not accept the read command";
    case ReadOutcome::ReadError: return "Read Error! A packet did not arrive whole; nothing was saved";
    case ReadOutcome::Complete: return "read";
    }
    // Reached only for a value outside the listed enumerators, since each listed case returns.
    return "read failed";
}

std::string readResultText(const ReadResult& result) {
    // The packet number is added only to a read error that knows its packet: packet 12 gives "Read
    // Error! Packet 12 did not arrive whole; nothing was saved", while a negative index falls back
    // to the general wording.
    if (result.outcome != ReadOutcome::ReadError || result.packetIndex < 0) return readOutcomeText(result.outcome);
    return "Read Error! Packet " + std::to_string(result.packetIndex) +
           " did not arrive whole; nothing was saved";
}

std::string writeResultText(const WriteResult& result) {
    switch (result.outcome) {
    case WriteOutcome::Refused: return "the scanner did not accept the write command; nothing was written";
    case WriteOutcome::Completed: return "written";
    // Every other outcome is a write that was aborted, and its cause is told from the transfer.
    default: break;
    }
    return "Write Aborted: " + transferStopText(result.transfer);
}

std::string flashResultText(const FlashResult& result) {
    switch (result.outcome) {
    case FlashOutcome::Completed: return "Flash Update was Successful!";
    case FlashOutcome::NoHandshake: return std::string(kNoAnswerText) + "; nothing was sent";
    case FlashOutcome::Refused: return "Cannot Flash Radio...: the scanner did not accept the flash command";
    case FlashOutcome::Failed: {
        std::string why = transferStopText(result.transfer);
        // Capitalises the reason's first letter because it follows the caption as the start of a
        // sentence.
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        return std::string(kFlashFailedCaption) + " " + why + ". Run the flash again.";
    }
    default: return "Flash Update Failed!";
    }
}

std::string bandResultText(const BandResult& result) {
    switch (result.outcome) {
    case BandOutcome::Programmed: return "Programming OK";
    case BandOutcome::NoHandshake: return kNoAnswerText;
    case BandOutcome::NoResponse:
        // Any reply other than the expected 06 is quoted, so the user sees what the scanner sent
        // instead.
        return result.reply.empty() ? "No Response from Scanner!"
                                    : "No Response from Scanner! It answered " + result.reply + " instead of 06.";
    case BandOutcome::PortFailed: return result.portFailure;
    // NoBandSelected falls through to the closing line, which also covers any value not listed.
    case BandOutcome::NoBandSelected: break;
    }
    return "No RF Band Selected!";
}

}  // namespace qzt::cli
