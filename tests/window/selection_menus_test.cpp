// The Serial Port, Model and Frequency Band menus: marks, RadioType, cell 4,
// the FM options and Config.ini.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "../unit/support/file_size_limit.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

class SelectionMenusTest : public WindowTest {
protected:
    void SetUp() override { start(); }

    // 'M' model, 'B' band; an index outside the menu calls the command itself.
    void run(char menu, int index) {
        if (menu == 'M') {
            if (index == 1 || index == 2)
                choose(indexedName("mnuModelConfig", index));
            else
                window->mnuModelConfig_Click(index);
        } else {
            if (index >= 0 && index <= 5)
                choose(indexedName("mnuFrequencyRange", index));
            else
                window->mnuFrequencyRange_Click(index);
        }
    }
};

// One sequence of commands and its expected end state: -1 in modelMark or bandMark means no entry
// is checked, cell4 is the image's radio type cell and bandIndex may lie outside the menu.
struct CommandCase {
    const char* what;
    std::vector<std::pair<char, int>> steps;
    int modelMark;
    int bandMark;
    int radioType;
    const char* cell4;
    int bandBase;
    int bandIndex;
};

// For example "Mini Scanner with no band marked": B2 sets base 420, B9 unmarks every band but
// keeps base 420 with index 9, and M1 then gives radio type 1 and cell "01".
TEST_F(SelectionMenusTest, ModelAndBandCommandsDeriveTheRadioType) {
    // After start-up the shipped UHF Mini Scanner file has selected 440-470 mHz.
    const CommandCase cases[] = {
        {"FM Scanner while 450-480 mHz is marked", {{'B', 3}, {'M', 2}}, 2, 3, 3, "03", 450, 3},
        {"Mini Scanner while 210-240 mHz is marked", {{'B', 5}, {'M', 1}}, 1, 5, 2, "02", 210, 5},
        {"140-170 mHz with no model marked", {{'M', 0}, {'B', 0}}, -1, 0, 4, "04", 140, 0},
        {"210-240 mHz with no model marked", {{'M', 0}, {'B', 5}}, -1, 5, 4, "04", 210, 5},
        {"Mini Scanner with no band marked", {{'B', 2}, {'B', 9}, {'M', 1}}, 1, -1, 1, "01", 420, 9},
        {"FM Scanner with no band marked", {{'B', 0}, {'B', 9}, {'M', 2}}, 2, -1, 3, "03", 140, 9},
        {"a UHF band with the Mini Scanner", {{'M', 1}, {'B', 4}}, 1, 4, 1, "01", 480, 4},
        {"a VHF band with the FM Scanner", {{'M', 2}, {'B', 0}}, 2, 0, 4, "04", 140, 0},
        {"the marked entries again", {{'M', 2}, {'B', 0}, {'M', 2}, {'B', 0}}, 2, 0, 4, "04", 140, 0},
        {"a model outside the menu", {{'M', 2}, {'B', 0}, {'M', 7}}, -1, 0, 4, "04", 140, 0},
        {"a band outside the menu", {{'M', 1}, {'B', 2}, {'B', -1}}, 1, -1, 1, "01", 420, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [menu, index] : c.steps) {
            // Config.ini is removed before every step, so its presence afterwards proves that this
            // step saved it.
            std::filesystem::remove(folder.file("Config.ini"));
            run(menu, index);
            EXPECT_TRUE(std::filesystem::exists(folder.file("Config.ini"))) << "every command saves";
        }
        EXPECT_EQ(checkedIndex("mnuModelConfig", 1, 2), c.modelMark);
        EXPECT_EQ(checkedIndex("mnuFrequencyRange", 0, 5), c.bandMark);
        EXPECT_EQ(window->document().radioType(), c.radioType);
        EXPECT_EQ(window->document().image()[cell::RadioTypeCode], c.cell4);
        EXPECT_EQ(window->document().bandBase(), c.bandBase);
        EXPECT_EQ(window->document().bandIndex(), c.bandIndex);
        // A non-negative band index gets a leading blank and a negative one its minus sign
        // instead: 5 gives " 5 ", -1 gives "-1 ". The port line stays 1 throughout.
        const std::string band = c.bandIndex < 0 ? std::to_string(c.bandIndex) + " "
                                                 : " " + std::to_string(c.bandIndex) + " ";
        EXPECT_EQ(settingsFileText(), " 1 \r\n " + std::to_string(c.radioType) + " \r\n" + band + "\r\n");
    }
    // No case, including the out-of-menu ones, may show a box.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SelectionMenusTest, TheFmScannerEnablesThePresetsAndTheBacklight) {
    // Band 3 is chosen before the FM Scanner, the same order as the first table case.
    run('B', 3);
    run('M', 2);
    EXPECT_TRUE(child<QGroupBox>("frmFMPresetChannels")->isEnabled());
    for (int i = 0; i < kFmPresets; ++i) {
        EXPECT_TRUE(child<QLineEdit>(indexedName("mebFMChannels", i))->isEnabled());
        EXPECT_TRUE(child<QLabel>(indexedName("lblChannelNumber", i))->isEnabled());
    }
    EXPECT_TRUE(child<QLabel>("lblBacklight")->isEnabled());
    EXPECT_TRUE(child<QLabel>("Label11")->isEnabled());
}

TEST_F(SelectionMenusTest, TheMiniScannerEmptiesAndDisablesThePresetsButKeepsTheBacklightCaption) {
    run('M', 2);
    // Presets are filled and the backlight label clicked so its caption changes; both caption and
    // image are kept for comparison after the switch.
    for (int i = 0; i < kFmPresets; ++i)
        child<QLineEdit>(indexedName("mebFMChannels", i))->setText("99.9");
    auto* backlight = child<QLabel>("lblBacklight");
    click(backlight);
    const QString caption = backlight->text();
    const ScannerImage before = window->document().image();

    // Band 5 first, then the Mini Scanner, as in the second table case.
    run('B', 5);
    run('M', 1);
    EXPECT_FALSE(child<QGroupBox>("frmFMPresetChannels")->isEnabled());
    for (int i = 0; i < kFmPresets; ++i) {
        auto* preset = child<QLineEdit>(indexedName("mebFMChannels", i));
        EXPECT_TRUE(preset->text().isEmpty());
        EXPECT_FALSE(preset->isEnabled());
        EXPECT_FALSE(child<QLabel>(indexedName("lblChannelNumber", i))->isEnabled());
    }
    EXPECT_FALSE(backlight->isEnabled());
    EXPECT_FALSE(child<QLabel>("Label11")->isEnabled());
    // Disabling keeps the caption the click gave it.
    EXPECT_EQ(backlight->text(), caption);
    // Only cell 4 of the image changes; emptied presets wait for the next encoding.
    for (int k = 0; k < kImageCells; ++k) {
        if (k == cell::RadioTypeCode) continue;
        // ASSERT stops at the first differing cell and names it.
        ASSERT_EQ(window->document().image()[k], before[k]) << "cell " << k;
    }
    // Disabled controls take no clicks.
    click(backlight);
    EXPECT_EQ(backlight->text(), caption);
}

TEST_F(SelectionMenusTest, ASerialPortThatOpensIsTestedClosedAndSaved) {
    choose("mnuSerialConfig(2)");
    EXPECT_TRUE(dialogs.messages.empty());
    // Port 2 is opened once, closed again after one 100 ms sleep, and saved as the first line of
    // Config.ini.
    EXPECT_EQ(checkedIndex("mnuSerialConfig", 1, 6), 2);
    EXPECT_EQ(window->portNumber(), 2);
    EXPECT_EQ(port.portNumber(), 2);
    EXPECT_EQ(port.opens, 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(clock.sleeps, std::vector<int>{100});
    EXPECT_EQ(settingsFileText().substr(0, 5), " 2 \r\n");

    // The marked entry again tests the port again.
    choose("mnuSerialConfig(2)");
    EXPECT_EQ(port.opens, 2);
    EXPECT_EQ(checkedIndex("mnuSerialConfig", 1, 6), 2);
}

TEST_F(SelectionMenusTest, ASerialPortThatDoesNotOpenIsReportedAndNotSaved) {
    port.missing = {4};
    choose("mnuSerialConfig(4)");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ShownMessage& shown = dialogs.messages[0];
    EXPECT_EQ(shown.title, "Communications Error");
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    ASSERT_GE(shown.lines.size(), 2u);
    EXPECT_EQ(shown.lines[0], "Invalid USB Port or Nothing Connected.");
    EXPECT_EQ(shown.lines[1], "Please Select a Different USB Port or Connect USB Cable");
    // The device the port stands for is named too.
    ASSERT_EQ(shown.lines.size(), 3u);
    // Port 4 is expected to name /dev/ttyUSB3 in the third line.
    EXPECT_NE(shown.lines[2].find("/dev/ttyUSB3"), std::string::npos);

    // The failed port stays marked and set, but nothing sleeps and Config.ini keeps port 1.
    EXPECT_EQ(checkedIndex("mnuSerialConfig", 1, 6), 4);
    EXPECT_EQ(window->portNumber(), 4);
    EXPECT_EQ(port.portNumber(), 4);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(settingsFileText().substr(0, 5), " 1 \r\n") << "the next start goes back to port 1";
}

TEST_F(SelectionMenusTest, EachPortEntryTellsTheDeviceItStandsFor) {
    // A COM3 link in the work folder points at /dev/null; aboutToShow is emitted by hand so the
    // entries refresh their tooltips as when the menu opens.
    std::filesystem::create_symlink("/dev/null", folder.file("COM3"));
    emit action("mnuSerialPort")->menu()->aboutToShow();
    const QString entry = action("mnuSerialConfig(3)")->toolTip();
    EXPECT_TRUE(entry.startsWith("COM3 stands for ")) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QString::fromStdString(folder.file("COM3").string()))) << entry.toStdString();
    // Entry 3 has a device behind it, so its tooltip must not call it missing; entry 6 is
    // described as well.
    EXPECT_FALSE(entry.contains("not present"));
    EXPECT_EQ(action("mnuSerialConfig(3)")->text(), "Select COM3");
    EXPECT_TRUE(action("mnuSerialConfig(6)")->toolTip().startsWith("COM6 stands for "));
}

TEST_F(SelectionMenusTest, AnOpenPortIsClosedBeforeTheNumberChanges) {
    port.open();
    choose("mnuSerialConfig(3)");
    // Two closes are expected: the already open port, then the one opened to test port 3.
    EXPECT_EQ(port.closes, 2);  // the open one, then the tested one
    EXPECT_EQ(port.numbersSet.back(), 3);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(SelectionMenusTest, ASettingsFileThatCannotBeWrittenEndsOnlyTheCommand) {
    const fixtures::FileSizeLimit fullDisk(4);  // every write fails as on a full disk, for root as well
    const struct {
        const char* entry;
    } entries[] = {{"mnuModelConfig(2)"}, {"mnuFrequencyRange(0)"}, {"mnuSerialConfig(5)"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        dialogs.messages.clear();
        choose(e.entry);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, "Error Message");
        // The error box must name Config.ini in its first line.
        EXPECT_NE(dialogs.messages[0].lines[0].find("Config.ini"), std::string::npos);
        EXPECT_TRUE(action(e.entry)->isChecked()) << "the selection is in effect";
        EXPECT_TRUE(window->isVisible());
    }
    // Model 2 with band 0 gives radio type 4, yet the file still holds the fixture's values: none
    // of the three saves landed.
    EXPECT_EQ(window->document().radioType(), 4);
    EXPECT_EQ(settingsFileText(), " 1 \r\n 1 \r\n 1 \r\n");
}

}  // namespace
}  // namespace qzt::testing
