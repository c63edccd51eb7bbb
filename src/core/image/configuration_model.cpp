/*
 * Holds the editor's Configuration and sends every edit through a setter that stores the new
 * value, keeps what it replaced in a ConfigurationChange and hands that to tell. tell first lets a
 * subclass add to the notice through changing, then tells the listeners from a copy of their list.
 * Setters return early when the value would not change, so no notice goes out, but replace always
 * tells. encodeInto writes the configuration into an image and then uses setText so an empty
 * default channel matches the "0000" the encoding stored.
 */
#include "image/configuration_model.h"

#include <algorithm>
#include <utility>

#include "image/channel_list_limits.h"
#include "image/setting_fields.h"
#include "image/tone_table.h"

namespace qzt {

void ConfigurationModel::addListener(ConfigurationListener* listener) {
    // A null listener and one already in the list are both ignored, so each listener is told once
    // per change.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void ConfigurationModel::removeListener(ConfigurationListener* listener) {
    // Erase-remove drops every copy of the pointer; removing one that was never added changes
    // nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ConfigurationModel::tell(ConfigurationChange change) {
    // changing runs before any listener, so every listener sees what the subclass added to the
    // notice, such as savedBefore.
    changing(change);
    // A listener may remove itself while it is told.
    const std::vector<ConfigurationListener*> listeners = listeners_;
    for (ConfigurationListener* listener : listeners) {
        // The loop walks the copy but checks the live list, so a listener removed by an earlier
        // one during this notice is not told; one added during it is told from the next change on.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->configurationChanged(change);
    }
}

void ConfigurationModel::setText(Field field, const std::string& text) {
    std::string* value = textOf(configuration_, field);
    // Nothing happens when textOf gives no text for this field, or when the text is already the
    // same.
    if (value == nullptr || *value == text) return;
    ConfigurationChange change{ConfigurationChange::Kind::Setting, field, -1};
    // std::exchange stores the new text and hands back the old one for the notice in one step.
    change.before = std::exchange(*value, text);
    tell(std::move(change));
}

void ConfigurationModel::setSwitch(Field field, bool on) {
    bool* value = switchOf(configuration_, field);
    if (value == nullptr || *value == on) return;
    ConfigurationChange change{ConfigurationChange::Kind::Setting, field, -1};
    // The old state goes into the notice as the text switchText gives for it, because before holds
    // strings only.
    change.before = switchText(*value);
    *value = on;
    tell(std::move(change));
}

void ConfigurationModel::setFmPreset(int index, const std::string& text) {
    // An index outside 0..kFmPresets-1 is ignored without a notice.
    if (index < 0 || index >= kFmPresets) return;
    std::string& preset = configuration_.fmPresets[static_cast<size_t>(index)];
    if (preset == text) return;
    ConfigurationChange change{ConfigurationChange::Kind::FmPreset, Field::FmPreset, index};
    change.before = std::exchange(preset, text);
    tell(std::move(change));
}

bool ConfigurationModel::addChannel(const std::string& number) {
    // No room left at the current size means the list is full; insertChannel does not check room,
    // so only addChannel refuses a full list.
    if (listRoom(configuration_.channels.size()) == 0) return false;
    return insertChannel(static_cast<int>(configuration_.channels.size()), number);
}

bool ConfigurationModel::insertChannel(int position, const std::string& number) {
    if (position < 0 || position > static_cast<int>(configuration_.channels.size())) return false;
    // A position equal to the size appends.
    configuration_.channels.insert(configuration_.channels.begin() + position, number);
    tell({ConfigurationChange::Kind::ChannelAdded, Field::ChannelList, position});
    return true;
}

bool ConfigurationModel::deleteChannel(int position) {
    if (position < 0 || position >= static_cast<int>(configuration_.channels.size())) return false;
    ConfigurationChange change{ConfigurationChange::Kind::ChannelDeleted, Field::ChannelList, position};
    // The entry is moved into the notice before the erase, so the notice keeps the deleted text.
    change.before = std::move(configuration_.channels[static_cast<size_t>(position)]);
    configuration_.channels.erase(configuration_.channels.begin() + position);
    tell(std::move(change));
    return true;
}

bool ConfigurationModel::setTone(int channelNumber, int toneCode) {
    // Both ranges are checked before any write; an unchanged tone returns true but tells nobody.
    if (channelNumber < 0 || channelNumber >= kChannelNumbers || toneCode < 0 || toneCode >= kToneCount) return false;
    std::uint8_t& tone = configuration_.tones[static_cast<size_t>(channelNumber)];
    if (tone != toneCode) {
        ConfigurationChange change{ConfigurationChange::Kind::Tone, Field::Tone, channelNumber};
        change.numberBefore = std::exchange(tone, static_cast<std::uint8_t>(toneCode));
        tell(std::move(change));
    }
    return true;
}

void ConfigurationModel::setModel(int radioType) {
    // No range check: any radio type is stored, and only an equal one is skipped.
    if (configuration_.radioType == radioType) return;
    ConfigurationChange change{ConfigurationChange::Kind::Model, Field::Model, -1};
    change.numberBefore = std::exchange(configuration_.radioType, radioType);
    tell(std::move(change));
}

void ConfigurationModel::setBand(int bandIndex) {
    if (configuration_.bandIndex == bandIndex) return;
    ConfigurationChange change{ConfigurationChange::Kind::Band, Field::Band, -1};
    change.numberBefore = std::exchange(configuration_.bandIndex, bandIndex);
    tell(std::move(change));
}

void ConfigurationModel::replace(const Configuration& configuration) {
    // Told even when equal: a view may have drifted from it (a reload).
    ConfigurationChange change{ConfigurationChange::Kind::Whole, Field::Model, -1};
    // The old configuration is copied before the assignment; the shared pointer lets copies of the
    // notice share it.
    change.wholeBefore = std::make_shared<const Configuration>(configuration_);
    configuration_ = configuration;
    tell(std::move(change));
}

EncodeResult ConfigurationModel::encodeInto(ScannerImage& image) {
    const EncodeResult result = encodeConfiguration(configuration_, image);
    // Only on Ok. setText tells a Setting change from empty to "0000", which
    // EditorDocument::changing recognises and does not count as unsaved.
    if (result == EncodeResult::Ok && configuration_.defaultChannel.empty()) setText(Field::DefaultChannel, "0000");
    return result;
}

}  // namespace qzt
