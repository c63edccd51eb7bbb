#pragma once
// The names the Edit menu gives a step: one change, or several made together.
//
//   stepName(change, model.configuration()); // "Set Tone of Channel 0005"
#include <string>
#include <vector>

#include "image/configuration_model.h"

namespace qzt {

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
