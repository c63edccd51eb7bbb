#include "image/configuration_model.h"

#include <algorithm>

#include "image/channel_list_limits.h"
#include "image/setting_fields.h"
#include "image/tone_table.h"

namespace qzt {

void ConfigurationModel::addListener(ConfigurationListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void ConfigurationModel::removeListener(ConfigurationListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ConfigurationModel::tell(const ConfigurationChange& change) {
    // A listener may remove itself while it is told.
    const std::vector<ConfigurationListener*> listeners = listeners_;
    for (ConfigurationListener* listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->configurationChanged(change);
    }
}

void ConfigurationModel::setText(Field field, const std::string& text) {
    std::string* value = textOf(configuration_, field);
    if (value == nullptr || *value == text) return;
    *value = text;
    tell({ConfigurationChange::Kind::Setting, field, -1});
}

void ConfigurationModel::setSwitch(Field field, bool on) {
    bool* value = switchOf(configuration_, field);
    if (value == nullptr || *value == on) return;
    *value = on;
    tell({ConfigurationChange::Kind::Setting, field, -1});
}

void ConfigurationModel::setFmPreset(int index, const std::string& text) {
    if (index < 0 || index >= kFmPresets) return;
    std::string& preset = configuration_.fmPresets[static_cast<size_t>(index)];
    if (preset == text) return;
    preset = text;
    tell({ConfigurationChange::Kind::FmPreset, Field::FmPreset, index});
}

bool ConfigurationModel::addChannel(const std::string& number) {
    if (listRoom(configuration_.channels.size()) == 0) return false;
    return insertChannel(static_cast<int>(configuration_.channels.size()), number);
}

bool ConfigurationModel::insertChannel(int position, const std::string& number) {
    if (position < 0 || position > static_cast<int>(configuration_.channels.size())) return false;
    configuration_.channels.insert(configuration_.channels.begin() + position, number);
    tell({ConfigurationChange::Kind::ChannelAdded, Field::ChannelList, position});
    return true;
}

bool ConfigurationModel::deleteChannel(int position) {
    if (position < 0 || position >= static_cast<int>(configuration_.channels.size())) return false;
    configuration_.channels.erase(configuration_.channels.begin() + position);
    tell({ConfigurationChange::Kind::ChannelDeleted, Field::ChannelList, position});
    return true;
}

bool ConfigurationModel::setTone(int channelNumber, int toneCode) {
    if (channelNumber < 0 || channelNumber >= kChannelNumbers || toneCode < 0 || toneCode >= kToneCount) return false;
    std::uint8_t& tone = configuration_.tones[static_cast<size_t>(channelNumber)];
    if (tone != toneCode) {
        tone = static_cast<std::uint8_t>(toneCode);
        tell({ConfigurationChange::Kind::Tone, Field::Tone, channelNumber});
    }
    return true;
}

void ConfigurationModel::setModel(int radioType) {
    if (configuration_.radioType == radioType) return;
    configuration_.radioType = radioType;
    tell({ConfigurationChange::Kind::Model, Field::Model, -1});
}

void ConfigurationModel::setBand(int bandIndex) {
    if (configuration_.bandIndex == bandIndex) return;
    configuration_.bandIndex = bandIndex;
    tell({ConfigurationChange::Kind::Band, Field::Band, -1});
}

void ConfigurationModel::replace(const Configuration& configuration) {
    // Told even when equal: a view may have drifted from it (a reload).
    configuration_ = configuration;
    tell({ConfigurationChange::Kind::Whole, Field::Model, -1});
}

EncodeResult ConfigurationModel::encodeInto(ScannerImage& image) {
    const EncodeResult result = encodeConfiguration(configuration_, image);
    if (result == EncodeResult::Ok && configuration_.defaultChannel.empty()) setText(Field::DefaultChannel, "0000");
    return result;
}

}  // namespace qzt
