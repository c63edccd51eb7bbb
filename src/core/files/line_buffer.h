#pragma once
// Lines between a file (or the radio) and the image. The entry after the last
// line holds the empty text, which ends the content.
#include <array>
#include <string>

namespace qzt {

constexpr int kLineBufferSize = 1001;  // entries 0..1000

struct LineBuffer {
    std::array<std::string, kLineBufferSize> lines;

    std::string& operator[](int i) { return lines.at(static_cast<size_t>(i)); }
    const std::string& operator[](int i) const { return lines.at(static_cast<size_t>(i)); }
    // Number of lines before the first empty entry.
    int count() const;
};

}  // namespace qzt
