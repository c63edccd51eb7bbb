#pragma once
// The channel list of the editor as a plan: each channel with its place in
// the list, frequency and tone. The CSV and the printable page both read it.
#include <cstdint>
#include <string>
#include <vector>

#include "image/channel_numbers.h"
#include "image/configuration.h"
#include "image/radio_models.h"

namespace qzt {

struct PlanChannel {
    int position = 0;            // 1..50, its place in the channel list
    int channelNumber = 0;       // 0..2399
    std::string number;          // "1000", as the list shows it
    std::int64_t frequencyHz = 0;
    std::string tone;            // "carrier", "88.5", "D-023": a tone table text without blanks
    bool priority = false;       // it is the Priority Scan Channel
};

struct PlanChannels {
    std::vector<PlanChannel> channels;
    std::vector<std::string> skipped;  // list entries that are no channel number 0000..2399
};

PlanChannels planChannels(const Configuration& configuration, const Band& band);

}  // namespace qzt
