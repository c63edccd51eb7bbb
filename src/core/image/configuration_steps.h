#pragma once
// Steps between two configurations, made of the model's own operations, so
// every view follows an undo the way it follows the edit it takes back; and
// the names the Edit menu gives one change.
//
//   const Configuration before = model.snapshot();
//   model.setTone(5, 7);
//   changeTo(model, before);                 // one Tone change, told as such
//   stepName(change, model.configuration()); // "Set Tone of Channel 0005"
#include <string>
#include <vector>

#include "image/configuration_model.h"

namespace qzt {

// Makes the model equal to target with the fewest operations: changed
// settings, presets and tones one by one; the channel list by its differing
// middle part; model and band last.
void changeTo(ConfigurationModel& model, const Configuration& target);

// What one change did, as the Edit menu names it after "Undo ".
std::string stepName(const ConfigurationChange& change, const Configuration& after);

// "1 Channel", "4 Channels".
std::string channelCount(int count);

// The names of the steps that make several changes at once.
// "Change Channel to 1000".
std::string changeChannelStepName(const std::string& entry);
// "Delete Channel 1000" for one entry, "Delete 3 Channels" for more.
std::string deleteChannelsStepName(const std::vector<std::string>& entries);
// "Set Tone of 4 Channels"; with carrier, "Clear Tones of 4 Channels".
std::string setTonesStepName(int toneCode, int count);
// "Move Channel 1000 Up" for one entry, "Move 3 Channels Down" for more.
std::string moveChannelsStepName(const std::vector<std::string>& entries, bool up);
// "Paste 3 Channels".
std::string pasteStepName(int count);

}  // namespace qzt
