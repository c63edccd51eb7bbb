// Any text pasted into the channel list or imported as a CHIRP plan: byte 0
// picks the band and how many channels are listed already, byte 1 the
// options, the rest is the text. Whatever fits is a channel of the band that
// is not listed yet, at most as many as the list has room for, each with a
// tone of the scanner's table or none.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "image/channel_numbers.h"
#include "image/tone_table.h"
#include "plan/channel_plan_csv.h"
#include "plan/pasted_rows.h"
#include "support/fuzz_check.h"

using namespace qzt;

namespace {

bool isToneOfTable(const std::string& tone) {
    for (const auto& known : toneTable())
        if (known == tone) return true;
    return false;
}

void checkFits(const PlanImport& plan, const std::set<std::string>& listed, std::size_t room) {
    FUZZ_CHECK(plan.channels.size() == plan.tones.size());
    std::set<std::string> added;
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        const std::string& channel = plan.channels[i];
        const int number = channelNumberOf(channel);
        FUZZ_CHECK(number >= 0 && channelNumberText(number) == channel);
        FUZZ_CHECK(plan.tones[i].empty() || isToneOfTable(plan.tones[i]));
        if (listed.count(channel) == 0) FUZZ_CHECK(added.insert(channel).second);
    }
    FUZZ_CHECK(added.size() <= room);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Band* band = bandFor(data[0] % kBandCount);
    FUZZ_CHECK(band != nullptr);
    Configuration configuration;
    const int alreadyListed = (data[0] / kBandCount) % (kChannelRecords + 1);
    for (int n = 0; n < alreadyListed; ++n) configuration.channels.push_back(channelNumberText(n * 7));
    const std::set<std::string> listed(configuration.channels.begin(), configuration.channels.end());
    const bool nearest = (data[1] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const PlanImport pasted = planPaste(text, *band, configuration, {nearest});
    checkFits(pasted, listed, static_cast<std::size_t>(kChannelRecords - alreadyListed));

    // An import replaces the list: nothing is listed, the whole list is room.
    const PlanImport imported = importChirpCsv(text, "plan.csv", *band, {true, nearest});
    if (imported.errors.empty()) checkFits(imported, {}, static_cast<std::size_t>(kChannelRecords));
    return 0;
}
