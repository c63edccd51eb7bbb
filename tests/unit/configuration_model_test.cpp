// The configuration as views share it: its operations, what they tell the
// views, snapshots, round trips through the image and the check before a
// configuration is sent or saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/configuration_model.h"
#include "image/send_check.h"
#include "image/tone_table.h"
#include "support/default_images.h"

namespace qzt {
namespace {

using Kind = ConfigurationChange::Kind;

// Changes are kept in the order they are told, so tests can check how many there were and which
// one.
struct Recorder : ConfigurationListener {
    std::vector<ConfigurationChange> changes;
    void configurationChanged(const ConfigurationChange& change) override { changes.push_back(change); }
};

ConfigurationModel modelOfDefault(int radioType = 3) {
    Configuration configuration = decodeConfiguration(fixtures::defaultImage(radioType));
    // The image stores no selected band, so it is taken from the fixture before the model gets the
    // configuration.
    configuration.bandIndex = fixtures::defaultBandIndex(radioType);
    ConfigurationModel model;
    model.replace(configuration);
    return model;
}

// A whole-configuration setting reports index -1, while a preset, channel position or tone number
// reports its own index. The default configuration has four channels, which is why an add reports
// index 4.
TEST(ConfigurationModel, EachOperationChangesItsFieldAndTellsWhatChanged) {
    const struct {
        const char* what;
        std::function<void(ConfigurationModel&)> operation;
        Kind kind;
        int index;
        std::function<bool(const Configuration&)> changed;
    } cases[] = {
        {"squelch", [](ConfigurationModel& m) { m.setText(Field::SquelchSetting, "a"); }, Kind::Setting, -1,
         [](const Configuration& c) { return c.squelchSetting == "a"; }},
        {"battery save", [](ConfigurationModel& m) { m.setSwitch(Field::BatterySave, false); }, Kind::Setting, -1,
         [](const Configuration& c) { return !c.batterySave; }},
        {"preset", [](ConfigurationModel& m) { m.setFmPreset(5, "88.5"); }, Kind::FmPreset, 5,
         [](const Configuration& c) { return c.fmPresets[5] == "88.5"; }},
        {"add", [](ConfigurationModel& m) { m.addChannel("2399"); }, Kind::ChannelAdded, 4,
         [](const Configuration& c) { return c.channels.back() == "2399"; }},
        {"insert", [](ConfigurationModel& m) { m.insertChannel(1, "0001"); }, Kind::ChannelAdded, 1,
         [](const Configuration& c) { return c.channels[1] == "0001" && c.channels.size() == 5; }},
        {"delete", [](ConfigurationModel& m) { m.deleteChannel(0); }, Kind::ChannelDeleted, 0,
         [](const Configuration& c) { return c.channels.front() == "0400"; }},
        {"tone", [](ConfigurationModel& m) { m.setTone(2399, toneCodeFor("D-754")); }, Kind::Tone, 2399,
         [](const Configuration& c) { return toneText(c, 2399) == "D-754"; }},
        {"model", [](ConfigurationModel& m) { m.setModel(1); }, Kind::Model, -1,
         [](const Configuration& c) { return c.radioType == 1; }},
        {"band", [](ConfigurationModel& m) { m.setBand(4); }, Kind::Band, -1,
         [](const Configuration& c) { return c.bandIndex == 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigurationModel model = modelOfDefault();
        Recorder recorder;
        model.addListener(&recorder);
        c.operation(model);
        EXPECT_TRUE(c.changed(model.configuration()));
        ASSERT_EQ(recorder.changes.size(), 1u);
        EXPECT_EQ(recorder.changes[0].kind, c.kind);
        EXPECT_EQ(recorder.changes[0].index, c.index);
        // The same operation again changes nothing and tells nobody, except
        // an add, which adds another entry.
        c.operation(model);
        // A delete also reports again, because the second call removes the channel that has moved
        // into position 0.
        EXPECT_EQ(recorder.changes.size(), c.kind == Kind::ChannelAdded || c.kind == Kind::ChannelDeleted ? 2u : 1u);
    }
}

TEST(ConfigurationModel, RefusedOperationsChangeNothingAndTellNobody) {
    ConfigurationModel model = modelOfDefault();
    Recorder recorder;
    model.addListener(&recorder);
    const Configuration before = model.snapshot();
    // With four channels, position 4 is out of range. So are preset 6, tone 2400, a negative tone,
    // and a code of kToneCount.
    EXPECT_FALSE(model.deleteChannel(4));
    EXPECT_FALSE(model.deleteChannel(-1));
    EXPECT_FALSE(model.insertChannel(6, "0001"));
    EXPECT_FALSE(model.setTone(2400, 1));
    EXPECT_FALSE(model.setTone(0, kToneCount));
    EXPECT_FALSE(model.setTone(-1, 1));
    // Setting a field through the wrong kind of setter is ignored rather than converted.
    model.setText(Field::BatterySave, "NO");  // a switch is no text
    model.setSwitch(Field::ScanHoldTime, true);
    model.setFmPreset(6, "88.5");
    EXPECT_EQ(model.configuration(), before);
    EXPECT_TRUE(recorder.changes.empty());

    // The 51st channel is ignored silently, as Add Channel does.
    while (model.configuration().channels.size() < static_cast<size_t>(kChannelRecords)) model.addChannel("0001");
    recorder.changes.clear();
    EXPECT_FALSE(model.addChannel("0002"));
    EXPECT_EQ(model.configuration().channels.size(), static_cast<size_t>(kChannelRecords));
    EXPECT_TRUE(recorder.changes.empty());
}

TEST(ConfigurationModel, ASnapshotRestoresTheWholeStateAsOneChange) {
    ConfigurationModel model = modelOfDefault();
    const Configuration before = model.snapshot();
    model.setText(Field::ScanHoldTime, "9");
    model.deleteChannel(2);
    model.setTone(7, 3);
    model.setBand(0);
    ASSERT_NE(model.configuration(), before);
    Recorder recorder;
    model.addListener(&recorder);
    model.addListener(&recorder);  // told once all the same
    // Restoring a snapshot sends one Whole change, however many fields differ. A listener added
    // twice is told once.
    model.replace(before);
    EXPECT_EQ(model.configuration(), before);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].kind, Kind::Whole);

    model.removeListener(&recorder);
    // After removeListener the recorder hears nothing more.
    model.setText(Field::ScanHoldTime, "3");
    EXPECT_EQ(recorder.changes.size(), 1u);
}

TEST(ConfigurationModel, AListenerMayLeaveWhileItIsTold) {
    ConfigurationModel model;
    struct Leaving : ConfigurationListener {
        ConfigurationModel* model = nullptr;
        int told = 0;
        void configurationChanged(const ConfigurationChange&) override {
            ++told;
            model->removeListener(this);
        }
    } first, second;
    first.model = second.model = &model;
    model.addListener(&first);
    model.addListener(&second);
    // Each listener removes itself while being told. The first removal must not stop the second
    // listener from hearing this change, and the next change reaches neither of them.
    model.setText(Field::SquelchSetting, "4");
    model.setText(Field::SquelchSetting, "5");
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
}

// The default files go through the configuration unchanged, but for what an
// encoding always stores: the selected band where the file stores none.
TEST(ConfigurationRoundTrip, DefaultFilesComeBackCellForCell) {
    for (int radioType = 1; radioType <= 4; ++radioType) {
        SCOPED_TRACE(radioType);
        const ScannerImage original = fixtures::defaultImage(radioType);
        Configuration configuration = decodeConfiguration(original);
        configuration.bandIndex = fixtures::defaultBandIndex(radioType);
        ScannerImage again = original;
        // The copy of the original keeps every cell the encoder does not write.
        ASSERT_EQ(encodeConfiguration(configuration, again), EncodeResult::Ok);
        for (int k = 0; k < kImageCells; ++k) {
            if (k == cell::Band) {
                // The band cell gets "0" followed by the index, so band 1 becomes "01".
                EXPECT_EQ(again[k], "0" + std::to_string(configuration.bandIndex));
                continue;
            }
            ASSERT_EQ(again[k], original[k]) << "cell " << k;
        }
        // Decoding the re-encoded image must give back the same configuration.
        EXPECT_EQ(decodeConfiguration(again), configuration);
    }
}

// Cells that no field owns, malformed ones included, are left as they are;
// fields holding odd cells come back as they were read.
TEST(ConfigurationRoundTrip, OddCellsStayWhereNoFieldOwnsThem) {
    const struct {
        const char* what;
        int cell;
        const char* text;
        const char* encoded;  // what the cell holds after the round trip
    } cases[] = {
        {"an unused cell", 10, "G1", "G1"},
        {"an empty unused cell", 3000, "", ""},
        {"the radio type", cell::RadioTypeCode, "07", "07"},
        {"a lower-case tone", cell::ToneMap + 5, "0c", "0C"},
        {"a tone past the table", cell::ToneMap + 6, "7A", "FF"},
        {"a tone of 00", cell::ToneMap + 7, "00", "FF"},
        {"a switch of 02", cell::BatterySave, "02", "01"},
        {"a malformed list record", cell::ChannelTable + 9, "0G", "0G"},
        {"a malformed scan hold time", cell::ScanHoldTime, "5Z", "05"},
    };
    // Each case alters one cell of the type-3 default, decodes it, and encodes back into the same
    // image. Cells no field owns keep odd text, while owned cells come back in the form the
    // encoder writes, as in the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScannerImage image = fixtures::defaultImage(3);
        image[c.cell] = c.text;
        Configuration configuration = decodeConfiguration(image);
        configuration.bandIndex = 1;
        ASSERT_EQ(encodeConfiguration(configuration, image), EncodeResult::Ok);
        EXPECT_EQ(image[c.cell], c.encoded);
    }
}

TEST(SendCheck, RefusesWhatAWriteWouldRefuseWithOneSentence) {
    const Configuration fine = [] {
        Configuration c = decodeConfiguration(fixtures::defaultImage(3));
        c.bandIndex = 1;
        return c;
    }();
    {
        ScannerImage image = fixtures::defaultImage(3);
        // An unchanged default configuration both encodes for sending and passes the image check.
        EXPECT_TRUE(encodeToSend(fine, image).ok());
        EXPECT_TRUE(checkImageToSend(image).ok());
    }
    {
        ScannerImage image = fixtures::defaultImage(3);
        // Changing the validity mark alone is enough for the image to be refused as not valid.
        image[cell::ValidityMark] = "00";
        const SendCheck check = checkImageToSend(image);
        EXPECT_EQ(check.problem, SendCheck::Problem::NotValid);
        EXPECT_EQ(check.reason, "Invalid File...Please Reload File.");
    }
    {
        ScannerImage image = fixtures::defaultImage(3);
        Configuration squelch = fine;
        squelch.squelchSetting = "a";
        const SendCheck check = encodeToSend(squelch, image);
        EXPECT_EQ(check.problem, SendCheck::Problem::SquelchNotANumber);
        EXPECT_EQ(check.reason, "The Squelch Setting must be a number.");
    }
    // The first value is an unused cell and the second is a channel-table record. When sending,
    // both are refused as malformed and the refusal names the cell.
    for (const int k : {10, cell::ChannelTable + 9}) {
        SCOPED_TRACE(k);
        ScannerImage image = fixtures::defaultImage(3);
        image[k] = "0G";
        Configuration configuration = decodeConfiguration(image);
        configuration.bandIndex = 1;
        const SendCheck check = encodeToSend(configuration, image);
        EXPECT_EQ(check.problem, SendCheck::Problem::MalformedCell);
        EXPECT_EQ(check.cell, k);
        EXPECT_EQ(check.reason, malformedCellReason(k, "0G"));
        // Save As leaves the cells to the lines it builds.
        EXPECT_TRUE(encodeToSend(configuration, image, false).ok());
    }
}

TEST(SendCheck, TheModelShowsAnEmptyDefaultChannelAsStoredOnlyWhenEncoded) {
    ConfigurationModel model = modelOfDefault();
    model.setText(Field::DefaultChannel, "");
    model.setText(Field::SquelchSetting, "x");
    ScannerImage image = fixtures::defaultImage(3);
    // The failed encode does not write the stored form back, so the model still shows the empty
    // default channel.
    EXPECT_EQ(encodeToSend(model, image).problem, SendCheck::Problem::SquelchNotANumber);
    EXPECT_EQ(model.configuration().defaultChannel, "");
    model.setText(Field::SquelchSetting, "5");
    // The successful encode fills the empty default channel with "0000", both in the model and in
    // its two image cells.
    EXPECT_TRUE(encodeToSend(model, image).ok());
    EXPECT_EQ(model.configuration().defaultChannel, "0000");
    EXPECT_EQ(image[cell::DefaultChannel] + image[cell::DefaultChannel + 1], "0000");
}

}  // namespace
}  // namespace qzt
