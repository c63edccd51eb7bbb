#pragma once
// Bytes as the protocol compares them: two upper-case hex digits per byte.
#include <cstdint>
#include <string>

#include "link/port.h"

namespace qzt {

// "06", "0D", "FF" ... in order; the empty text for no bytes.
std::string hexText(const Bytes& bytes);

}  // namespace qzt
