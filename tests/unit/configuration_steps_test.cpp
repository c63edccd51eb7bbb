// Steps between two configurations made of the model's own operations: the
// model ends equal to the target and each view is told only what changed.
#include <gtest/gtest.h>

#include <vector>

#include "image/configuration_steps.h"

namespace qzt {
namespace {

struct Recorder : ConfigurationListener {
    std::vector<ConfigurationChange> changes;
    void configurationChanged(const ConfigurationChange& change) override { changes.push_back(change); }
};

using Kind = ConfigurationChange::Kind;

TEST(ChangeTo, ReachesTheTargetWithTheChangesOnly) {
    struct Case {
        const char* what;
        std::vector<std::string> from, to;
        std::vector<Kind> told;
    } cases[] = {
        {"same list", {"0001", "0002"}, {"0001", "0002"}, {}},
        {"appended", {"0001"}, {"0001", "0002", "0003"}, {Kind::ChannelAdded, Kind::ChannelAdded}},
        {"middle removed", {"0001", "0002", "0003"}, {"0001", "0003"}, {Kind::ChannelDeleted}},
        {"middle replaced", {"0001", "0002", "0003"}, {"0001", "0009", "0003"}, {Kind::ChannelDeleted, Kind::ChannelAdded}},
        {"emptied", {"0001", "0002"}, {}, {Kind::ChannelDeleted, Kind::ChannelDeleted}},
        {"duplicates kept", {"0001", "0001"}, {"0001", "0001", "0001"}, {Kind::ChannelAdded}},
    };
    for (const Case& c : cases) {
        ConfigurationModel model;
        Configuration start;
        start.channels = c.from;
        model.replace(start);
        Recorder recorder;
        model.addListener(&recorder);
        Configuration target = start;
        target.channels = c.to;
        changeTo(model, target);
        EXPECT_EQ(model.configuration(), target) << c.what;
        std::vector<Kind> told;
        for (const auto& change : recorder.changes) told.push_back(change.kind);
        EXPECT_EQ(told, c.told) << c.what;
    }
}

TEST(ChangeTo, SettingsTonesModelAndBandEachTellTheirOwnChange) {
    ConfigurationModel model;
    Configuration target = model.snapshot();
    target.scanHoldTime = "3";
    target.fmPresets[2] = "88.5";
    target.tones[42] = 7;
    target.radioType = 3;
    target.bandIndex = 1;
    Recorder recorder;
    model.addListener(&recorder);
    changeTo(model, target);
    EXPECT_EQ(model.configuration(), target);
    ASSERT_EQ(recorder.changes.size(), 5u);
    EXPECT_EQ(recorder.changes[0].field, Field::ScanHoldTime);
    EXPECT_EQ(recorder.changes[1].index, 2);
    EXPECT_EQ(recorder.changes[2].kind, Kind::Tone);
    EXPECT_EQ(recorder.changes[2].index, 42);
    EXPECT_EQ(recorder.changes[3].kind, Kind::Model);
    EXPECT_EQ(recorder.changes[4].kind, Kind::Band);
}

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
