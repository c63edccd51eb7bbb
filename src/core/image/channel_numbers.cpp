/*
 * Converts channel numbers to and from their four-digit text. Numbers are zero-padded to four
 * digits; text reads back only as exactly four decimal digits up to kLastChannelNumber.
 */
#include "image/channel_numbers.h"

#include "image/number_reading.h"
#include "image/radio_models.h"

namespace qzt {

std::string channelNumberText(int channelNumber) {
    std::string digits = std::to_string(channelNumber);
    // A number of five or more digits stays longer than four, and channelNumberOf rejects such
    // text.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

int channelNumberOf(const std::string& text) {
    if (text.size() != 4) return -1;
    int value = 0;
    for (const char c : text) {
        if (!isDecimalDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kLastChannelNumber ? value : -1;
}

}  // namespace qzt
