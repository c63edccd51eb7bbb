/*
 * Hex helpers for image cells: reading a digit of either case, reading a cell's value, checking
 * that a cell holds two hex digits, the shared message for a malformed cell, and upper-case
 * formatting of bytes and 16-bit words.
 */
#include "image/scanner_image.h"

namespace qzt {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int cellValue(const std::string& cellText) {
    // Cells hold two digits; the cap only keeps a malformed long text from
    // overflowing.
    constexpr size_t kMaxDigits = 7;
    int value = 0;
    // Reading stops at the first character that is not a hex digit: "4G" gives 4, and "" or "G4"
    // gives 0. Seven digits at most is FFFFFFFh, which fits in an int.
    for (size_t i = 0; i < cellText.size() && i < kMaxDigits; ++i) {
        const int digit = hexDigitValue(cellText[i]);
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
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Only the low byte is kept, so -1 gives "FF" and 0x1A5 gives "A5".
    const unsigned byte = static_cast<unsigned>(value) & 0xFFu;
    return {kDigits[byte >> 4], kDigits[byte & 0x0Fu]};
}

// 0xC220 gives "C2" + "20". Bits above 16 are dropped because each hexByte masks its own byte.
std::string hexWord(int value) { return hexByte(value >> 8) + hexByte(value); }

}  // namespace qzt
