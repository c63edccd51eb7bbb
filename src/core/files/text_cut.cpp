#include "files/text_cut.h"

namespace qzt {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool isLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0xC0; }

}  // namespace

std::string utf8Prefix(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The byte after the cut continues a character: cut before its lead byte,
    // at most three bytes back, since no character is longer than four.
    std::size_t cut = maxBytes;
    while (cut > 0 && maxBytes - cut < 3 && isContinuation(text[cut])) --cut;
    if (cut < maxBytes && !isLead(text[cut])) cut = maxBytes;
    return text.substr(0, cut);
}

}  // namespace qzt
