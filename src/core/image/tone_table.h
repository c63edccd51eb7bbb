#pragma once
// The 122 tone texts; the index is the tone code stored in the tone map.
#include <array>
#include <string>

namespace qzt {

constexpr int kToneCount = 122;
using ToneTable = std::array<std::string, kToneCount>;

const ToneTable& toneTable();

// Index of the first entry equal to text, character for character, or -1.
// A tone as people write it is image/tone_reading.h's.
int toneCodeFor(const std::string& text);

// The tone of a code as lists and messages show it, without the table's
// leading blank: "carrier", "67.0", "D-023"; "carrier" for a code outside the table.
std::string toneName(int code);

}  // namespace qzt
