// The editor's document: the model and band commands' rules over its marks,
// radio type and cell 4, and the changes the undo history records from its
// notices, put back and made again with every notice told again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "image/document_change.h"
#include "image/editor_document.h"
#include "image/radio_models.h"
#include "image/recorded_change.h"
#include "image/tone_table.h"
#include "support/default_images.h"
#include "support/distinct_configurations.h"

namespace qzt {
namespace {

// Exercises EditorDocument. Its model and band commands set the menu marks, radio type, band base
// and cell 4; every command is told even when nothing changed; and reload takes model and band
// from the image. Each editing command then runs under a StepRecorder that turns notices into undo
// steps. Those steps are replayed backward and forward through the document, which must bring back
// the state exactly and tell again every concern the command told. Last, each kind of model change
// recorded from its notice must be undone and redone exactly.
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
    // The rows trace the rules. Model 2 on band 1 (base 440) writes type 3. Band 0 then model 1
    // gives VHF code 2, and model 1 with no band gives 1. Band 5 with no model gives 4. Model 9
    // clears the model mark but keeps type 3. Band 7 is selected unmarked and keeps band 3's base
    // of 450.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument document;
        // Cell 4 starts as "FF", so each row shows the code the commands wrote.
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
    // The first selection happens before the counter listens, so this repeat changes nothing yet
    // is still told.
    document.selectModel(2);
    document.addListener(&counter);
    document.selectModel(2);
    // Band 9, outside the menu, also sends a Band notice.
    document.selectBand(9);
    EXPECT_EQ(counter.kinds, (std::vector{ConfigurationChange::Kind::Model, ConfigurationChange::Kind::Band}));
    document.removeListener(&counter);
}

TEST(EditorDocument, ReloadTakesTheImagesModelAndBandAndKeepsTheSelectedBandForFF) {
    EditorDocument document;
    // Band 3 is selected before an image whose band cell is "FF" is loaded, so reload keeps band
    // 3.
    document.selectBand(3);
    document.image() = fixtures::defaultImage(4);  // VHF FM Scanner, band cell "FF"
    document.reload();
    // Cell 4 of fixture 4 gives model mark 2, and the channel list is decoded from the image.
    EXPECT_EQ(document.modelMark(), 2);
    EXPECT_EQ(document.bandIndex(), 3);
    EXPECT_EQ(document.configuration().bandIndex, 3);
    EXPECT_EQ(document.configuration().channels, decodeConfiguration(fixtures::defaultImage(4)).channels);
}

// What a notice asks the views to follow: a list view follows an entry
// added and one deleted alike.
std::string concernOf(const ConfigurationChange& change) {
    using Kind = ConfigurationChange::Kind;
    // Adding and deleting channels share one concern; settings differ by field label, and presets
    // and tones by index.
    switch (change.kind) {
    case Kind::Setting: return std::string(fieldLabel(change.field));
    case Kind::FmPreset: return "preset " + std::to_string(change.index);
    case Kind::ChannelAdded:
    case Kind::ChannelDeleted: return "channel list";
    case Kind::Tone: return "tone of " + std::to_string(change.index);
    case Kind::Model: return "Model";
    case Kind::Band: return "Frequency Band";
    case Kind::Whole: return "whole";
    }
    // Reached only for a kind outside the switch.
    return "?";
}

// The concerns told, and the steps the undo history records from the notices.
struct StepRecorder : ConfigurationListener {
    // Registers on construction and unregisters on destruction, so the document must outlive the
    // recorder.
    explicit StepRecorder(EditorDocument& document) : document(document) { document.addListener(this); }
    ~StepRecorder() override { document.removeListener(this); }
    void configurationChanged(const ConfigurationChange& change) override {
        // Concerns are gathered on every notice, even while recording is off, so the replays can
        // be checked against them.
        told.insert(concernOf(change));
        // recordDocumentChange may return no step, and notices that arrive while recording is off
        // add none.
        if (recording)
            if (std::optional<DocumentChange> step = recordDocumentChange(change, document)) steps.push_back(*step);
    }
    EditorDocument& document;
    bool recording = true;
    std::set<std::string> told;
    std::vector<DocumentChange> steps;
};

struct Command {
    const char* name;
    std::function<void(EditorDocument&)> run;
    bool replacesTheWhole = false;  // kept as the state before and after, as New, Open and an import are
};

// Lets gtest print a Command parameter by its name.
void PrintTo(const Command& c, std::ostream* out) { *out << c.name; }

std::vector<Command> everyCommand() {
    // Opens fixture 2 as a file with its band cell set to "00", so the load reads band 0 from the
    // image.
    const auto otherFile = [](EditorDocument& d) {
        d.image() = fixtures::defaultImage(2);
        d.image()[cell::Band] = "00";
        d.load(Origin::Kind::File, "other.qzt");
    };
    return {
        {"ScanHoldTime", [](EditorDocument& d) { d.setText(Field::ScanHoldTime, "12"); }},
        {"PriorityScanChannelNone", [](EditorDocument& d) { d.setText(Field::PriorityScanChannel, ""); }},
        {"BatterySave", [](EditorDocument& d) { d.setSwitch(Field::BatterySave, false); }},
        {"LedBacklight", [](EditorDocument& d) { d.setSwitch(Field::LedBacklight, true); }},
        {"FirstFmPresetEmptied", [](EditorDocument& d) { d.setFmPreset(0, ""); }},
        {"LastFmPreset", [](EditorDocument& d) { d.setFmPreset(kFmPresets - 1, "107.9"); }},
        {"ChannelInsertedFirst", [](EditorDocument& d) { d.insertChannel(0, "0005"); }},
        {"ChannelInsertedInside", [](EditorDocument& d) { d.insertChannel(2, "0025"); }},
        {"ChannelAddedLast", [](EditorDocument& d) { d.addChannel("2399"); }},
        {"FirstChannelDeleted", [](EditorDocument& d) { d.deleteChannel(0); }},
        {"MiddleChannelDeleted", [](EditorDocument& d) { d.deleteChannel(2); }},
        {"LastChannelDeleted", [](EditorDocument& d) { d.deleteChannel(3); }},
        {"ChannelChangedInPlace", [](EditorDocument& d) { d.deleteChannel(1); d.insertChannel(1, "0035"); }},
        {"ToneOfTheFirstChannelNumber", [](EditorDocument& d) { d.setTone(0, 7); }},
        {"ToneOfTheLastChannelNumber", [](EditorDocument& d) { d.setTone(kChannelNumbers - 1, 7); }},
        {"MiniScanner", [](EditorDocument& d) { d.selectModel(1); }},
        {"ModelOutsideTheMenu", [](EditorDocument& d) { d.selectModel(kModelCount + 1); }},
        {"VhfBand", [](EditorDocument& d) { d.selectBand(0); }},
        {"BandOutsideTheMenu", [](EditorDocument& d) { d.selectBand(7); }},
        {"Open", otherFile, true},
        {"ImportPlan",
         [](EditorDocument& d) {
             // The imported plan keeps the current settings but takes another configuration's
             // channels and tones.
             Configuration imported = d.configuration();
             imported.channels = fixtures::otherDistinctConfiguration().channels;
             imported.tones = fixtures::otherDistinctConfiguration().tones;
             d.importPlan(imported, "plan.csv");
         },
         true},
    };
}

class DocumentUndo : public ::testing::TestWithParam<Command> {};

// An undo and a redo go through the document's own operations: each tells
// every notice the command told, so every view follows. (A Model step put
// back without its Model notice left the FM preset fields as Mini Scanner
// had them, under menus that said FM Scanner.) And each brings back the
// state exactly, at the list's first, a middle and its last position alike.
TEST_P(DocumentUndo, UndoAndRedoTellEveryNoticeTheCommandToldAndBringBackItsState) {
    const Command& command = GetParam();
    EditorDocument document;
    // Model 2 and band 1 are selected before the replace, to match the fixture.
    document.selectModel(2);
    document.selectBand(1);  // FM Scanner UHF, as the configuration says
    document.replace(fixtures::distinctConfiguration());
    const DocumentState before = document.state();

    StepRecorder recorder(document);
    // Commands that replace the whole configuration record no steps from their notices; they
    // become one whole-state step below.
    recorder.recording = !command.replacesTheWhole;
    command.run(document);
    const DocumentState after = document.state();
    std::vector<DocumentChange> steps = recorder.steps;
    if (command.replacesTheWhole)
        if (std::optional<DocumentChange> whole = recordWholeState(before, after)) steps.push_back(*whole);
    // A command that changed nothing would let the undo and redo checks pass trivially.
    ASSERT_FALSE(after.sameContent(before)) << "the command changes something";
    ASSERT_FALSE(steps.empty()) << "the command is recorded";
    // Copied before the replays clear told.
    const std::set<std::string> toldFirst = recorder.told;
    // Replays must not record their own notices as new steps.
    recorder.recording = false;

    const auto toldAgain = [&](const char* what) {
        for (const std::string& concern : toldFirst)
            EXPECT_EQ(recorder.told.count(concern), 1u) << what << " does not tell " << concern;
    };
    recorder.told.clear();
    // Undo replays the steps from last to first, each with true.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) replayDocumentChange(document, *step, true);
    EXPECT_TRUE(document.state().sameContent(before)) << "undone";
    // The origin comes back too, so an undone Open returns to the earlier source.
    EXPECT_EQ(document.origin(), before.origin);
    toldAgain("the undo");

    recorder.told.clear();
    // Redo replays the steps from first to last, each with false.
    for (const DocumentChange& step : steps) replayDocumentChange(document, step, false);
    EXPECT_TRUE(document.state().sameContent(after)) << "redone";
    EXPECT_EQ(document.origin(), after.origin);
    toldAgain("the redo");
}

// Each instance is named after its command.
INSTANTIATE_TEST_SUITE_P(EveryCommand, DocumentUndo, ::testing::ValuesIn(everyCommand()),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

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
                // recordChange reads the model at notice time, which is after the change.
                records.push_back(recordChange(change, model->configuration()));
            }
        } recorder;
        ConfigurationModel model;
        // Starts from fixture 3's decoded configuration, so every kind has something to change.
        model.replace(decodeConfiguration(fixtures::defaultImage(3)));
        const Configuration before = model.snapshot();
        recorder.model = &model;
        model.addListener(&recorder);
        c.change(model);
        model.removeListener(&recorder);
        const Configuration after = model.snapshot();
        ASSERT_NE(after, before);
        // Each kind sends exactly one notice.
        ASSERT_EQ(recorder.records.size(), 1u);
        replayChange(model, recorder.records[0], true);
        EXPECT_EQ(model.snapshot(), before);
        replayChange(model, recorder.records[0], false);
        EXPECT_EQ(model.snapshot(), after);
        // A whole replacement is exempt; every other kind must record under 256 bytes, far less
        // than the tone map alone, which holds one byte per channel number.
        if (c.what != std::string("whole")) {
            EXPECT_LT(heldBytes(recorder.records[0]), 256u);
        }
    }
}

}  // namespace
}  // namespace qzt
