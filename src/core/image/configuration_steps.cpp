#include "image/configuration_steps.h"

#include "image/channel_numbers.h"
#include "image/field_table.h"

namespace qzt {

void changeTo(ConfigurationModel& model, const Configuration& target) {
    const Configuration& now = model.configuration();
    model.setText(Field::ScanHoldTime, target.scanHoldTime);
    model.setText(Field::SquelchSetting, target.squelchSetting);
    model.setText(Field::DefaultChannel, target.defaultChannel);
    model.setText(Field::PriorityScanChannel, target.priorityScanChannel);
    model.setSwitch(Field::BatterySave, target.batterySave);
    model.setSwitch(Field::LedBacklight, target.backlight);
    for (int j = 0; j < kFmPresets; ++j) model.setFmPreset(j, target.fmPresets[static_cast<size_t>(j)]);

    const auto& from = now.channels;
    const auto& to = target.channels;
    size_t head = 0;
    while (head < from.size() && head < to.size() && from[head] == to[head]) ++head;
    size_t tail = 0;
    while (tail < from.size() - head && tail < to.size() - head &&
           from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    const size_t removed = from.size() - head - tail;
    for (size_t i = 0; i < removed; ++i) model.deleteChannel(static_cast<int>(head));
    for (size_t i = head; i < to.size() - tail; ++i) model.insertChannel(static_cast<int>(i), to[i]);

    for (int n = 0; n < kChannelNumbers; ++n)
        if (now.tones[static_cast<size_t>(n)] != target.tones[static_cast<size_t>(n)])
            model.setTone(n, target.tones[static_cast<size_t>(n)]);
    model.setModel(target.radioType);
    model.setBand(target.bandIndex);
}

std::string channelCount(int count) {
    return std::to_string(count) + (count == 1 ? " Channel" : " Channels");
}

std::string stepName(const ConfigurationChange& change, const Configuration& after) {
    switch (change.kind) {
    case ConfigurationChange::Kind::Setting: return std::string(fieldLabel(change.field));
    case ConfigurationChange::Kind::FmPreset:
        return titleCase(fieldLabel(Field::FmPreset)) + " " + std::to_string(change.index + 1);
    case ConfigurationChange::Kind::ChannelAdded:
        if (change.index >= 0 && change.index < static_cast<int>(after.channels.size()))
            return "Add Channel " + after.channels[static_cast<size_t>(change.index)];
        return "Add Channel";
    case ConfigurationChange::Kind::ChannelDeleted: return "Delete Channel";
    case ConfigurationChange::Kind::Tone: return "Set Tone of Channel " + channelNumberText(change.index);
    case ConfigurationChange::Kind::Model: return "Model";
    case ConfigurationChange::Kind::Band: return "Frequency Band";
    case ConfigurationChange::Kind::Whole: return "Change";
    }
    return "Change";
}

std::string changeChannelStepName(const std::string& entry) { return "Change Channel to " + entry; }

std::string deleteChannelsStepName(const std::vector<std::string>& entries) {
    if (entries.size() == 1) return "Delete Channel " + entries.front();
    return "Delete " + channelCount(static_cast<int>(entries.size()));
}

std::string setTonesStepName(int toneCode, int count) {
    return (toneCode == 0 ? "Clear Tones of " : "Set Tone of ") + channelCount(count);
}

std::string moveChannelsStepName(const std::vector<std::string>& entries, bool up) {
    const std::string what = entries.size() == 1 ? "Channel " + entries.front() : channelCount(static_cast<int>(entries.size()));
    return "Move " + what + (up ? " Up" : " Down");
}

std::string pasteStepName(int count) { return "Paste " + channelCount(count); }

}  // namespace qzt
