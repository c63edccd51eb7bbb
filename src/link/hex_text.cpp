/*
 * Turns raw bytes into upper-case hex text, two digits per byte, and reads a cell's text back into
 * a byte.
 */
#include "link/hex_text.h"

namespace qzt {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string hexText(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

std::uint8_t cellByte(const std::string& cell) {
    int value = 0;
    // At most two leading hex digits are read, stopping at any other character: "7" gives 7, "ABC"
    // gives ABh and "" gives 0. The value never exceeds 255, so the cast cannot wrap.
    for (std::size_t i = 0; i < cell.size() && i < 2; ++i) {
        const int d = hexDigit(cell[i]);
        if (d < 0) break;
        value = value * 16 + d;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace qzt
