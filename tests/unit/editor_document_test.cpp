// The editor's document: the model and band commands' rules over its marks,
// radio type and cell 4, and the changes the undo history records from its
// notices, put back and made again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/editor_document.h"
#include "image/recorded_change.h"
#include "image/tone_table.h"
#include "support/default_images.h"

namespace qzt {
namespace {

TEST(EditorDocument, ModelAndBandCommandsKeepTheMenusRules) {
    const struct {
        const char* what;
        std::function<void(EditorDocument&)> commands;
        int modelMark, bandMark, radioType, bandIndex, bandBase;
        const char* cell4;
    } cases[] = {
        {"FM Scanner on a UHF band", [](EditorDocument& d) { d.selectModel(2); d.selectBand(1); }, 2, 1, 3, 1, 440, "03"},
        {"the band's group picks the VHF code", [](EditorDocument& d) { d.selectBand(0); d.selectModel(1); }, 1, 0, 2, 0, 140, "02"},
        {"no band marked: the UHF code", [](EditorDocument& d) { d.selectModel(1); }, 1, -1, 1, -1, 0, "01"},
        {"no model marked: the last model's code", [](EditorDocument& d) { d.selectBand(5); }, 0, 5, 4, 5, 210, "04"},
        {"a model outside the menu marks nothing and keeps the type",
         [](EditorDocument& d) { d.selectModel(2); d.selectBand(1); d.selectModel(9); }, 0, 1, 3, 1, 440, "03"},
        {"a band outside the menu is selected, unmarked, base kept",
         [](EditorDocument& d) { d.selectModel(2); d.selectBand(3); d.selectBand(7); }, 2, -1, 3, 7, 450, "03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument document;
        document.image()[cell::RadioTypeCode] = "FF";
        c.commands(document);
        EXPECT_EQ(document.modelMark(), c.modelMark);
        EXPECT_EQ(document.bandMark(), c.bandMark);
        EXPECT_EQ(document.radioType(), c.radioType);
        EXPECT_EQ(document.bandIndex(), c.bandIndex);
        EXPECT_EQ(document.bandBase(), c.bandBase);
        EXPECT_EQ(document.image()[cell::RadioTypeCode], c.cell4);
    }
}

TEST(EditorDocument, EveryCommandIsToldEvenWhenNothingChanged) {
    struct Counter : ConfigurationListener {
        std::vector<ConfigurationChange::Kind> kinds;
        void configurationChanged(const ConfigurationChange& change) override { kinds.push_back(change.kind); }
    } counter;
    EditorDocument document;
    document.selectModel(2);
    document.addListener(&counter);
    document.selectModel(2);
    document.selectBand(9);
    EXPECT_EQ(counter.kinds, (std::vector{ConfigurationChange::Kind::Model, ConfigurationChange::Kind::Band}));
    document.removeListener(&counter);
}

TEST(EditorDocument, ReloadTakesTheImagesModelAndBandAndKeepsTheSelectedBandForFF) {
    EditorDocument document;
    document.selectBand(3);
    document.image() = fixtures::defaultImage(4);  // VHF FM Scanner, band cell "FF"
    document.reload();
    EXPECT_EQ(document.modelMark(), 2);
    EXPECT_EQ(document.bandIndex(), 3);
    EXPECT_EQ(document.configuration().bandIndex, 3);
    EXPECT_EQ(document.configuration().channels, decodeConfiguration(fixtures::defaultImage(4)).channels);
}

// Each kind of change, recorded from its notice, undone and redone through
// the model's operations, leaves the configuration as it was and as it became.
TEST(RecordedChange, UndoAndRedoOfEachKindRestoreTheConfigurationExactly) {
    const struct {
        const char* what;
        std::function<void(ConfigurationModel&)> change;
    } cases[] = {
        {"text", [](ConfigurationModel& m) { m.setText(Field::ScanHoldTime, "9"); }},
        {"switch", [](ConfigurationModel& m) { m.setSwitch(Field::LedBacklight, !m.configuration().backlight); }},
        {"preset", [](ConfigurationModel& m) { m.setFmPreset(3, "101.1"); }},
        {"insert", [](ConfigurationModel& m) { m.insertChannel(1, "2000"); }},
        {"delete", [](ConfigurationModel& m) { m.deleteChannel(2); }},
        {"tone", [](ConfigurationModel& m) { m.setTone(1000, toneCodeFor("D-023")); }},
        {"whole", [](ConfigurationModel& m) { m.replace(Configuration{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct Recorder : ConfigurationListener {
            ConfigurationModel* model = nullptr;
            std::vector<RecordedChange> records;
            void configurationChanged(const ConfigurationChange& change) override {
                records.push_back(recordChange(change, model->configuration()));
            }
        } recorder;
        ConfigurationModel model;
        model.replace(decodeConfiguration(fixtures::defaultImage(3)));
        const Configuration before = model.snapshot();
        recorder.model = &model;
        model.addListener(&recorder);
        c.change(model);
        model.removeListener(&recorder);
        const Configuration after = model.snapshot();
        ASSERT_NE(after, before);
        ASSERT_EQ(recorder.records.size(), 1u);
        replayChange(model, recorder.records[0], true);
        EXPECT_EQ(model.snapshot(), before);
        replayChange(model, recorder.records[0], false);
        EXPECT_EQ(model.snapshot(), after);
        if (c.what != std::string("whole")) {
            EXPECT_LT(heldBytes(recorder.records[0]), 256u);
        }
    }
}

}  // namespace
}  // namespace qzt
