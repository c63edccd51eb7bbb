// The names the Edit menu gives a step.
#include <gtest/gtest.h>

#include "image/configuration_steps.h"

namespace qzt {
namespace {

using Kind = ConfigurationChange::Kind;

// Checks the names stepName builds: a setting takes its field label, a tone names its channel in
// four digits, an added channel reads its number from the after-list at the change's index,
// presets count from 1, and channelCount is singular only for 1.
TEST(StepName, NamesWhatOneChangeDid) {
    Configuration after;
    after.channels = {"0042"};
    EXPECT_EQ(stepName({Kind::Setting, Field::ScanHoldTime, -1}, after), "Scan Hold Time");
    EXPECT_EQ(stepName({Kind::Tone, Field::Tone, 5}, after), "Set Tone of Channel 0005");
    EXPECT_EQ(stepName({Kind::ChannelAdded, Field::ChannelList, 0}, after), "Add Channel 0042");
    EXPECT_EQ(stepName({Kind::FmPreset, Field::FmPreset, 0}, after), "FM Preset 1");
    EXPECT_EQ(channelCount(1), "1 Channel");
    EXPECT_EQ(channelCount(4), "4 Channels");
}

}  // namespace
}  // namespace qzt
