#pragma once
// Channel numbers as the editor writes them ("0042"), and the tone the
// editor holds for one, as the tone table writes it without its blanks.
#include <string>

#include "image/editor_fields.h"

namespace qzt {

// "0042" for 42.
std::string channelNumberText(int channelNumber);

// The channel number a four-digit text 0000..2399 stands for; -1 for any other text.
int channelNumberOf(const std::string& text);

// "carrier", "88.5", "D-023" for channel number n ("carrier" when the editor has no item for it).
std::string channelTone(const EditorFields& fields, int channelNumber);

}  // namespace qzt
