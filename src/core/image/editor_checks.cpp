/*
 * Checks typed entries before the editor takes them. Channel numbers go through channelNumberOf,
 * and the channel fields are measured in UTF-8 characters. FM presets are checked for range and
 * length, then for the dd.d or ddd.d form the record stores.
 */
#include "image/editor_checks.h"

#include "image/channel_numbers.h"
#include "image/number_reading.h"

namespace qzt {

namespace {
// Length in characters, not bytes: the fields hand over UTF-8 text.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (const char c : text) {
        // Counts each byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts
        // once.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    }
    return count;
}

}  // namespace

AddChannelCheck checkChannelToAdd(const std::string& text) {
    if (text.empty()) return AddChannelCheck::Empty;
    // A negative number from channelNumberOf means the text is no channel number.
    return channelNumberOf(text) < 0 ? AddChannelCheck::Invalid : AddChannelCheck::Accept;
}

bool defaultChannelAcceptable(const std::string& text) { return characterCount(text) == 4; }

bool priorityChannelAcceptable(const std::string& text) {
    return text.empty() || characterCount(text) == 4;
}

bool fmPresetAcceptable(const std::string& text) {
    if (text.empty()) return true;
    // A trailing full stop is refused before reading, so "88." fails even if it reads as 88.
    if (text.back() == '.') return false;
    const double value = readNumber(text);
    if (value < 76 || value > 108) return false;
    // "100" is in range but has only three characters and is refused; "88.5" passes on to the form
    // check.
    if (characterCount(text) < 4) return false;
    return fmPresetEncodable(text);
}

bool fmPresetEncodable(const std::string& text) {
    const size_t point = text.find('.');
    // With no full stop, find gives npos, which is neither 2 nor 3.
    if (point != 2 && point != 3) return false;
    // Exactly one character after the point: "107.9" has its point at 3 and a size of 5.
    if (text.size() != point + 2) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != point && !isDecimalDigit(text[i])) return false;
    }
    return true;
}

std::string toggledCaption(const std::string& caption) { return caption == "YES" ? "NO" : "YES"; }

}  // namespace qzt
