// The unsaved backup the last session left is offered in a bar below the
// client area: the window grows by it and every control keeps its place; the
// keyboard, the mouse and a screen reader open it or dismiss it, and then
// the bar is gone.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include "app/history_window.h"
#include "files/backups.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

class UnsavedBackupBarTest : public WindowTest {
protected:
    // What the last session kept: the default configuration with another
    // scan hold time, so the editor shows which one it holds.
    std::filesystem::path leaveUnsavedBackup(char scanHoldTime) {
        ScannerImage image = cellsOfFile(folder.file("default_9140UHF.qzt"));
        image[cell::ScanHoldTime] = std::string{scanHoldTime, '0'};
        const Result<std::filesystem::path> saved =
            saveBackup(backupFolder(folder.path()), image, BackupKind::Unsaved, backupTimeNow());
        EXPECT_TRUE(saved.ok) << saved.error;
        return saved.value;
    }
    QToolBar* bar() const { return window->findChild<QToolBar*>("barUnsavedBackup"); }
    bool anyButtonDown() const {
        if (!bar()) return false;
        for (QPushButton* button : bar()->findChildren<QPushButton*>())
            if (button->isDown()) return true;
        return false;
    }
    bool barShown() const { return bar() != nullptr && bar()->isVisible(); }
    QString scanHoldTime() const { return child<QLineEdit>("mebScanHoldTime")->text(); }
    // The client area as drawn, right below the menu bar, whatever lies below it.
    void expectClientAreaAsDrawn() {
        QWidget* client = window->centralWidget();
        EXPECT_EQ(client->size(), QSize(490, 464));
        EXPECT_EQ(client->geometry().top(), window->menuBar()->geometry().bottom() + 1);
        EXPECT_EQ(child<QWidget>("cmdWrite")->geometry(), QRect(384, 88, 65, 33));
    }
    // A mnemonic or a screen reader's press clicks the button a moment later,
    // as a click shows.
    void settle() {
        for (int i = 0; i < 50 && anyButtonDown(); ++i) QTest::qWait(10);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(UnsavedBackupBarTest, LiesBelowTheClientAreaAndTheWindowGrowsByIt) {
    leaveUnsavedBackup('7');
    start();
    settle();
    ASSERT_TRUE(barShown());
    expectClientAreaAsDrawn();
    QWidget* client = window->centralWidget();
    auto* status = child<QStatusBar>("sbrStatus");
    EXPECT_EQ(bar()->geometry().top(), client->geometry().bottom() + 1);
    EXPECT_EQ(status->geometry().top(), bar()->geometry().bottom() + 1);
    EXPECT_EQ(window->height(), window->menuBar()->height() + 464 + bar()->height() + status->height());
    EXPECT_EQ(scanHoldTime(), "5") << "offered, not opened";
}

// Each way a user takes the offer away: the bar goes, the window shrinks
// back, the editor and the backup stay as they were.
enum class Dismissal { AltD, Click, TabAndSpace, ScreenReader };

class DismissTest : public UnsavedBackupBarTest, public ::testing::WithParamInterface<Dismissal> {};

TEST_P(DismissTest, TheBarGoesAndTheWindowShrinksBack) {
    const std::filesystem::path backup = leaveUnsavedBackup('7');
    start();
    settle();
    ASSERT_TRUE(barShown());
    auto* dismiss = bar()->findChild<QPushButton*>("cmdDismissUnsavedBackup");
    ASSERT_NE(dismiss, nullptr);
    switch (GetParam()) {
    case Dismissal::AltD: QTest::keyClick(window.get(), Qt::Key_D, Qt::AltModifier); break;
    case Dismissal::Click: QTest::mouseClick(dismiss, Qt::LeftButton); break;
    case Dismissal::TabAndSpace:
        // The bar's buttons follow the last field in the focus order.
        focus(child<QWidget>("mebFrequency"));
        for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dismiss);
        QTest::keyClick(dismiss, Qt::Key_Space);
        break;
    case Dismissal::ScreenReader: {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(dismiss);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    }
    settle();
    EXPECT_FALSE(barShown());
    expectClientAreaAsDrawn();
    EXPECT_EQ(window->height(), window->menuBar()->height() + 464 + child<QStatusBar>("sbrStatus")->height());
    EXPECT_EQ(child<QStatusBar>("sbrStatus")->geometry().top(), window->centralWidget()->geometry().bottom() + 1);
    EXPECT_EQ(scanHoldTime(), "5");
    EXPECT_TRUE(std::filesystem::exists(backup)) << "File > Open Backup... still has it";
    if (GetParam() == Dismissal::TabAndSpace) {
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("mebScanHoldTime")) << "the focus is not lost with the bar";
    }
}

std::string dismissalName(const ::testing::TestParamInfo<Dismissal>& info) {
    switch (info.param) {
    case Dismissal::AltD: return "AltD";
    case Dismissal::Click: return "Click";
    case Dismissal::TabAndSpace: return "TabAndSpace";
    case Dismissal::ScreenReader: return "ScreenReader";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EachWay, DismissTest,
                         ::testing::Values(Dismissal::AltD, Dismissal::Click, Dismissal::TabAndSpace,
                                           Dismissal::ScreenReader),
                         dismissalName);

TEST_F(UnsavedBackupBarTest, OpenReplacesTheEditorAsOneUndoStepAndTheBarGoes) {
    leaveUnsavedBackup('7');
    start();
    settle();
    ASSERT_TRUE(barShown());
    // Backwards from the first field: Dismiss, History, then Open.
    focus(child<QWidget>("mebScanHoldTime"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    auto* open = bar()->findChild<QPushButton*>("cmdOpenUnsavedBackup");
    ASSERT_EQ(QApplication::focusWidget(), open);
    QTest::keyClick(open, Qt::Key_Space);
    settle();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(scanHoldTime(), "7");
    EXPECT_FALSE(barShown());
    expectClientAreaAsDrawn();
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("mebScanHoldTime"));

    chooseFromMenu("mnuEdit", action("mnuUndo")->text());
    EXPECT_EQ(scanHoldTime(), "5") << "the open is a step as File > Open Backup... makes";
}

TEST_F(UnsavedBackupBarTest, OpenedFromTheFileMenuTheOfferIsTakenToo) {
    const std::filesystem::path backup = leaveUnsavedBackup('7');
    start();
    settle();
    dialogs.openAnswers = {folder.file("default_9160UHF.qzt").string()};
    choose("mnuOpenBackup");
    settle();
    EXPECT_TRUE(barShown()) << "another file is not the one offered";

    dialogs.openAnswers = {backup.string()};
    choose("mnuOpenBackup");
    settle();
    EXPECT_EQ(scanHoldTime(), "7");
    EXPECT_FALSE(barShown());
    expectClientAreaAsDrawn();
}

TEST_F(UnsavedBackupBarTest, AScreenReaderMeetsANamedBarWithItsThreeButtons) {
    leaveUnsavedBackup('7');
    start();
    settle();
    QAccessibleInterface* offer = QAccessible::queryAccessibleInterface(bar());
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->text(QAccessible::Name).isEmpty());
    EXPECT_FALSE(offer->text(QAccessible::Description).isEmpty()) << "the time it was kept";
    QStringList pressable;
    for (QPushButton* button : bar()->findChildren<QPushButton*>()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(item->actionInterface(), nullptr);
        if (item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            pressable << item->text(QAccessible::Name);
    }
    EXPECT_EQ(pressable, QStringList({"Open", "History...", "Dismiss"}));
}

// The History window is a third way from the bar: the bar keeps within the
// window's width with all its text and buttons shown, and its History button,
// by key or click, opens the window with the offered backup listed, which
// ends the offer as Open does.
enum class HistoryWay { AltI, Click };

class HistoryFromBarTest : public UnsavedBackupBarTest, public ::testing::WithParamInterface<HistoryWay> {};

TEST_P(HistoryFromBarTest, OpensTheHistoryWindowAndTheBarFitsTheWindow) {
    leaveUnsavedBackup('7');
    start();
    settle();
    ASSERT_TRUE(barShown());
    expectClientAreaAsDrawn();
    EXPECT_EQ(window->width(), 490);
    EXPECT_TRUE(window->rect().contains(bar()->geometry()));
    auto* text = bar()->findChild<QLabel*>("lblUnsavedBackup");
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->width(), text->sizeHint().width()) << "no part of the time is cut";
    EXPECT_GE(text->height(), text->sizeHint().height());
    auto* history = bar()->findChild<QPushButton*>("cmdUnsavedBackupHistory");
    ASSERT_NE(history, nullptr);
    for (QPushButton* button : bar()->findChildren<QPushButton*>()) {
        EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
        const QRect shown(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(shown)) << button->text().toStdString();
    }

    if (GetParam() == HistoryWay::AltI) {
        QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
    } else {
        QTest::mouseClick(history, Qt::LeftButton);
    }
    settle();
    auto* historyWindow = window->findChild<HistoryWindow*>("frmHistory");
    ASSERT_NE(historyWindow, nullptr);
    EXPECT_TRUE(historyWindow->isVisible());
    const QAbstractItemModel* entries = historyWindow->list()->model();
    ASSERT_EQ(entries->rowCount(), 1);
    EXPECT_EQ(entries->index(0, HistoryWindow::KindColumn).data().toString(), "unsaved edits");
    EXPECT_FALSE(barShown());
    expectClientAreaAsDrawn();
    EXPECT_EQ(scanHoldTime(), "5") << "shown, not opened";
}

INSTANTIATE_TEST_SUITE_P(EachWay, HistoryFromBarTest, ::testing::Values(HistoryWay::AltI, HistoryWay::Click),
                         [](const ::testing::TestParamInfo<HistoryWay>& info) {
                             return std::string(info.param == HistoryWay::AltI ? "AltI" : "Click");
                         });

// Each state of the note of the last start, with months of unsaved backups
// and the newest of them cut short: only a good note lets the bar speak of
// the last session and count; otherwise it names the newest whole backup by
// its date. A garbled note is rewritten, so the next start knows this one; a
// folder is left alone, and the next start again knows no last start.
enum class StartNote { Missing, Garbled, Folder, Good };

class StartNoteTest : public UnsavedBackupBarTest, public ::testing::WithParamInterface<StartNote> {};

TEST_P(StartNoteTest, TheBarSaysTheLastSessionOnlyWhenItsStartIsKnown) {
    const std::filesystem::path backups = backupFolder(folder.path());
    ScannerImage image = cellsOfFile(folder.file("default_9140UHF.qzt"));
    image[cell::ScanHoldTime] = "70";
    for (int day = 1; day <= 4; ++day)
        ASSERT_TRUE(saveBackup(backups, image, BackupKind::Unsaved, {2024, 1, day, 9, 0, 0}).ok);
    const std::filesystem::path cut = saveBackup(backups, image, BackupKind::Unsaved, {2024, 1, 5, 9, 0, 0}).value;
    writeFile(cut, readFile(cut).substr(0, 100));
    const std::filesystem::path note = backups / ".window-started";
    switch (GetParam()) {
    case StartNote::Missing: break;
    case StartNote::Garbled: writeFile(note, "\x01\x02 not a time"); break;
    case StartNote::Folder: std::filesystem::create_directory(note); break;
    case StartNote::Good: writeFile(note, "20240102-120000\r\n"); break;
    }

    start();
    settle();
    ASSERT_TRUE(barShown());
    const QString text = bar()->findChild<QLabel*>("lblUnsavedBackup")->text();
    if (GetParam() == StartNote::Good) {
        EXPECT_EQ(text, "Unsaved changes from the last session were kept\non 2024-01-04 at 09:00:00 "
                        "(and 1 earlier unsaved backup).");
    } else {
        EXPECT_EQ(text, "Unsaved changes were kept in a backup\non 2024-01-04 at 09:00:00.");
        QAccessibleInterface* offer = QAccessible::queryAccessibleInterface(bar());
        EXPECT_FALSE(offer->text(QAccessible::Name).contains("last session"));
    }
    auto* open = bar()->findChild<QPushButton*>("cmdOpenUnsavedBackup");
    QTest::mouseClick(open, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogs.messages.empty()) << "the whole one is offered, not the one cut short";
    EXPECT_EQ(scanHoldTime(), "7");

    // The next start.
    window.reset();
    start();
    settle();
    if (GetParam() == StartNote::Folder) {
        EXPECT_TRUE(std::filesystem::is_directory(note)) << "left alone";
        ASSERT_TRUE(barShown()) << "the last start stays unknown";
        EXPECT_EQ(bar()->findChild<QLabel*>("lblUnsavedBackup")->text(),
                  "Unsaved changes were kept in a backup\non 2024-01-04 at 09:00:00.");
    } else {
        EXPECT_TRUE(std::filesystem::is_regular_file(note));
        EXPECT_FALSE(barShown()) << "the start before has named them";
    }
}

INSTANTIATE_TEST_SUITE_P(EachState, StartNoteTest,
                         ::testing::Values(StartNote::Missing, StartNote::Garbled, StartNote::Folder, StartNote::Good),
                         [](const ::testing::TestParamInfo<StartNote>& info) {
                             switch (info.param) {
                             case StartNote::Missing: return std::string("Missing");
                             case StartNote::Garbled: return std::string("Garbled");
                             case StartNote::Folder: return std::string("Folder");
                             case StartNote::Good: return std::string("Good");
                             }
                             return std::string("Unknown");
                         });

TEST_F(UnsavedBackupBarTest, NoBackupNoBar) {
    start();
    settle();
    EXPECT_FALSE(barShown());
}

}  // namespace
}  // namespace qzt::testing
