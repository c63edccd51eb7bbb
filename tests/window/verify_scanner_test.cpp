// Verify Scanner: the radio read with the Read Scanner display under its own
// caption, compared with the editor as a write would send it. What it finds
// is told in one box; the editor, the image and the radio stay as they were.
#include <QLabel>
#include <QProgressBar>
#include <functional>
#include <ostream>

#include "files/backups.h"
#include "sim/wire_log.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

using sim::Command;
using sim::Fault;

class VerifyScannerTest : public RadioWindowTest {
protected:
    void SetUp() override {
        RadioWindowTest::SetUp();
        label = child<QLabel>("lblProgressBar");
        // What the status line showed while the clock ran, each change once.
        radioClock.onAdvance([this](double) {
            const std::string shown = label->isVisible() ? label->text().toStdString() : std::string();
            if (!shown.empty() && (captions.empty() || captions.back() != shown)) captions.push_back(shown);
        });
    }

    // The one box Verify Scanner showed.
    const ShownMessage& result() const {
        EXPECT_EQ(dialogs.messages.size(), 1u);
        return dialogs.messages.back();
    }

    QLabel* label = nullptr;
    std::vector<std::string> captions;
};

TEST_F(VerifyScannerTest, AnUnchangedRadioHoldsTheConfigurationAndNothingChanges) {
    readScanner();
    // The read fills the editor from the radio, so both start equal, and every snapshot below is
    // taken after it so that only the verify's own effects are compared.
    ASSERT_TRUE(dialogs.messages.empty());
    const std::vector<std::string> editor = editorState();
    const ScannerImage image = window->document().image();
    const Bytes memory = radio.configMemory();
    // The backup count is taken now so the end can show that a verify adds no backup file, as the
    // assertion message there says.
    const auto backups = listBackups(backupFolder(folder.path())).size();
    // Clearing the wire and the captions drops the read's traffic and status text, so the
    // expectations below see only what the verify did.
    radio.clearWire();
    captions.clear();

    verifyScanner();

    EXPECT_EQ(result().title, "Verify Scanner");
    EXPECT_EQ(result().lines, std::vector<std::string>{"The scanner holds this configuration."});
    EXPECT_EQ(result().icon, MessageIcon::Information);
    // The verify's own caption comes first, then the read's completion caption; the label is
    // hidden again by the time the box is checked.
    EXPECT_EQ(captions, (std::vector<std::string>{"Verifying Scanner...", "Read Complete"}));
    // Exactly one handshake and one read appear on the wire; any write traffic would lengthen this
    // text.
    EXPECT_EQ(sim::toolText(radio.wire()), "5A" "30320D") << "a handshake and a read, nothing else";
    EXPECT_EQ(editorState(), editor);
    EXPECT_EQ(window->document().image().cells, image.cells);
    EXPECT_EQ(radio.configMemory(), memory);
    EXPECT_EQ(listBackups(backupFolder(folder.path())).size(), backups) << "a verify is no Read Scanner";
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(label->isVisible());
}

TEST_F(VerifyScannerTest, CellsTheEditorDoesNotHoldAreNoDifference) {
    // The default file the window starts with holds 201 lines (cells 0..3215);
    // a write pads its last block with 00, where this radio keeps erased cells.
    ASSERT_TRUE(window->document().image()[3216].empty());
    // The radio is loaded with the editor's own image, so a reported difference could come only
    // from cells past the file's end.
    radio.setBytes(sim::kConfigStart, radioMemoryOf(window->document().image()));

    verifyScanner();

    ASSERT_FALSE(result().lines.empty());
    // Only the first line is required; PrintToString shows all the lines if it fails.
    EXPECT_EQ(result().lines[0], "The scanner holds this configuration.") << ::testing::PrintToString(result().lines);
    EXPECT_EQ(result().icon, MessageIcon::Information);
}

TEST_F(VerifyScannerTest, ComparesTheEditorAsAWriteWouldSendItAndLeavesTheEditorAlone) {
    readScanner();
    // The editor now holds squelch 3 while the radio still holds the 7 it was read with.
    retype("mebSquelchSetting", "3");
    const std::vector<std::string> editor = editorState();
    const ScannerImage image = window->document().image();

    verifyScanner();

    EXPECT_EQ(result().icon, MessageIcon::Warning);
    EXPECT_EQ(result().lines,
              (std::vector<std::string>{"The scanner holds a different configuration:",
                                        "Squelch Setting: 3 in the editor, 7 in the scanner",
                                        "Write Scanner sends the editor's configuration to the scanner."}));
    // The verify must not pull the radio's 7 back into the editor or its image.
    EXPECT_EQ(editorState(), editor);
    EXPECT_EQ(window->document().image().cells, image.cells);
}

// Describes one silent write fault: packet is the write packet the fault targets, offset is the
// byte within it, and difference is the line the verify should then report.
struct Corruption {
    const char* name;
    int packet;
    int offset;
    const char* difference;
};

// Lets googletest print a case by its name in test output.
void PrintTo(const Corruption& c, std::ostream* out) { *out << c.name; }

class CorruptedWriteTest : public VerifyScannerTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptedWriteTest, VerifyNamesTheFieldTheRadioStoredWrong) {
    readScanner();
    // The fault corrupts one byte of one packet while the radio still acknowledges it, so the
    // write completes and only a verify can reveal what was stored.
    radio.addFault(Fault::corrupt(GetParam().packet, GetParam().offset));
    writeScanner();
    ASSERT_EQ(radio.completedWrites(), 1);
    ASSERT_TRUE(dialogs.messages.empty()) << "the radio acknowledged every packet";

    verifyScanner();

    EXPECT_EQ(result().title, "Verify Scanner");
    EXPECT_EQ(result().lines,
              (std::vector<std::string>{"The scanner holds a different configuration:", GetParam().difference,
                                        "Write Scanner sends the editor's configuration to the scanner."}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptedWriteTest,
    ::testing::Values(
        Corruption{"Squelch", 0, cell::SquelchSetting, "Squelch Setting: 7 in the editor, 6 in the scanner"},
        // Cell 517 holds the tone of channel 0005: code 01 (67.0) stored as 00.
        Corruption{"ToneOfAChannel", 8, 5, "Channel 0005: tone 67.0 in the editor, carrier in the scanner"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerifyScannerTest, ManyDifferencesShowTwentyAndACountOfTheRest) {
    readScanner();
    // The tones of channels 100 to 124, twenty-five in all, are changed in the radio only, so each
    // one is a difference.
    for (int channel = 100; channel < 125; ++channel)  // tones of channels not in the list
        radio.setBytes(sim::kConfigStart + cell::ToneMap + channel, {0x02});

    verifyScanner();

    const std::vector<std::string>& lines = result().lines;
    // One heading, twenty difference lines, one count line and the closing Write Scanner hint make
    // 23 lines.
    ASSERT_EQ(lines.size(), 1u + 20u + 1u + 1u);
    // rfind with position 0 tests for a prefix; the first difference listed is the lowest channel,
    // 0100.
    EXPECT_EQ(lines[1].rfind("Channel 0100: tone", 0), 0u) << lines[1];
    // Twenty-five differences less the twenty listed leaves 5.
    EXPECT_EQ(lines[21], "and 5 more differences");
}

// Describes one failing read: titles lists the titles of the boxes in the order shown, and a null
// caption means the case checks neither the captions nor the beeps.
struct FailedRead {
    const char* name;
    Fault fault;
    std::vector<std::string> titles;  // of the boxes shown
    const char* caption;              // the read's own, when it shows one
};

void PrintTo(const FailedRead& c, std::ostream* out) { *out << c.name; }

class FailedReadTest : public VerifyScannerTest, public ::testing::WithParamInterface<FailedRead> {};

TEST_P(FailedReadTest, ComparesNothing) {
    // There is no readScanner first, so the fault hits the verify's own read.
    radio.addFault(GetParam().fault);
    const std::vector<std::string> editor = editorState();

    verifyScanner();

    EXPECT_EQ(dialogs.titles(), GetParam().titles);
    for (const ShownMessage& shown : dialogs.messages)
        for (const std::string& line : shown.lines) EXPECT_EQ(line.find("holds"), std::string::npos) << line;
    if (GetParam().caption) {
        // The read's error caption must have shown at some point while the clock ran, together
        // with a single beep.
        EXPECT_NE(std::find(captions.begin(), captions.end(), GetParam().caption), captions.end());
        EXPECT_EQ(dialogs.beeps, 1);
    }
    EXPECT_EQ(editorState(), editor);
    EXPECT_TRUE(window->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedReadTest,
    ::testing::Values(
        FailedRead{"RadioFallsSilent", Fault::silentFrom(20), {"Verify Scanner"}, "Read Error!"},
        FailedRead{"ReadCommandRefused", Fault::reply(Command::Read, {0x15}), {"Verify Scanner"}, nullptr},
        FailedRead{"NoHandshake", Fault::silentAfter(Command::Handshake), {"Communication Error"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// What a write refuses to send, Verify refuses to compare, before a byte goes to the radio.
TEST_F(VerifyScannerTest, AConfigurationAWriteWouldRefuseIsNotCompared) {
    // Each case breaks the configuration in a way a write would refuse; reason is matched only as
    // a prefix of the box's first line.
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;  // the start of the box's first line
    } cases[] = {
        {"a squelch that is no number", [this] { retype("mebSquelchSetting", ""); },
         "The Squelch Setting must be a number."},
        {"a cell that is no byte",
         [this] {
             ScannerImage image = radioConfiguration();
             // A value that is not two hex digits is put in cell 6, saved, and opened through
             // File, so that the editor holds it.
             image[6] = "G1";
             writeFile(folder.file("damaged.qzt"), imageFileText(image));
             // The open dialog is answered in advance with the damaged file's path.
             dialogs.openAnswers = {folder.file("damaged.qzt").string()};
             chooseFromMenu("mnuFile", "Open File...");
         },
         "Cell 6 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Boxes and wire traffic from making the case are cleared, so only the verify's are
        // counted.
        dialogs.messages.clear();
        radio.clearWire();

        verifyScanner();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, "Error Message");
        EXPECT_EQ(dialogs.messages[0].lines.at(0).rfind(c.reason, 0), 0u) << dialogs.messages[0].lines.at(0);
        EXPECT_EQ(dialogs.messages[0].lines.back(), "Nothing was compared.");
        // The refusal comes before the handshake, so the wire stays empty.
        EXPECT_TRUE(radio.wire().empty()) << "the radio hears nothing";
    }
}

// A new radio, and one loaded from a default file, stores no band (FF).
TEST_F(VerifyScannerTest, ARadioThatStoresNoBandHoldsTheConfigurationReadFromIt) {
    ScannerImage stored = cellsOfFile(folder.file("default_9160UHF.qzt"));
    ASSERT_EQ(stored[cell::Band], "FF");
    radio.setBytes(sim::kConfigStart, radioMemoryOf(stored));
    // Range 1 is selected before the read; the assertion below shows that a radio storing no band
    // leaves that selection in place.
    choose("mnuFrequencyRange(1)");
    readScanner();
    ASSERT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(window->document().bandIndex(), 1);
    const std::string noBand =
        "The scanner stores no frequency band; Write Scanner would store the selected one, 440-470 MHz.";

    verifyScanner();
    // The no-band note follows the result line while the icon stays Information, so a missing band
    // alone is not a difference.
    EXPECT_EQ(result().lines, (std::vector<std::string>{"The scanner holds this configuration.", noBand}));
    EXPECT_EQ(result().icon, MessageIcon::Information);
    EXPECT_EQ(radio.configMemory()[cell::Band], 0xFF) << "the radio still stores no band";

    // The editor now holds squelch 3, against the 5 this default file stores.
    retype("mebSquelchSetting", "3");
    dialogs.messages.clear();
    verifyScanner();
    // With a real difference present, the no-band note sits between the differences and the
    // closing hint.
    EXPECT_EQ(result().lines, (std::vector<std::string>{"The scanner holds a different configuration:",
                                                        "Squelch Setting: 3 in the editor, 5 in the scanner", noBand,
                                                        "Write Scanner sends the editor's configuration to the scanner."}));
    EXPECT_EQ(result().icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace qzt::testing
