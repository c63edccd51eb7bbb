// Undo and redo of one edit, for every field the editor has: the field edited
// comes back, and nothing else is touched or told. The configuration starts
// with a different value in every field (the two switches apart), so a step
// that restores one field from another shows.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "image/configuration_model.h"
#include "image/recorded_change.h"
#include "image/tone_table.h"
#include "support/distinct_configurations.h"

namespace qzt {
namespace {

using Kind = ConfigurationChange::Kind;

// Each change as told, and as the undo history records it from the notice.
struct Recorder : ConfigurationListener {
    explicit Recorder(const ConfigurationModel& model) : model(model) {}
    const ConfigurationModel& model;
    std::vector<ConfigurationChange> changes;
    std::vector<RecordedChange> records;
    void configurationChanged(const ConfigurationChange& change) override {
        changes.push_back(change);
        records.push_back(recordChange(change, model.configuration()));
    }
};

// One switch on and the other off, so a step that restores one from the other shows.
Configuration distinctFields(bool batterySave) {
    Configuration c = fixtures::distinctConfiguration();
    c.batterySave = batterySave;
    c.backlight = !batterySave;
    return c;
}

struct Edit {
    std::string name;
    std::function<void(ConfigurationModel&)> edit;
};

void PrintTo(const Edit& e, std::ostream* out) { *out << e.name; }

std::vector<Edit> everyEdit() {
    std::vector<Edit> edits = {
        {"ScanHoldTime", [](ConfigurationModel& m) { m.setText(Field::ScanHoldTime, "12"); }},
        {"SquelchSetting", [](ConfigurationModel& m) { m.setText(Field::SquelchSetting, "2"); }},
        {"DefaultChannel", [](ConfigurationModel& m) { m.setText(Field::DefaultChannel, "0030"); }},
        {"DefaultChannelEmptied", [](ConfigurationModel& m) { m.setText(Field::DefaultChannel, ""); }},
        {"PriorityScanChannel", [](ConfigurationModel& m) { m.setText(Field::PriorityScanChannel, "0040"); }},
        {"PriorityScanChannelNone", [](ConfigurationModel& m) { m.setText(Field::PriorityScanChannel, ""); }},
        {"BatterySave", [](ConfigurationModel& m) { m.setSwitch(Field::BatterySave, !m.configuration().batterySave); }},
        {"LedBacklight", [](ConfigurationModel& m) { m.setSwitch(Field::LedBacklight, !m.configuration().backlight); }},
        {"ChannelAdded", [](ConfigurationModel& m) { m.addChannel("2399"); }},
        {"ChannelInsertedFirst", [](ConfigurationModel& m) { m.insertChannel(0, "0000"); }},
        {"ChannelInsertedInside", [](ConfigurationModel& m) { m.insertChannel(2, "0010"); }},
        {"FirstChannelDeleted", [](ConfigurationModel& m) { m.deleteChannel(0); }},
        {"MiddleChannelDeleted", [](ConfigurationModel& m) { m.deleteChannel(2); }},
        {"LastChannelDeleted", [](ConfigurationModel& m) { m.deleteChannel(3); }},
        {"Model", [](ConfigurationModel& m) { m.setModel(1); }},
        {"Band", [](ConfigurationModel& m) { m.setBand(5); }},
    };
    for (int j = 0; j < kFmPresets; ++j)
        edits.push_back({"FmPreset" + std::to_string(j + 1), [j](ConfigurationModel& m) { m.setFmPreset(j, "107.9"); }});
    for (int j = 0; j < kFmPresets; ++j)
        edits.push_back({"FmPreset" + std::to_string(j + 1) + "Emptied", [j](ConfigurationModel& m) { m.setFmPreset(j, ""); }});
    for (const int n : {0, 1, 42, 1234, kChannelNumbers - 1})
        edits.push_back({"ToneOfChannel" + std::to_string(n),
                         [n](ConfigurationModel& m) { m.setTone(n, (m.configuration().tones[static_cast<size_t>(n)] + 7) % kToneCount); }});
    return edits;
}

// The changes a step tells concern the edited field and no other one.
void expectOnlyTheEditedField(const std::vector<ConfigurationChange>& told, const ConfigurationChange& edited) {
    ASSERT_FALSE(told.empty()) << "nothing came back";
    const bool channelList = edited.kind == Kind::ChannelAdded || edited.kind == Kind::ChannelDeleted;
    for (const ConfigurationChange& change : told) {
        if (channelList) {
            EXPECT_TRUE(change.kind == Kind::ChannelAdded || change.kind == Kind::ChannelDeleted);
            continue;
        }
        EXPECT_EQ(change.kind, edited.kind);
        EXPECT_EQ(change.field, edited.field);
        EXPECT_EQ(change.index, edited.index);
    }
}

class UndoEveryField : public ::testing::TestWithParam<std::tuple<Edit, bool>> {};

TEST_P(UndoEveryField, BringsBackTheFieldEditedAndOnlyIt) {
    const auto& [edit, batterySave] = GetParam();
    const Configuration before = distinctFields(batterySave);
    ConfigurationModel model;
    model.replace(before);

    Recorder editing(model);
    model.addListener(&editing);
    edit.edit(model);
    model.removeListener(&editing);
    ASSERT_EQ(editing.changes.size(), 1u) << "one edit, one change";
    const Configuration after = model.snapshot();
    ASSERT_NE(after, before);

    Recorder undoing(model);
    model.addListener(&undoing);
    replayChange(model, editing.records[0], true);
    model.removeListener(&undoing);
    EXPECT_EQ(model.configuration(), before);
    expectOnlyTheEditedField(undoing.changes, editing.changes[0]);

    Recorder redoing(model);
    model.addListener(&redoing);
    replayChange(model, editing.records[0], false);
    model.removeListener(&redoing);
    EXPECT_EQ(model.configuration(), after);
    expectOnlyTheEditedField(redoing.changes, editing.changes[0]);
}

INSTANTIATE_TEST_SUITE_P(Fields, UndoEveryField, ::testing::Combine(::testing::ValuesIn(everyEdit()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Edit, bool>>& info) {
                             return std::get<0>(info.param).name +
                                    (std::get<1>(info.param) ? "_BatterySaveOn" : "_BacklightOn");
                         });

TEST(UndoEveryField, StepsUndoneInTurnBringBackEachFieldInTurn) {
    // Both switches flipped, then taken back one at a time: each undo must
    // leave the other switch as the earlier step left it.
    ConfigurationModel model;
    const Configuration start = distinctFields(true);  // Battery Save on, LED Back Light off
    model.replace(start);
    Recorder steps(model);
    model.addListener(&steps);
    model.setSwitch(Field::BatterySave, false);
    model.setSwitch(Field::LedBacklight, true);
    model.removeListener(&steps);
    ASSERT_EQ(steps.records.size(), 2u);

    replayChange(model, steps.records[1], true);
    EXPECT_FALSE(model.configuration().batterySave);
    EXPECT_FALSE(model.configuration().backlight);
    replayChange(model, steps.records[0], true);
    EXPECT_TRUE(model.configuration().batterySave);
    EXPECT_FALSE(model.configuration().backlight);
    EXPECT_EQ(model.configuration(), start);
}

}  // namespace
}  // namespace qzt
