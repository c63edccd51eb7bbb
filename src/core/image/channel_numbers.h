#pragma once
// Channel numbers as the editor writes them ("0042").
#include <string>

#include "image/scanner_image.h"

namespace qzt {

// "0042" for 42.
std::string channelNumberText(int channelNumber);

// The channel number a four-digit text 0000..2399 stands for; -1 for any other text.
int channelNumberOf(const std::string& text);

}  // namespace qzt
