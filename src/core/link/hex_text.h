#pragma once
// Bytes as the protocol compares them: two upper-case hex digits per byte.
#include <cstdint>
#include <string>

#include "link/port.h"

namespace qzt {

// "06", "0D", "FF" ... in order; the empty text for no bytes.
std::string hexText(const Bytes& bytes);

// The byte a cell stands for: its leading hex digits (upper or lower case),
// 00 for an empty cell or one that starts with anything else.
std::uint8_t cellByte(const std::string& cell);

}  // namespace qzt
