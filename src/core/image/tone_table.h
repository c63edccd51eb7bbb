#pragma once
// The 122 tone texts; the index is the tone code stored in the tone map.
#include <array>
#include <string>

namespace qzt {

constexpr int kToneCount = 122;
using ToneTable = std::array<std::string, kToneCount>;

const ToneTable& toneTable();

// Index of the first entry equal to text, or -1.
int toneCodeFor(const std::string& text);

}  // namespace qzt
