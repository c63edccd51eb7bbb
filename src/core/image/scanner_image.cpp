/*
 * Converts between cell text and numbers, and reads channel records out of the image.
 * hexDigitValue and cellValue parse cells as hexadecimal, and hexByte and hexWord write values
 * back as upper-case digits. The record readers join the text of a channel record's cells at fixed
 * offsets from its first cell p.
 */
#include "image/scanner_image.h"

#include "image/number_reading.h"

namespace qzt {

int hexDigitValue(char c) {
    if (isDecimalDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int cellValue(const std::string& cellText) {
    // Cells hold two digits; the cap only keeps a malformed long text from
    // overflowing.
    constexpr size_t kMaxDigits = 7;
    int value = 0;
    // Seven hex digits reach at most 0x0FFFFFFF, which still fits a 32-bit int.
    for (size_t i = 0; i < cellText.size() && i < kMaxDigits; ++i) {
        const int digit = hexDigitValue(cellText[i]);
        // Reading stops at the first non-hex character, so "1G" gives 1 and an empty cell gives 0.
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

bool isWellFormedCell(const std::string& cellText) {
    return cellText.size() == 2 && hexDigitValue(cellText[0]) >= 0 && hexDigitValue(cellText[1]) >= 0;
}

std::string malformedCellReason(int k, const std::string& cellText) {
    return "Cell " + std::to_string(k) + " holds \"" + cellText +
           "\" instead of two hexadecimal digits. Load a valid configuration first.";
}

std::string hexByte(int value) {
    // Only the low eight bits are kept: 0x1A5 gives "A5", and -1 gives "FF".
    const int byte = value & 0xFF;
    return {hexDigit(byte >> 4), hexDigit(byte)};
}

// The high byte comes first: 0x12345 keeps its low 16 bits and gives "2345".
std::string hexWord(int value) { return hexByte(value >> 8) + hexByte(value); }

std::string recordChannelNumber(const ScannerImage& image, int p) {
    return image[p + channelField::NumberHigh] + image[p + channelField::NumberLow];
}

// 01 40 01 25 is 140.0125.
std::string recordFrequency(const ScannerImage& image, int p) {
    const std::string& hundreds = image[p + channelField::Hundreds];
    // The hundreds cell holds "0" plus the hundreds digit, so only its first character is dropped;
    // "00" "88" "50" "00" gives "088.5000". A cell of any other length is used whole.
    return (hundreds.size() == 2 ? hundreds.substr(1) : hundreds) + image[p + channelField::TensUnits] + "." +
           image[p + channelField::DecimalsHigh] + image[p + channelField::DecimalsLow];
}

std::string recordSynthesizerWord(const ScannerImage& image, int p) {
    return image[p + channelField::WordHigh] + image[p + channelField::WordLow];
}

}  // namespace qzt
