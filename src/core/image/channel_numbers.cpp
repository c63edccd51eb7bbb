#include "image/channel_numbers.h"

#include <algorithm>

#include "image/number_reading.h"
#include "image/radio_models.h"

namespace qzt {

namespace {
constexpr std::size_t kToneItemPrefix = 7;  // "0001" and three blanks
}  // namespace

std::string channelNumberText(int channelNumber) {
    std::string digits = std::to_string(channelNumber);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

int channelNumberOf(const std::string& text) {
    if (text.size() != 4) return -1;
    int value = 0;
    for (const char c : text) {
        if (!isDecimalDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kLastChannelNumber ? value : -1;
}

std::string channelTone(const EditorFields& fields, int channelNumber) {
    const auto i = static_cast<std::size_t>(channelNumber);
    if (channelNumber < 0 || i >= fields.toneItems.size()) return "carrier";
    const std::string& item = fields.toneItems[i];
    const std::string tone = item.substr(std::min(item.size(), kToneItemPrefix));
    const auto first = tone.find_first_not_of(' ');
    if (first == std::string::npos) return "carrier";
    return tone.substr(first, tone.find_last_not_of(' ') - first + 1);
}

}  // namespace qzt
