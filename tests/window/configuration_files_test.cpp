// New, Open and Save As through the main window's menus.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "../unit/support/file_size_limit.h"
#include "files/config_file.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Fixture whose helpers drive the main window through its menus with dialog answers queued in
// advance, and then inspect the document image, the shown controls and any message box.
class ConfigurationFilesTest : public WindowTest {
protected:
    // start() runs for each test, so every test begins with a fresh window whose working folder is
    // the work folder holding the default files.
    void SetUp() override { start(); }

    // What the editor shows, to tell whether a load reached it.
    std::vector<std::string> editorTexts() {
        std::vector<std::string> texts;
        // Five line edits, then the battery label, every channel-list item, the tone-list count
        // and item 5; two snapshots are equal only if a load or a refused action left all of these
        // alone.
        for (const char* name : {"mebScanHoldTime", "mebSquelchSetting", "mebDefaultChannel",
                                 "mebPriorityScanChannel", "mebFMChannels(0)"}) {
            texts.push_back(child<QLineEdit>(name)->text().toStdString());
        }
        texts.push_back(child<QLabel>("lblBatterySave")->text().toStdString());
        auto* list = child<QComboBox>("cmbChannelList");
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->itemText(i).toStdString());
        auto* tones = child<QComboBox>("cmbChannel");
        texts.push_back(std::to_string(tones->count()));
        // Item 5 is read only when it exists, so a list of five or fewer items is never indexed
        // past its end.
        if (tones->count() > 5) texts.push_back(tones->itemText(5).toStdString());
        return texts;
    }
    // Writes the image as the text of `lines` lines (201 unless given) into the work folder and
    // returns the full path, ready to pass as an open answer.
    std::string writeImage(const std::string& name, const ScannerImage& image, int lines = 201) {
        writeFile(folder.file(name), imageFileText(image, lines));
        return folder.file(name).string();
    }
    // The answer is queued before the menu item is chosen, so it is already waiting when the
    // command shows its dialog; an empty optional is the answer of a cancelled dialog.
    void open(const std::optional<std::string>& answer) {
        dialogs.openAnswers.push_back(answer);
        choose("mnuOpenFile");
    }
    void saveAs(const std::optional<std::string>& answer) {
        dialogs.saveAnswers.push_back(answer);
        choose("mnuSaveAs");
    }
    // Compares cells firstCell through lastCell inclusive; the assertion stops at the first
    // difference and reports the index of that cell.
    void expectCellsOf(const ScannerImage& expected, int firstCell, int lastCell) {
        for (int k = firstCell; k <= lastCell; ++k) {
            if (k == cell::RadioTypeCode) continue;  // rewritten by the model and band commands
            ASSERT_EQ(window->document().image()[k], expected[k]) << "cell " << k;
        }
    }
    // Requires exactly one message with this title and icon; its lines are joined with newlines,
    // and each mentioned piece must occur somewhere in that joined text.
    void expectOneMessage(const std::string& title, MessageIcon icon,
                          const std::vector<std::string>& mentioned) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, title);
        EXPECT_EQ(dialogs.messages[0].icon, icon);
        std::string text;
        for (const auto& line : dialogs.messages[0].lines) text += line + "\n";
        for (const auto& m : mentioned) EXPECT_NE(text.find(m), std::string::npos) << text;
    }
    // The exact warning for a file that fails the validity check: one fixed line and only an OK
    // button.
    void expectInvalidScannerFile() {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, "Error Message");
        EXPECT_EQ(dialogs.messages[0].lines, std::vector<std::string>{"Invalid Scanner File"});
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
    }
};

// Model item 2 with band item 0 gives radio type 4, and New then loads default_9160VHF.qzt for
// that type: every cell matches that file, no message appears and the typed "9" is gone.
TEST_F(ConfigurationFilesTest, NewLoadsTheDefaultFileOfTheRadioTypeAndDropsEdits) {
    choose("mnuModelConfig(2)");
    choose("mnuFrequencyRange(0)");
    ASSERT_EQ(window->document().radioType(), 4);
    child<QLineEdit>("mebScanHoldTime")->setText("9");
    choose("mnuFileNew");
    EXPECT_TRUE(dialogs.messages.empty());
    const ScannerImage file = cellsOfFile(folder.file("default_9160VHF.qzt"));
    expectCellsOf(file, 0, kLastCell);
    EXPECT_NE(child<QLineEdit>("mebScanHoldTime")->text(), "9");
}

TEST_F(ConfigurationFilesTest, NewWithAMissingDefaultFileSaysSoAndKeepsEverything) {
    std::filesystem::remove(folder.file("default_9140UHF.qzt"));
    const ScannerImage before = window->document().image();
    const auto shown = editorTexts();
    choose("mnuFileNew");
    expectOneMessage("Error Message", MessageIcon::Error, {"default_9140UHF.qzt"});
    expectCellsOf(before, 0, kLastCell);
    EXPECT_EQ(editorTexts(), shown);
    EXPECT_TRUE(window->isVisible());
}

// Even a cancelled Open records how its dialog was set up; the initial directory is the window's
// working directory, which is the work folder.
TEST_F(ConfigurationFilesTest, TheOpenDialogIsSetUpForScannerFiles) {
    open(std::nullopt);
    ASSERT_EQ(dialogs.openSetups.size(), 1u);
    const FileDialogSetup& setup = dialogs.openSetups[0];
    EXPECT_EQ(setup.title, "Open Scanner Data File...");
    EXPECT_EQ(setup.initialDirectory, window->workingDirectory());
    EXPECT_EQ(setup.defaultExtension, "qzt");
    EXPECT_EQ(setup.fileName, "*.qzt");
    EXPECT_EQ(setup.filter, "*.qzt");
    EXPECT_EQ(std::filesystem::path(window->workingDirectory()), folder.path());
}

// A cancelled dialog and one that returns the untouched "*.qzt" pattern both count as cancelling:
// no message, and the image, line buffer and controls are unchanged, so the typed "9" is never
// encoded.
TEST_F(ConfigurationFilesTest, CancellingOpenChangesNothing) {
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>("*.qzt")}) {
        child<QLineEdit>("mebScanHoldTime")->setText("9");
        const ScannerImage before = window->document().image();
        const LineBuffer lines = window->lineBuffer();
        const auto shown = editorTexts();
        open(answer);
        EXPECT_TRUE(dialogs.messages.empty());
        expectCellsOf(before, 0, kLastCell);
        EXPECT_EQ(window->lineBuffer().lines, lines.lines);
        EXPECT_EQ(editorTexts(), shown);
    }
}

// The band cell "05" in the file must check band item 5, and the file's model must check model
// item 2 and set radio type 4, so the menus follow what was loaded.
TEST_F(ConfigurationFilesTest, OpenLoadsAFileAndSelectsItsModelAndBand) {
    ScannerImage image = fixtureImage(4);
    image[cell::Band] = "05";
    image[cell::ScanHoldTime] = "18";
    image[cell::PriorityChannel] = "01";
    image[cell::PriorityChannel + 1] = "23";
    open(writeImage("mine.qzt", image));
    EXPECT_TRUE(dialogs.messages.empty());
    // 16 * 201 - 1 = 3215 is the last cell of the 201 lines written.
    expectCellsOf(image, 0, 16 * 201 - 1);
    EXPECT_TRUE(action("mnuModelConfig(2)")->isChecked());
    EXPECT_TRUE(action("mnuFrequencyRange(5)")->isChecked());
    EXPECT_EQ(window->document().radioType(), 4);
    EXPECT_EQ(child<QLineEdit>("mebScanHoldTime")->text(), "1.5") << "shown whole";
    // The two priority cells "01" and "23" are joined into the four-digit field text "0123".
    EXPECT_EQ(child<QLineEdit>("mebPriorityScanChannel")->text(), "0123");
    EXPECT_EQ(child<QLineEdit>("mebFMChannels(0)")->text(), "88.5");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(5), "0005    67.0");
    EXPECT_EQ(child<QComboBox>("cmbChannelList")->count(), 3);
}

// Every line gets a wrong eight-character prefix and an invented checksum, and a full record
// follows an empty line; the load still gives exactly the image's cells, so only the 32 cell
// characters of the lines before the empty line are used.
TEST_F(ConfigurationFilesTest, OnlyTheCellCharactersOfALineCount) {
    const ScannerImage image = fixtureImage(3);
    std::string text;
    for (int line = 0; line < 201; ++line) {
        text += "S2140000";  // wrong type, count and address
        for (int j = 0; j < 16; ++j) text += image[16 * line + j];
        text += "7F\r\n";  // a real-looking checksum
    }
    text += "\r\nS113C200FF00000000000000000000000000000000AA\r\n";  // after the end
    writeFile(folder.file("odd.qzt"), text);
    open(folder.file("odd.qzt").string());
    EXPECT_TRUE(dialogs.messages.empty());
    expectCellsOf(image, 0, 16 * 201 - 1);
}

TEST_F(ConfigurationFilesTest, AFileWhoseAddressesShowALineMissingIsRefusedNamingTheLine) {
    ScannerImage image = fixtureImage(3);
    image[cell::ScanHoldTime] = "90";
    std::string text = imageFileText(image, 201);
    // Each line takes 44 characters, so offset 99 * 44 = 4356 is the start of the 100th line;
    // after the erase, the file's 100th line holds the data of the original 101st.
    text.erase(99 * 44, 44);  // line 100 of 42 characters and CR LF
    writeFile(folder.file("gap.qzt"), text);
    const ScannerImage before = window->document().image();
    const auto shown = editorTexts();
    open(folder.file("gap.qzt").string());
    expectOneMessage("Error Message", MessageIcon::Error,
                     {"gap.qzt cannot be opened", "Line 100 of", "carries the address C840 where the address C830 belongs"});
    expectCellsOf(before, 0, kLastCell);
    EXPECT_EQ(editorTexts(), shown);
}

// With cell 0 written as "a5", the load unpacks the cells into the document but fails the validity
// check; the editor is not refreshed, so it still shows the earlier configuration.
TEST_F(ConfigurationFilesTest, AFileWithoutTheValidityMarkIsRefused) {
    ScannerImage image = fixtureImage(2);
    image[0] = "a5";
    image[cell::ScanHoldTime] = "90";
    const auto shown = editorTexts();
    open(writeImage("lower.qzt", image));
    expectInvalidScannerFile();
    EXPECT_EQ(editorTexts(), shown) << "the editor keeps showing what it showed";
    EXPECT_EQ(window->document().image()[0], "a5") << "the unpacked cells stay";
    EXPECT_EQ(window->document().image()[cell::ScanHoldTime], "90");

    // Save As then refuses before anything is encoded or asked.
    dialogs.messages.clear();
    // The typed "3" must not reach the image: Save As gives the same warning before it encodes,
    // before the save dialog is set up and before any file is written, so scan hold stays "90".
    child<QLineEdit>("mebScanHoldTime")->setText("3");
    saveAs(folder.file("never.qzt").string());
    expectInvalidScannerFile();
    EXPECT_TRUE(dialogs.saveSetups.empty());
    EXPECT_EQ(window->document().image()[cell::ScanHoldTime], "90");
    EXPECT_FALSE(std::filesystem::exists(folder.file("never.qzt")));
}

// An empty file changes no cell, yet the editor is refreshed from the image, so the typed "9"
// gives way to the earlier scan-hold text.
TEST_F(ConfigurationFilesTest, AnEmptyFileReloadsTheUnchangedImage) {
    const ScannerImage before = window->document().image();
    const std::string scanHold = child<QLineEdit>("mebScanHoldTime")->text().toStdString();
    child<QLineEdit>("mebScanHoldTime")->setText("9");
    writeFile(folder.file("empty.qzt"), "");
    open(folder.file("empty.qzt").string());
    EXPECT_TRUE(dialogs.messages.empty());
    expectCellsOf(before, 0, kLastCell);
    EXPECT_EQ(child<QLineEdit>("mebScanHoldTime")->text().toStdString(), scanHold);
}

// A 10-line file fills cells 0 through 159 (10 * 16 - 1) with its own values, including the
// changed cell 20, while cells 160 onward keep what the image already held.
TEST_F(ConfigurationFilesTest, AShorterFileOverwritesOnlyItsOwnCells) {
    const ScannerImage before = window->document().image();
    ScannerImage image = fixtureImage(1);
    image[20] = "07";
    open(writeImage("short.qzt", image, 10));
    EXPECT_TRUE(dialogs.messages.empty());
    expectCellsOf(image, 0, 159);
    expectCellsOf(before, 160, kLastCell);
}

// One row of the table below; `fails` says whether opening the file built from that row must be
// refused.
struct OpenFailure {
    const char* what;
    int lines;        // lines of the fixture image before an empty line
    int extraLines;   // the empty line and the lines after it
    bool fails;
};

// Line counts include the empty line: 201 + 799 = 1000 lines are accepted and one more is refused;
// 218 full lines fit the image while 219 overrun it.
TEST_F(ConfigurationFilesTest, OpenFailuresAreReportedAndChangeNothing) {
    const OpenFailure cases[] = {
        {"1000 lines are read", 201, 799, false},
        {"1001 lines are too many", 201, 800, true},
        {"218 lines fit the image", 218, 0, false},
        {"219 lines overrun the image", 219, 0, true},
    };
    ScannerImage image = fixtureImage(3);
    // Cells beyond the 201 fixture lines are set to "00" to match the zero lines appended below,
    // so a successful load can be compared cell by cell.
    for (int k = 16 * 201; k < kImageCells; ++k) image[k] = "00";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture text covers at most 201 lines; the longer cases get their remaining lines
        // from the loop below.
        std::string text = imageFileText(image, std::min(c.lines, 201));
        for (int line = 201; line < c.lines; ++line)
            text += "S113" + hexWord(kConfigBaseAddress + 16 * line) + std::string(32, '0') + "AA\r\n";
        if (c.extraLines > 0) {
            // One empty line and then extraLines - 1 junk lines, for a total of 201 + extraLines
            // lines.
            text += "\r\n";
            for (int i = 1; i < c.extraLines; ++i) text += "junk\r\n";
        }
        writeFile(folder.file("case.qzt"), text);
        // New is called directly to reset the image between cases; the typed "9" then shows
        // whether a refused open reloaded the editor.
        window->mnuFileNew_Click();
        child<QLineEdit>("mebScanHoldTime")->setText("9");
        const ScannerImage before = window->document().image();
        const auto shown = editorTexts();
        dialogs.messages.clear();

        open(folder.file("case.qzt").string());
        if (c.fails) {
            expectOneMessage("Error Message", MessageIcon::Error, {"case.qzt"});
            expectCellsOf(before, 0, kLastCell);
            EXPECT_EQ(editorTexts(), shown);
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
            // 16 * c.lines - 1 is the last cell read: 3215 for 201 lines and 3487 for 218.
            expectCellsOf(image, 0, 16 * c.lines - 1);
        }
    }
}

// The message must carry the file name together with the system's reason for the missing file.
TEST_F(ConfigurationFilesTest, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    const ScannerImage before = window->document().image();
    open(folder.file("nowhere.qzt").string());
    expectOneMessage("Error Message", MessageIcon::Error, {"nowhere.qzt", "No such file"});
    expectCellsOf(before, 0, kLastCell);
}

// A named pipe and a link to /dev/zero would block a read or never end it; each must be refused at
// once with a message naming the file and its kind.
TEST_F(ConfigurationFilesTest, WhatIsNoRegularFileIsRefusedAtOnceAndNamed) {
    // The assertion stops the test if the FIFO cannot be created, because the first case depends
    // on it.
    ASSERT_EQ(::mkfifo(folder.file("pipe.qzt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("zero.qzt"));
    const std::pair<const char*, const char*> cases[] = {
        {"pipe.qzt", "named pipe (FIFO)"},
        {"zero.qzt", "character device"},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const ScannerImage before = window->document().image();
        dialogs.messages.clear();
        ::alarm(20);  // a reader that blocks or reads for ever ends the test here
        open(folder.file(name).string());
        ::alarm(0);
        expectOneMessage("Error Message", MessageIcon::Error, {name, kind});
        expectCellsOf(before, 0, kLastCell);
    }
}

// Every CR LF becomes a lone CR; the changed cells 40 and 3200, on the third line and on line
// index 200, show that both early and late lines are still read.
TEST_F(ConfigurationFilesTest, AFileWithCrAloneAsLineEndLoadsWhole) {
    ScannerImage image = fixtureImage(3);
    image[40] = "7E";
    image[3200] = "3C";
    std::string text = imageFileText(image);
    // After the LF at at + 1 is erased, position at holds a CR followed by the next line's text,
    // so the next search moves on to the following pair.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at + 1, 1);
    writeFile(folder.file("cr.qzt"), text);
    open(folder.file("cr.qzt").string());
    EXPECT_TRUE(dialogs.messages.empty());
    expectCellsOf(image, 0, 16 * 201 - 1);
}

// Save As sets up its dialog the same way Open does, apart from the title.
TEST_F(ConfigurationFilesTest, TheSaveDialogIsSetUpForScannerFiles) {
    saveAs(std::nullopt);
    ASSERT_EQ(dialogs.saveSetups.size(), 1u);
    const FileDialogSetup& setup = dialogs.saveSetups[0];
    EXPECT_EQ(setup.title, "Save Scanner Data File As...");
    EXPECT_EQ(setup.initialDirectory, window->workingDirectory());
    EXPECT_EQ(setup.defaultExtension, "qzt");
    EXPECT_EQ(setup.fileName, "*.qzt");
    EXPECT_EQ(setup.filter, "*.qzt");
}

// Encoding runs before the dialog, so the scan hold "9" reaches the image as "90" and the emptied
// default-channel field is refilled with "0000"; the cancel writes no file, which the
// before-and-after directory listings confirm.
TEST_F(ConfigurationFilesTest, SaveAsEncodesBeforeTheDialogSoACancelKeepsTheEncoding) {
    auto listing = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.insert(entry.path().filename().string());
        return names;
    };
    const auto filesBefore = listing();
    child<QLineEdit>("mebScanHoldTime")->setText("9");
    child<QLineEdit>("mebDefaultChannel")->clear();
    saveAs(std::nullopt);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window->document().image()[cell::ScanHoldTime], "90");
    EXPECT_EQ(child<QLineEdit>("mebDefaultChannel")->text(), "0000");
    EXPECT_EQ(listing(), filesBefore) << "nothing is written";
}

TEST_F(ConfigurationFilesTest, ASavedFileOpensToTheSameConfiguration) {
    choose("mnuModelConfig(2)");
    choose("mnuFrequencyRange(3)");
    child<QLineEdit>("mebScanHoldTime")->setText("7");
    child<QLineEdit>("mebSquelchSetting")->setText("3");
    child<QLineEdit>("mebPriorityScanChannel")->setText("0042");
    child<QLineEdit>("mebFMChannels(2)")->setText("107.9");
    window->document().addChannel("2399");
    pick(child<QComboBox>("cmbChannel"), 2399);
    pick(child<QComboBox>("cmbCTCSS"), 121);

    saveAs(folder.file("saved").string());  // the extension is added
    EXPECT_TRUE(dialogs.messages.empty());
    const auto file = folder.file("saved.qzt");
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string text = readFile(file);
    // 201 * 44 = 8844 bytes in total.
    EXPECT_EQ(text.size(), 201u * 44u) << "201 lines of 42 characters and CR LF";
    EXPECT_EQ(text.substr(0, 8), "S113C200");
    // The last line, index 200, starts at 200 * 44 = 8800 and carries C200 + 16 * 200 = C200 +
    // 0xC80 = CE80.
    EXPECT_EQ(text.substr(200 * 44, 8), "S113CE80");
    // Characters 40 to 43 of the first line are the fixed "AA" followed by the CR LF.
    EXPECT_EQ(text.substr(40, 4), "AA\r\n");

    const ScannerImage saved = window->document().image();
    const auto shown = editorTexts();
    // New first changes what the editor shows, and this is asserted, so matching texts after the
    // open prove the saved file was read back.
    window->mnuFileNew_Click();
    ASSERT_NE(editorTexts(), shown);
    open(file.string());
    EXPECT_TRUE(dialogs.messages.empty());
    expectCellsOf(saved, 0, 16 * 201 - 1);
    EXPECT_EQ(editorTexts(), shown);
    // Model item 2 with band item 3 gives radio type 3 once the file is reopened.
    EXPECT_EQ(window->document().radioType(), 3);
    // Tone item 121 is stored as hex "79" (121 = 0x79) in the tone cell of channel 2399.
    EXPECT_EQ(window->document().image()[cell::ToneMap + 2399], "79");
}

// For an empty squelch and a non-numeric one, Save As stops with one message mentioning Squelch,
// before the dialog and without writing a file; scan hold, which comes before squelch, already
// reads "20", while every cell from SquelchSetting on is as before.
TEST_F(ConfigurationFilesTest, ASquelchThatIsNoNumberStopsSaveAsWithAMessage) {
    for (const char* squelch : {"", "x"}) {
        SCOPED_TRACE(squelch);
        dialogs.messages.clear();
        child<QLineEdit>("mebSquelchSetting")->setText(squelch);
        child<QLineEdit>("mebScanHoldTime")->setText("2");
        const ScannerImage before = window->document().image();
        saveAs(folder.file("squelch.qzt").string());
        expectOneMessage("Error Message", MessageIcon::Error, {"Squelch"});
        EXPECT_TRUE(dialogs.saveSetups.empty());
        EXPECT_FALSE(std::filesystem::exists(folder.file("squelch.qzt")));
        EXPECT_EQ(window->document().image()[cell::ScanHoldTime], "20");
        expectCellsOf(before, cell::SquelchSetting, kLastCell);
    }
}

// The relative link target "radios/shop.qzt" resolves from the link's own folder; after the save,
// shop.qzt is still a link and the file it points to holds the new S113C200 content.
TEST_F(ConfigurationFilesTest, SavingOverALinkWritesTheFileItPointsToAndKeepsTheLink) {
    std::filesystem::create_directory(folder.file("radios"));
    writeFile(folder.file("radios/shop.qzt"), "old\r\n");
    std::filesystem::create_symlink("radios/shop.qzt", folder.file("shop.qzt"));
    saveAs(folder.file("shop.qzt").string());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("shop.qzt")));
    EXPECT_EQ(readFile(folder.file("radios/shop.qzt")).substr(0, 8), "S113C200");
}

// FileSizeLimit(16) limits writes to 16 bytes while it is in scope, far below 8844; the message
// names the file and the reason, and kept.qzt still holds its old five bytes.
TEST_F(ConfigurationFilesTest, AFailedSaveKeepsTheFileItWouldReplaceAndSaysWhy) {
    writeFile(folder.file("kept.qzt"), "old\r\n");
    {
        const fixtures::FileSizeLimit fullDisk(16);
        saveAs(folder.file("kept.qzt").string());
    }
    expectOneMessage("Error Message", MessageIcon::Error, {"kept.qzt", "File too large"});
    EXPECT_EQ(readFile(folder.file("kept.qzt")), "old\r\n");
}

// The folder in the path does not exist, so the write fails with the system's reason and nothing
// is created at the target.
TEST_F(ConfigurationFilesTest, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    const auto target = folder.file("no-such-folder") / "x.qzt";
    saveAs(target.string());
    expectOneMessage("Error Message", MessageIcon::Error, {"x.qzt", "No such file"});
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace qzt::testing
