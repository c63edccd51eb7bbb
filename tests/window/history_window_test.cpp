// The History window over the backups that reads and writes leave: the list
// with what changed, one entry's configuration, two compared, the editor
// against an entry, an entry back into the editor as one undo step, and an
// entry kept with its note.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "app/history_window.h"
#include "files/backup_sidecars.h"
#include "files/backups.h"
#include "files/whole_image.h"
#include "history/history_list.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

// Drives the History window through the main window's shortcut and the window's own widgets. It
// reads the list through its model, and the backups folder is derived from the work folder.
class HistoryWindowTest : public RadioWindowTest {
protected:
    std::filesystem::path backups() const { return backupFolder(folder.path()); }

    HistoryWindow* openHistory() {
        // keyClick needs a target widget, so the key goes to the focused widget, or to the window
        // when nothing has focus; Ctrl+H opens History.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_H,
                        Qt::ControlModifier);
        QApplication::processEvents();
        // History is looked up as a child of the main window by its object name.
        auto* history = window->findChild<HistoryWindow*>("frmHistory");
        EXPECT_NE(history, nullptr);
        if (history != nullptr) {
            EXPECT_TRUE(history->isVisible());
        }
        return history;
    }

    QString cellText(HistoryWindow* history, int row, int column) const {
        // Reads the display text of the model cell, which is what the list shows.
        return history->list()->model()->index(row, column).data().toString();
    }

    void clickRow(HistoryWindow* history, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTreeView* list = history->list();
        // Clicks the centre of the row's time cell. The row must be in view, or its rect is empty
        // and the click misses it.
        const QRect rect = list->visualRect(list->model()->index(row, HistoryWindow::TimeColumn));
        // Passing Ctrl as the modifier adds the row to the selection instead of replacing it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
        QApplication::processEvents();
    }

    void clickIn(HistoryWindow* history, const char* name) {
        auto* button = history->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Backups of one second are ordered by their names, not by when they were made.
    void waitForTheNextSecond() {
        // Polls every 20 ms until the stamp changes. Callers use it so that the next backup sorts
        // after those already made.
        const std::string now = backupStamp(backupTimeNow());
        while (backupStamp(backupTimeNow()) == now) QTest::qWait(20);
    }

    QString details(HistoryWindow* history) const { return history->details()->toPlainText(); }
};

TEST_F(HistoryWindowTest, ReadEditWriteReadThenCompareOpenTheOldestAndUndo) {
    // A read, an edit of squelch to 4, a write and a second read leave three backups: read, sent
    // and read.
    readScanner();
    retype("mebSquelchSetting", "4");
    writeScanner();
    ASSERT_EQ(radio.completedWrites(), 1);
    readScanner();
    // Not ours: no entry. Named as ours but unreadable: a damaged entry that stops nothing.
    writeFile(backups() / "notes.txt", "mine\n");
    // This one is named like a backup, and its 2020 stamp sorts it as the oldest, so it becomes
    // row 3.
    writeFile(backups() / "QZT-9140-read-20200101-000000.qzt", "not a configuration\n");

    HistoryWindow* history = openHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), "History");
    ASSERT_EQ(history->list()->model()->rowCount(), 4);
    // Rows are newest first. Row 0, the second read, matches the write before it; row 1 is the
    // write of 7 to 4; row 2 is the first read of its kind. There are only three summaries because
    // row 3 is damaged.
    const QString kinds[] = {"read from the scanner", "sent to the scanner", "read from the scanner", "damaged"};
    const QString summaries[] = {"no change", "Squelch Setting 7 -> 4", kFirstOfItsKind};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cellText(history, row, HistoryWindow::KindColumn), kinds[row]) << row;
        if (row < 3) {
            EXPECT_EQ(cellText(history, row, HistoryWindow::ChangesColumn), summaries[row]) << row;
            EXPECT_EQ(cellText(history, row, HistoryWindow::ChannelsColumn), "3") << row;
            EXPECT_EQ(cellText(history, row, HistoryWindow::ModelColumn), "FM Scanner VHF 140-170 MHz") << row;
        }
    }
    // A damaged entry puts its reason in the changes column instead of a summary.
    EXPECT_FALSE(cellText(history, 3, HistoryWindow::ChangesColumn).isEmpty()) << "the damaged entry says why";
    EXPECT_EQ(history->list(), QApplication::focusWidget()) << "the list has the keyboard";

    // One entry: its configuration by field.
    clickRow(history, 2);
    EXPECT_TRUE(details(history).contains("Squelch Setting")) << details(history).toStdString();
    EXPECT_TRUE(details(history).contains("0200")) << details(history).toStdString();

    // Two: their comparison by field, older to newer.
    clickRow(history, 0, Qt::ControlModifier);
    const QString compared = details(history);
    EXPECT_TRUE(compared.contains("Squelch Setting: 7 in " + cellText(history, 2, HistoryWindow::TimeColumn) +
                                  ", 4 in " + cellText(history, 0, HistoryWindow::TimeColumn)))
        << compared.toStdString();
    // Open works only on a single entry, so it is disabled while two are selected.
    EXPECT_FALSE(history->findChild<QPushButton*>("cmdHistoryOpen")->isEnabled());

    // The editor against the oldest, after one more edit.
    retype("mebSquelchSetting", "2");
    // The editor as it is before Open, so that Undo can be checked against it.
    const std::vector<std::string> edited = editorState();
    // The History window is activated before its clicks reach it.
    QApplication::setActiveWindow(history);
    clickRow(history, 2);
    // Changes compares the editor, now at 2, with the one entry selected, whose squelch is 7.
    clickIn(history, "cmdHistoryChanges");
    EXPECT_TRUE(details(history).contains("Squelch Setting 7 -> 2")) << details(history).toStdString();

    // Enter on the list opens the oldest; the edits it replaces become an unsaved entry.
    const std::filesystem::path oldest = history->entries()[2].path;
    // Waiting for the next second gives the unsaved-edits entry a later stamp than the last read,
    // so it sorts first.
    waitForTheNextSecond();
    focus(history->list());
    QTest::keyClick(history->list(), Qt::Key_Return);
    QApplication::processEvents();
    const ScannerImage backup = cellsOfFile(oldest);
    // Only the cells the backup holds are compared; its empty cells say nothing about the image.
    for (int k = 0; k < kImageCells; ++k)
        if (!backup[k].empty()) {
            ASSERT_EQ(window->document().image()[k], backup[k]) << "cell " << k;
        }
    EXPECT_EQ(child<QLineEdit>("mebSquelchSetting")->text(), "7");
    // Four entries plus the unsaved edits make five rows. The edits compare with the newest read,
    // whose squelch is 4.
    ASSERT_EQ(history->list()->model()->rowCount(), 5);
    EXPECT_EQ(cellText(history, 0, HistoryWindow::KindColumn), "unsaved edits");
    EXPECT_EQ(cellText(history, 0, HistoryWindow::ChangesColumn), "Squelch Setting 4 -> 2");

    // Undo in the main window takes the whole Open back.
    QApplication::setActiveWindow(window.get());
    // Focus moves to a combo box of the main window, so Ctrl+Z is taken as the window's Undo and
    // not as a line edit's own undo.
    focus(child<QComboBox>("cmbChannel"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    // A single Undo gives back the editor from before Open, so the whole Open was one undo step.
    EXPECT_EQ(editorState(), edited);
}

TEST_F(HistoryWindowTest, KeepWithANoteShowsInTheListAndLivesBesideTheBackupAndNewBackupsFollow) {
    readScanner();
    HistoryWindow* history = openHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->list()->model()->rowCount(), 1);
    // The path and bytes are taken before Keep, to prove that the note leaves the backup file
    // itself unchanged.
    const std::filesystem::path entry = history->entries()[0].path;
    const std::string before = readFile(entry);

    auto* note = history->findChild<QLineEdit*>("txtKeptNote");
    focus(note);
    type(note, "before the county changed its tones");
    clickIn(history, "cmdHistoryKeep");

    EXPECT_EQ(cellText(history, 0, HistoryWindow::KeptColumn), "before the county changed its tones");
    // keptMarkOf reads the note from where it is stored beside the backup, not from the list.
    EXPECT_EQ(keptMarkOf(entry).note, "before the county changed its tones");
    EXPECT_EQ(readFile(entry), before) << "the note lives beside the backup";

    // A read while the window is open is listed when the user comes back to it, the kept entry still selected.
    QApplication::setActiveWindow(window.get());
    waitForTheNextSecond();
    readScanner();
    // Activating History again is what lists the new read.
    QApplication::setActiveWindow(history);
    QApplication::processEvents();
    // The new read sorts first, which moves the kept entry to row 1. The selection stays on that
    // entry rather than on the row number.
    ASSERT_EQ(history->list()->model()->rowCount(), 2);
    EXPECT_EQ(cellText(history, 1, HistoryWindow::KeptColumn), "before the county changed its tones");
    EXPECT_TRUE(history->list()->selectionModel()->isRowSelected(1, {}));
}

TEST_F(HistoryWindowTest, OpenBackupsDialogLeadsToTheHistoryWindowAndLeavesTheEditorAlone) {
    readScanner();
    // File > New makes the editor differ from the read backup, so any loading of the backup would
    // show in editorState.
    chooseFromMenu("mnuFile", "New");
    const std::vector<std::string> editor = editorState();

    // The scripted dialog answers by taking the way out instead of choosing a file.
    dialogs.openAnswers = {ScriptedDialogs::kWayOut};
    chooseFromMenu("mnuFile", "Open Backup...");
    // The setup handed to the dialog must carry the way out with its caption.
    ASSERT_EQ(dialogs.openSetups.size(), 1u);
    ASSERT_TRUE(dialogs.openSetups[0].wayOut.has_value());
    EXPECT_EQ(dialogs.openSetups[0].wayOut->caption, "&History...");
    auto* history = window->findChild<HistoryWindow*>("frmHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->list()->model()->rowCount(), 1);
    EXPECT_EQ(cellText(history, 0, HistoryWindow::KindColumn), "read from the scanner");
    // Once History is active, its focus widget is the list.
    EXPECT_EQ(history->focusWidget(), history->list()) << "the keys go to the list once it is active";
    // Taking the way out shows no message.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(editorState(), editor);
}

TEST_F(HistoryWindowTest, ExportPlanWritesTheEntrysChannelsNotTheEditors) {
    readScanner();
    // After New, the editor holds a different channel count than the entry, so exporting the wrong
    // one would show in the row count.
    chooseFromMenu("mnuFile", "New");
    HistoryWindow* history = openHistory();
    ASSERT_NE(history, nullptr);
    const std::size_t editorChannels = window->document().configuration().channels.size();

    // The scripted save dialog answers with this path.
    dialogs.saveAnswers = {folder.file("plan.csv").string()};
    clickIn(history, "cmdHistoryExport");
    ASSERT_EQ(dialogs.saveSetups.size(), 1u);
    EXPECT_EQ(dialogs.saveSetups[0].title, "Export Channel Plan...");
    const std::string plan = readFile(folder.file("plan.csv"));
    std::size_t rows = 0;
    // Rows are counted as newline characters, so the last line must end with one to be counted.
    for (char c : plan) rows += c == '\n' ? 1 : 0;
    EXPECT_EQ(rows, 1u + 3u) << plan;  // the header and the radio's three channels
    // This check tells entry and editor apart only when the editor does not also hold three
    // channels.
    EXPECT_NE(rows, 1u + editorChannels);
    EXPECT_EQ(window->document().configuration().channels.size(), editorChannels) << "the editor stays as it was";
}

// A backup cut short (as "head -c 100" leaves one) is a damaged entry with
// what info says, never compared as a configuration and never opened as a
// backup, while File > Open still reads such a file outside the backups.
TEST_F(HistoryWindowTest, ABackupCutShortIsListedAsDamagedAndNeverComparedNorOpened) {
    readScanner();
    // The only backup after one read is the whole file that gets cut.
    const std::filesystem::path whole = listBackups(backups()).front().path;
    const std::string cutBytes = readFile(whole).substr(0, 100);
    // The 2099 stamp sorts the cut copy as the newest entry, so it is row 0.
    const std::filesystem::path cut = backups() / "QZT-9160-sent-20990101-001700.qzt";
    writeFile(cut, cutBytes);
    // The loader's own error text is the reason that the list, the details and the refusal must
    // all repeat. The temporary image lives until the end of the statement.
    const std::string damage = loadWholeImageFile(cut, *std::make_unique<ScannerImage>()).error;
    ASSERT_NE(damage.find("is cut short"), std::string::npos) << damage;

    HistoryWindow* history = openHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->list()->model()->rowCount(), 2);
    EXPECT_EQ(cellText(history, 0, HistoryWindow::KindColumn), "damaged");
    EXPECT_EQ(cellText(history, 0, HistoryWindow::ChangesColumn).toStdString(), damage);
    // The channels cell of a damaged entry stays empty instead of showing a count.
    EXPECT_TRUE(cellText(history, 0, HistoryWindow::ChannelsColumn).isEmpty()) << "no \"0 channels\"";
    EXPECT_EQ(cellText(history, 1, HistoryWindow::ChangesColumn), kFirstOfItsKind);

    // The two selected: what is wrong, no comparison.
    clickRow(history, 0);
    // With both rows selected, the details must show the damage instead of a comparison.
    clickRow(history, 1, Qt::ControlModifier);
    const QString shown = details(history);
    EXPECT_FALSE(shown.contains("same configuration")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromStdString(damage))) << shown.toStdString();

    // Open Backup refuses it with the same reason and leaves the editor.
    QApplication::setActiveWindow(window.get());
    // New, taken before the refused Open, gives an editor state to compare with afterwards.
    chooseFromMenu("mnuFile", "New");
    const std::vector<std::string> editor = editorState();
    dialogs.openAnswers = {cut.string()};
    chooseFromMenu("mnuFile", "Open Backup...");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::vector<std::string>& lines = dialogs.messages[0].lines;
    // The reason must be one of the message's lines, word for word.
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), damage) != lines.end()) << lines.front();
    EXPECT_EQ(editorState(), editor);

    // Outside the backups a short file opens as it always has.
    writeFile(folder.file("short.qzt"), cutBytes);
    dialogs.openAnswers = {folder.file("short.qzt").string()};
    chooseFromMenu("mnuFile", "Open File...");
    // The count stays at the one message from the refused Open Backup, so Open File showed nothing
    // and loaded the short file.
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().lines.front();
}

TEST_F(HistoryWindowTest, ListDetailsAndActionsAreNamedAndReachedByKeyboard) {
    readScanner();
    retype("mebSquelchSetting", "4");
    writeScanner();
    HistoryWindow* history = openHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->list()->model()->rowCount(), 2);
    // A second entry to compare, without the mouse.
    QTest::keyClick(history->list(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(history->list(), Qt::Key_Space, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(details(history).contains("Squelch Setting: 7 in ")) << details(history).toStdString();
    // Up makes the first row current again, before the Tab walk starts from the list.
    QTest::keyClick(history->list(), Qt::Key_Up);
    QApplication::processEvents();

    QStringList reached;
    // Records the focus before each Tab, so seven presses record the seven widgets in order. Each
    // one must carry an accessible name.
    for (int i = 0; i < 7; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_FALSE(focused->accessibleName().isEmpty()) << focused->objectName().toStdString();
        reached << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(reached, (QStringList{"tvwHistory", "txtHistoryDetails", "cmdHistoryOpen", "cmdHistoryExport",
                                    "cmdHistoryChanges", "cmdHistoryClose", "txtKeptNote"}));
}

}  // namespace
}  // namespace qzt::testing
