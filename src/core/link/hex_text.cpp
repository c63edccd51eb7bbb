/*
 * Joins hexByte of each byte, reserving two characters per byte.
 */
#include "link/hex_text.h"

#include "image/scanner_image.h"

namespace qzt {

std::string hexText(const Bytes& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) text += hexByte(b);
    return text;
}

}  // namespace qzt
