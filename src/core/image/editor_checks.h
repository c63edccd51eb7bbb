#pragma once
// The checks the editor runs on typed entries.
#include <string>

namespace qzt {

enum class AddChannelCheck { Empty, Invalid, Accept };
// Add Channel: empty does nothing; anything but four digits 0000..2399 is invalid.
AddChannelCheck checkChannelToAdd(const std::string& text);

// Default channel: exactly four characters. Priority: empty or four characters.
bool defaultChannelAcceptable(const std::string& text);
bool priorityChannelAcceptable(const std::string& text);

// FM preset: empty, or 76..108 with at least four characters and not ending
// in a full stop; and, because the preset record stores only that form,
// two or three digits, a full stop and one digit.
bool fmPresetAcceptable(const std::string& text);
// True only for dd.d and ddd.d, the texts a preset record stores faithfully.
bool fmPresetEncodable(const std::string& text);

// Toggle caption: "YES" becomes "NO", anything else "YES".
std::string toggledCaption(const std::string& caption);

}  // namespace qzt
