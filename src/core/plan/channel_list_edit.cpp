/*
 * Decides and carries out edits to a configuration's channel list. ChannelListRules reads the
 * configuration by reference and answers questions without changing it. ChannelListEdit builds
 * fresh rules from the model before each edit, so every decision sees the list as it stands. Only
 * after a passed check does it change the model through insertChannel, deleteChannel or
 * addChannel.
 */
#include "plan/channel_list_edit.h"

#include <algorithm>

#include "image/channel_list_limits.h"
#include "image/channel_numbers.h"
#include "image/configuration_model.h"

namespace qzt {

ChannelListRules::ChannelListRules(const Configuration& configuration) : configuration_(configuration) {}

int ChannelListRules::room() const { return listRoom(configuration_.channels.size()); }

std::set<int> ChannelListRules::listedNumbers() const {
    std::set<int> numbers;
    for (const std::string& entry : configuration_.channels)
        if (const int n = channelNumberOf(entry); n >= 0) numbers.insert(n);
    return numbers;
}

RowMappingOptions ChannelListRules::rowMapping(bool nearest) const {
    RowMappingOptions options;
    options.nearest = nearest;
    options.listed = listedNumbers();
    options.room = room();
    return options;
}

std::optional<RowProblem> ChannelListRules::problemPlacing(int row, int channel) const {
    // An invalid channel number is reported before duplicates or room are looked at.
    if (auto notOne = channelNumberProblem(channel)) return notOne;
    const auto& channels = configuration_.channels;
    const std::string text = channelNumberText(channel);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // The entry at the row itself is skipped, so giving an entry the channel it already holds
        // raises no duplicate.
        if (static_cast<int>(i) != row && channels[i] == text)
            return RowProblem{LeftOutReason::Duplicate, "Channel " + text + " is in the list already."};
    }
    // Only a new entry (row at or past the end) needs room; replacing an entry leaves the count
    // unchanged.
    if (row >= static_cast<int>(channels.size()) && room() == 0)
        return RowProblem{LeftOutReason::MoreThanFifty, listFullText()};
    return std::nullopt;
}

bool ChannelListRules::canMove(std::vector<int> positions, int step) const {
    const int size = static_cast<int>(configuration_.channels.size());
    // Only single steps up or down are accepted; an empty selection cannot move.
    if (positions.empty() || (step != -1 && step != 1)) return false;
    std::sort(positions.begin(), positions.end());
    if (positions.front() < 0 || positions.back() >= size) return false;
    // Example: size 5, positions {3, 4}. Step +1 fails because 4 is the last index; step -1 passes
    // because 3 > 0.
    return step < 0 ? positions.front() > 0 : positions.back() < size - 1;
}

ChannelListEdit::ChannelListEdit(ConfigurationModel& model) : model_(model) {}

ChannelListRules ChannelListEdit::rules() const { return ChannelListRules(model_.configuration()); }

bool ChannelListEdit::insert(int position, int channel) {
    const int size = static_cast<int>(model_.configuration().channels.size());
    // The check passes row = size, so the channel is tested as a new entry against every existing
    // one and against the list's room.
    if (position < 0 || position > size || rules().problemPlacing(size, channel)) return false;
    return model_.insertChannel(position, channelNumberText(channel));
}

bool ChannelListEdit::replace(int row, int channel) {
    const auto& channels = model_.configuration().channels;
    if (row < 0 || row >= static_cast<int>(channels.size()) || rules().problemPlacing(row, channel)) return false;
    const std::string text = channelNumberText(channel);
    // The same channel already at that row counts as success and leaves the model untouched.
    if (channels[static_cast<std::size_t>(row)] == text) return true;
    model_.deleteChannel(row);
    model_.insertChannel(row, text);
    return true;
}

bool ChannelListEdit::move(std::vector<int> positions, int step) {
    if (!rules().canMove(positions, step)) return false;
    std::sort(positions.begin(), positions.end());
    // Duplicate positions are dropped so no entry moves twice.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // Each entry swaps with its neighbour, the one nearest the way first.
    if (step > 0) std::reverse(positions.begin(), positions.end());
    // Example: moving entries 1 and 2 of a, b, c, d by +1. Entry 2 moves first, giving a, b, d, c;
    // then entry 1 moves, giving a, d, b, c, with the pair's order kept.
    for (const int position : positions) {
        // Copied, not referenced, because deleteChannel changes the vector the entry comes from.
        const std::string entry = model_.configuration().channels[static_cast<std::size_t>(position)];
        model_.deleteChannel(position);
        model_.insertChannel(position + step, entry);
    }
    return true;
}

// No rule check here: addChannel alone decides, and the text goes in exactly as typed.
bool ChannelListEdit::append(const std::string& number) { return model_.addChannel(number); }

}  // namespace qzt
