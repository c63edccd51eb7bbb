/*
 * Turns a transfer's result into one sentence: the packet number and its four-hex-digit address,
 * the way the radio stopped, and, for a refused packet, how often it was refused.
 */
#include "link/transfer_stop_text.h"

#include <iterator>

#include "link/hex_text.h"

namespace qzt {

namespace {

// Counts from 0 to 12 come out as words. Any other count, negatives included, comes out as digits:
// 13 gives "13 times".
std::string timesText(int count) {
    static const char* const words[] = {"no times", "once",         "twice",        "three times",
                                        "four times", "five times",  "six times",    "seven times",
                                        "eight times", "nine times", "ten times",    "eleven times",
                                        "twelve times"};
    if (count >= 0 && count < static_cast<int>(std::size(words))) return words[count];
    return std::to_string(count) + " times";
}

}  // namespace

std::string transferStopText(const TransferResult& result) {
    // The 16-bit address is split high byte first for hexText, so 0xC340 goes in as C3 then 40.
    const std::string packet =
        "packet " + std::to_string(result.packetIndex) + " (address " +
        hexText(Bytes{static_cast<std::uint8_t>(result.address >> 8), static_cast<std::uint8_t>(result.address & 0xFF)}) +
        ")";
    switch (result.outcome) {
    case TransferOutcome::Completed: return "the scanner took every packet";
    case TransferOutcome::NoResponse: return "the scanner did not answer " + packet;
    case TransferOutcome::Aborted: return "the scanner aborted the transfer at " + packet;
    case TransferOutcome::SyncLost: return "the scanner lost the packet framing at " + packet;
    case TransferOutcome::TooManyRejects: return "the scanner refused " + packet + " " + timesText(result.refusals);
    }
    // Reached only for an outcome value outside the cases listed above; the packet is still named.
    return "the transfer stopped at " + packet;
}

}  // namespace qzt
