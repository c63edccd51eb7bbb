/*
 * Builds the names the Edit menu shows for undo steps. stepName names one ConfigurationChange from
 * its kind, its index and the configuration after it. The other functions name steps of several
 * changes from their entries or a count, and each uses channelCount for the singular or the
 * plural.
 */
#include "image/configuration_steps.h"

#include "image/channel_numbers.h"
#include "image/field_table.h"

namespace qzt {

std::string channelCount(int count) {
    // One gives "1 Channel"; zero and three give "0 Channels" and "3 Channels".
    return std::to_string(count) + (count == 1 ? " Channel" : " Channels");
}

std::string stepName(const ConfigurationChange& change, const Configuration& after) {
    switch (change.kind) {
    case ConfigurationChange::Kind::Setting: return std::string(fieldLabel(change.field));
    case ConfigurationChange::Kind::FmPreset:
        // The index counts from 0, so preset index 0 is named "1".
        return titleCase(fieldLabel(Field::FmPreset)) + " " + std::to_string(change.index + 1);
    case ConfigurationChange::Kind::ChannelAdded:
        // The added entry is read from after at its index; an index outside the list falls back to
        // the plain name.
        if (change.index >= 0 && change.index < static_cast<int>(after.channels.size()))
            return "Add Channel " + after.channels[static_cast<size_t>(change.index)];
        return "Add Channel";
    case ConfigurationChange::Kind::ChannelDeleted: return "Delete Channel";
    case ConfigurationChange::Kind::Tone: return "Set Tone of Channel " + channelNumberText(change.index);
    case ConfigurationChange::Kind::Model: return "Model";
    case ConfigurationChange::Kind::Band: return "Frequency Band";
    case ConfigurationChange::Kind::Whole: return "Change";
    }
    // Reached only for a kind value that none of the enumerators match.
    return "Change";
}

std::string changeChannelStepName(const std::string& entry) { return "Change Channel to " + entry; }

std::string deleteChannelsStepName(const std::vector<std::string>& entries) {
    // Only exactly one entry is named; an empty list gives "Delete 0 Channels".
    if (entries.size() == 1) return "Delete Channel " + entries.front();
    return "Delete " + channelCount(static_cast<int>(entries.size()));
}

std::string setTonesStepName(int toneCode, int count) {
    // Tone code 0 is carrier, so setting it clears the tones.
    return (toneCode == 0 ? "Clear Tones of " : "Set Tone of ") + channelCount(count);
}

std::string moveChannelsStepName(const std::vector<std::string>& entries, bool up) {
    const std::string what = entries.size() == 1 ? "Channel " + entries.front() : channelCount(static_cast<int>(entries.size()));
    return "Move " + what + (up ? " Up" : " Down");
}

std::string pasteStepName(int count) { return "Paste " + channelCount(count); }

}  // namespace qzt
