/*
 * Turns the editor's channel list into plan entries. planChannels walks fields.channelList with a
 * 1-based position and reads each entry as a four-digit channel number with channelNumberOf,
 * putting unreadable entries in skipped. For each valid number it records the frequency from the
 * band, the tone from fields.toneItems and whether it is the priority scan channel.
 */
#include "plan/plan_channels.h"

#include <algorithm>

namespace qzt {

namespace {
constexpr std::size_t kToneItemPrefix = 7;  // "0001" and three blanks

std::string withoutBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Only spaces are trimmed, not tabs.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

int channelNumberOf(const std::string& text) {
    // Exactly four decimal digits are required: "0123" gives 123, while "123" or "12a4" gives -1,
    // as does any value above kLastChannelNumber.
    if (text.size() != 4) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kLastChannelNumber ? value : -1;
}

std::string channelTone(const EditorFields& fields, int channelNumber) {
    const auto i = static_cast<std::size_t>(channelNumber);
    if (channelNumber < 0 || i >= fields.toneItems.size()) return "carrier";
    const std::string& item = fields.toneItems[i];
    // min keeps substr from throwing on an item shorter than the prefix. Such an item, or one with
    // only blanks after the prefix, gives "carrier".
    const std::string tone = withoutBlanks(item.substr(std::min(item.size(), kToneItemPrefix)));
    return tone.empty() ? "carrier" : tone;
}

PlanChannels planChannels(const EditorFields& fields, const Band& band) {
    PlanChannels plan;
    int position = 0;
    for (const std::string& number : fields.channelList) {
        // Skipped entries still advance position, so each channel keeps its place in the list.
        ++position;
        const int n = channelNumberOf(number);
        if (n < 0) {
            plan.skipped.push_back(number);
            continue;
        }
        plan.channels.push_back({position, n, number, channelFrequencyHz(band, n), channelTone(fields, n),
                                 number == fields.priorityScanChannel});
    }
    return plan;
}

}  // namespace qzt
