// The Edit menu's undo and redo over both kinds of step: an edit in the
// window, named after what it changed, and a command that replaces the whole
// state, which an undo puts back cell for cell with the menu marks.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/channel_table/channel_table_window.h"
#include "files/backups.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Fixture for the Edit menu tests; each test drives one window through keys sent to whatever
// widget has focus, so the focus() call before a key decides whether a text field or the window
// gets it.
class UndoStepsTest : public WindowTest {
protected:
    // Every test begins with the window from the fixture's start(); the exit test calls start() a
    // second time to see what the next start offers.
    void SetUp() override { start(); }

    // Keys go to the focused widget, so the same Ctrl+Z reaches a line edit or the window
    // depending on the earlier focus() call; processEvents lets the shortcut run before the next
    // check.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        QApplication::processEvents();
    }
    // Types into the editable combo's line edit, then presses Add; this makes the "Add Channel
    // 0042" undo step the tests look for.
    void addChannel(const QString& number) {
        auto* list = child<QComboBox>("cmbChannelList");
        focus(list);
        type(list->lineEdit(), number);
        click(child<QPushButton>("cmdAddChannel"));
    }
    // Returns the combo's items in order, so tests comparing whole lists also catch a changed
    // order or a duplicate.
    QStringList listed() const {
        QStringList texts;
        auto* list = child<QComboBox>("cmbChannelList");
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    // Queues the path before choosing Save As so the dialog has its answer, then returns the
    // written text, so two saves can be compared byte for byte.
    std::string saveAs(const std::string& name) {
        dialogs.saveAnswers.push_back(folder.file(name).string());
        choose("mnuSaveAs");
        return readFile(folder.file(name));
    }
};

TEST_F(UndoStepsTest, EditsAreNamedStepsThatTheKeysTakeBackAndRedo) {
    const QStringList before = listed();
    addChannel("0042");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Add Channel 0042");

    auto* hold = child<QLineEdit>("mebScanHoldTime");
    const QString held = hold->text();
    focus(hold);
    QTest::keyClick(hold, Qt::Key_End);
    QTest::keyClick(hold, Qt::Key_Backspace);
    type(hold, "7");
    // Deleting and typing several keys in one field still makes a single step, named after the
    // field rather than the value.
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Scan Hold Time") << "typing into one field is one step";

    // Away from any text field, Ctrl+Z is the window's.
    focus(child<QComboBox>("cmbChannel"));
    // The first undo takes back the newest step, the scan hold time, in both the field and the
    // document, and the menu texts shift by one step.
    key(Qt::Key_Z);
    EXPECT_EQ(hold->text(), held);
    EXPECT_EQ(window->document().configuration().scanHoldTime, held.toStdString());
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Add Channel 0042");
    EXPECT_EQ(action("mnuRedo")->text(), "Redo Scan Hold Time");
    key(Qt::Key_Z);
    EXPECT_EQ(listed(), before);
    // Ctrl+Y and Ctrl+Shift+Z both redo; after both redos the queue is used up, so Redo is
    // disabled.
    key(Qt::Key_Y);
    EXPECT_EQ(listed(), QStringList(before) << "0042");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(hold->text(), "7");
    EXPECT_FALSE(action("mnuRedo")->isEnabled());
}

// With a line edit focused, Ctrl+Z runs that field's own undo; the channel added earlier stays,
// proving the window's undo did not run.
TEST_F(UndoStepsTest, InATextFieldCtrlZIsTheFieldsOwn) {
    addChannel("0042");
    auto* squelch = child<QLineEdit>("mebSquelchSetting");
    focus(squelch);
    QTest::keyClick(squelch, Qt::Key_End);
    QTest::keyClick(squelch, Qt::Key_Backspace);
    type(squelch, "4");
    key(Qt::Key_Z);
    EXPECT_NE(squelch->text(), "4") << "the field took its own typing back";
    EXPECT_TRUE(listed().contains("0042")) << "the window's undo did not run";
}

TEST_F(UndoStepsTest, UndoPutsBackTheWholeStateCellsAndMenuMarksIncluded) {
    // The image is built with radio type 4, and cell 3000 gets a value no field shows, so only a
    // cell-for-cell restore brings it back.
    ScannerImage image = fixtureImage(4);
    image[3000] = "5A";  // a cell no field owns
    writeFile(folder.file("a.qzt"), imageFileText(image));
    dialogs.openAnswers.push_back(folder.file("a.qzt").string());
    choose("mnuOpenFile");
    // This first save is the reference that the later save must equal exactly.
    const std::string saved = saveAs("a-saved.qzt");
    ASSERT_FALSE(saved.empty());

    // Two steps follow, the model change and New, and they are undone newest first by their menu
    // texts.
    choose("mnuModelConfig(1)");  // Mini Scanner: empties the FM presets
    EXPECT_EQ(child<QLineEdit>("mebFMChannels(0)")->text(), "");
    choose("mnuFileNew");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo New");
    EXPECT_NE(window->document().image()[3000], "5A");

    chooseFromMenu("mnuEdit", "Undo New");
    chooseFromMenu("mnuEdit", "Undo Model");
    EXPECT_TRUE(action("mnuModelConfig(2)")->isChecked());
    EXPECT_FALSE(action("mnuModelConfig(1)")->isChecked());
    EXPECT_EQ(window->document().radioType(), 4);
    EXPECT_EQ(child<QLineEdit>("mebFMChannels(0)")->text(), "88.5");
    // An equal file shows every cell came back, including cell 3000, which no field would restore.
    EXPECT_EQ(saveAs("b.qzt"), saved) << "byte for byte the file the editor held";

    chooseFromMenu("mnuEdit", "Redo Model");
    EXPECT_TRUE(action("mnuModelConfig(1)")->isChecked());
    EXPECT_EQ(child<QLineEdit>("mebFMChannels(0)")->text(), "");
}

TEST_F(UndoStepsTest, UndoOfABandRunsTheBandCommandSettingsFileIncluded) {
    const std::string settings = settingsFileText();
    const ScannerImage image = window->document().image();
    // The other band is 1 when band 0 is marked and 0 otherwise, so the choice always changes the
    // mark.
    const int marked = window->document().bandMark();
    ASSERT_GE(marked, 0);
    const int other = marked == 0 ? 1 : 0;  // across band groups: cell 4 changes too
    choose(QStringLiteral("mnuFrequencyRange(%1)").arg(other));
    // The band command also rewrites the settings file, so undo must put that file back as well as
    // the cells.
    ASSERT_NE(settingsFileText(), settings);
    ASSERT_NE(window->document().image()[cell::RadioTypeCode], image[cell::RadioTypeCode]);

    chooseFromMenu("mnuEdit", "Undo Frequency Band");
    EXPECT_EQ(settingsFileText(), settings);
    EXPECT_EQ(window->document().image().cells, image.cells);
    EXPECT_TRUE(action(QStringLiteral("mnuFrequencyRange(%1)").arg(marked))->isChecked());
    EXPECT_FALSE(action(QStringLiteral("mnuFrequencyRange(%1)").arg(other))->isChecked());

    chooseFromMenu("mnuEdit", "Redo Frequency Band");
    EXPECT_TRUE(action(QStringLiteral("mnuFrequencyRange(%1)").arg(other))->isChecked());
    EXPECT_NE(settingsFileText(), settings);
}

TEST_F(UndoStepsTest, OutsideATextFieldCopyAndPasteAreChannelRows) {
    addChannel("0042");
    focus(child<QComboBox>("cmbChannel"));
    key(Qt::Key_C);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // One header line plus one line per listed channel.
    ASSERT_EQ(lines.size(), listed().size() + 1);
    EXPECT_TRUE(lines[0].contains("Channel\tFrequency"));
    EXPECT_TRUE(lines.back().contains("\t0042\t"));
    EXPECT_FALSE(action("mnuCut")->isEnabled()) << "no rows to cut here";

    const QStringList before = listed();
    // A header line, then two rows; 0044 has an empty tone field and is still pasted.
    QApplication::clipboard()->setText("Channel\tTone\n0043\t88.5\n0044\t\n");
    key(Qt::Key_V);
    EXPECT_EQ(listed(), QStringList(before) << "0043" << "0044");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(43), "0043    88.5");
    // A multi-row paste is one step, named with its row count.
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Paste 2 Channels");
    key(Qt::Key_Z);
    EXPECT_EQ(listed(), before);

    // In the Channel List's field the menu's Paste is the field's.
    auto* list = child<QComboBox>("cmbChannelList");
    // Once the combo's line edit has focus, Cut is enabled and Paste fills the text instead of
    // adding rows.
    focus(list);
    EXPECT_TRUE(action("mnuCut")->isEnabled());
    QApplication::clipboard()->setText("0077");
    chooseFromMenu("mnuEdit", "Paste");
    EXPECT_EQ(list->lineEdit()->text(), "0077");
    EXPECT_EQ(listed(), before);
}

TEST_F(UndoStepsTest, TheChannelTableOpensWithTheKeysFocusInItAndCtrlTabLeavesIt) {
    addChannel("0042");
    focus(child<QComboBox>("cmbChannel"));
    key(Qt::Key_T);
    ChannelTableWindow* table = window->channelTableWindow();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    QApplication::setActiveWindow(table);  // offscreen, no window manager activates it
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), table->table());
    // Ctrl+Tab leaves the table for the tone combo, and Ctrl+Shift+Tab returns to the table.
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), table->findChild<QComboBox*>("cmbTableTone"));
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), table->table());
    // The buttons below answer their underlined letters.
    key(Qt::Key_End);  // Ctrl+End: the last row
    // Alt+D presses the button with the letter D; with the last row selected, 0042 is expected to
    // go. qWaitFor polls for up to 2000 ms because the click comes after the pressed look.
    key(Qt::Key_D, Qt::AltModifier);
    // A button pressed by its letter shows itself pressed a moment first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listed().contains("0042"); }, 2000));
}

// Every action's shortcuts are checked; the object name is printed with a failure to identify the
// action that took the key.
TEST_F(UndoStepsTest, NoNewKeyTakesTheServiceKeys) {
    for (QAction* entry : window->findChildren<QAction*>()) {
        for (const QKeySequence& keys : entry->shortcuts()) {
            EXPECT_NE(keys, QKeySequence(Qt::CTRL | Qt::Key_B)) << entry->objectName().toStdString();
            EXPECT_NE(keys, QKeySequence(Qt::CTRL | Qt::Key_F)) << entry->objectName().toStdString();
        }
    }
}

TEST_F(UndoStepsTest, UnsavedChangesAreKeptAtExitAndTheNextStartSaysWhere) {
    addChannel("0042");
    choose("mnuExit");
    // Beside the note of this start, which the first backup's folder now holds.
    std::vector<std::filesystem::path> kept;
    // Exactly one backup is expected; its name marks it as unsaved and its text must contain "S1".
    for (const BackupEntry& entry : listBackupNames(folder.file("backups"))) kept.push_back(entry.path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].filename().string().find("-unsaved-"), std::string::npos) << kept[0];
    EXPECT_NE(readFile(kept[0]).find("S1"), std::string::npos);

    // The second start must offer that backup in the bar, with its full path as the label's
    // tooltip.
    start();
    // Offered in the bar below the client area; the File menu has it as well.
    auto* offer = window->findChild<QToolBar*>("barUnsavedBackup");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(child<QLabel>("lblUnsavedBackup")->toolTip().toStdString(), kept[0].string());

    dialogs.openAnswers.push_back(kept[0].string());
    choose("mnuOpenBackup");
    EXPECT_TRUE(listed().contains("0042")) << "the backup holds the changes";
}

// Saving before exit leaves nothing unsaved, so the backups folder is never created.
TEST_F(UndoStepsTest, NothingIsKeptWhenEverythingWasSaved) {
    addChannel("0042");
    saveAs("mine.qzt");
    choose("mnuExit");
    EXPECT_FALSE(std::filesystem::exists(folder.file("backups")));
}

}  // namespace
}  // namespace qzt::testing
