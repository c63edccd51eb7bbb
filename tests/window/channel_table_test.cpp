// The "Channel Table" window: a second view of the editor's configuration,
// driven with keys, the mouse and the clipboard; both windows follow each
// other at once and every edit is a step of the Edit menu's history.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/channel_table/channel_table_window.h"
#include "image/tone_table.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Short names for the table model's column numbers; every test also uses them as column numbers of
// the view's model, so both share one column order.
constexpr int Position = ChannelTableModel::PositionColumn;
constexpr int Channel = ChannelTableModel::ChannelColumn;
constexpr int Frequency = ChannelTableModel::FrequencyColumn;
constexpr int Tone = ChannelTableModel::ToneColumn;
constexpr int Default = ChannelTableModel::DefaultColumn;
constexpr int Priority = ChannelTableModel::PriorityColumn;

// Each test gets the main window from WindowTest, opens the Channel Table with Ctrl+T and keeps
// the table window and its view; the helpers drive both windows with real key and mouse events and
// read results back through the main window's controls.
class ChannelTableTest : public WindowTest {
protected:
    void SetUp() override {
        start();
        // Ctrl+T goes to the main window, and the events it posts must run before
        // channelTableWindow() can return the new window.
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        table = window->channelTableWindow();
        // An ASSERT in SetUp ends SetUp here, so a missing window fails the test before view is
        // read.
        ASSERT_NE(table, nullptr);
        view = table->table();
        // Fatal mode aborts at the first inconsistent signal or index. The view's model is checked
        // on its own because header clicks sort the view while the list keeps its order.
        tester = std::make_unique<QAbstractItemModelTester>(table->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxyTester = std::make_unique<QAbstractItemModelTester>(view->model(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Every key is sent to the focus widget, so the table must be active with its view focused
        // before the first keyInTable.
        QApplication::setActiveWindow(table);
        view->setFocus();
    }

    // Texts in view order: after a header sort they come back sorted, which is how the sort tests
    // tell the view apart from the list.
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < view->model()->rowCount(); ++r) texts << view->model()->index(r, c).data().toString();
        return texts;
    }
    // The main window's channel list in its own order; comparing it with column(Channel) checks
    // that both windows agree row by row.
    QStringList listed() const {
        QStringList texts;
        auto* list = child<QComboBox>("cmbChannelList");
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    // Offscreen, a closed modal dialog gives the activation back to nobody.
    void backToTable() {
        // The next keyInTable targets QApplication::focusWidget(), so the table is made active
        // before its view takes focus.
        QApplication::setActiveWindow(table);
        view->setFocus();
    }
    void keyInTable(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sent to whatever has focus rather than to the view, so an open cell editor gets the key,
        // as with a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Twice: what the key's handling posts runs before the next key, as it would.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void clickCell(int row, int col) {
        // row and col are view rows and columns; after a sort, row names the sorted position, not
        // the list position.
        const QRect cell = view->visualRect(view->model()->index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }
    void typeNewRow(const QString& text) {
        // Insert opens a new row, and the typed text goes to whatever widget then has focus, the
        // row's editor; Return commits it, so the row is added or refused with a box at once.
        keyInTable(Qt::Key_Insert);
        QTest::keyClicks(QApplication::focusWidget(), text);
        keyInTable(Qt::Key_Return);
    }
    void addInMainWindow(const QString& number) {
        // Add Channel belongs to the main window, which must be active for the combo box to take
        // the keys.
        QApplication::setActiveWindow(window.get());
        auto* list = child<QComboBox>("cmbChannelList");
        focus(list);
        // The number is typed into the editable combo box's line edit, then cmdAddChannel appends
        // it to the list.
        QTest::keyClicks(list->lineEdit(), number);
        click(child<QPushButton>("cmdAddChannel"));
        // Activation goes back to the table so that later keys reach it.
        QApplication::setActiveWindow(table);
        view->setFocus();
    }
    // Answers the left-out rows dialog, which is modal, once it shows.
    void answerPasteDialog(const char* button, QStringList* shown) {
        // Polling is needed because the dialog is modal: the paste that opens it does not return
        // until the dialog closes, and this timer, parented to the main window, keeps firing
        // inside the dialog's event loop.
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        // With poll as the context object, the lambda is disconnected when the timer is deleted;
        // shown must outlive the dialog.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button, shown, this] {
            auto* dialog = table->findChild<QDialog*>("frmPlanImport");
            // Ticks do nothing until the dialog exists as a child of the table window and is
            // shown.
            if (dialog == nullptr || !dialog->isVisible()) return;
            // The timer stops before the click because the click ends the dialog's loop;
            // deleteLater rather than delete because this runs inside the timer's own timeout.
            poll->stop();
            poll->deleteLater();
            const auto* rows = dialog->findChild<QListWidget*>("lstPlanRows");
            // Each left-out row's text is copied before the click closes the dialog.
            for (int i = 0; i < rows->count(); ++i) *shown << rows->item(i)->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        poll->start();
    }

    // Set in SetUp; the windows own these widgets, and the fixture only points at them.
    ChannelTableWindow* table = nullptr;
    QTableView* view = nullptr;
    // Kept for the whole test so that each model change is checked as it happens.
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

TEST_F(ChannelTableTest, ShowsTheListAndFollowsTheMainWindowAndBack) {
    EXPECT_EQ(table->windowTitle(), "Channel Table");
    // The table starts with the same channels as the list, in the same order.
    EXPECT_EQ(column(Channel), listed());
    addInMainWindow("0042");
    // Add Channel appends, so the new channel is the table's last row.
    EXPECT_EQ(column(Channel).back(), "0042");
    // The tests' numbers fit channel n at band base + n × 0.0125 MHz: 42 × 0.0125 = 0.525, shown
    // with six decimals.
    EXPECT_EQ(column(Frequency).back(),
              QString::number(window->document().bandBase()) + QStringLiteral(".525000"));

    // Delete in the table: the main window's list loses the row.
    clickCell(view->model()->rowCount() - 1, Channel);
    // Delete removes the current row's channel from the list itself, not just from the table.
    keyInTable(Qt::Key_Delete);
    EXPECT_FALSE(listed().contains("0042"));
    // The undo entry names the table edit, so it is one step of the Edit menu's history.
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Delete Channel 0042");
    // Ctrl+Z reaches the Edit menu's Undo from the table window.
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(listed().contains("0042"));
    // Undo puts 0042 back at its old place, so the two windows match again.
    EXPECT_EQ(column(Channel), listed());
}

TEST_F(ChannelTableTest, SelectingARowSelectsItsChannelInChannelSelection) {
    addInMainWindow("0042");
    addInMainWindow("0043");
    const int last = view->model()->rowCount() - 1;
    // last − 1 is 0042's row; clicking any cell of the row, Frequency here, selects its channel in
    // cmbChannel, whose index is the channel number.
    clickCell(last - 1, Frequency);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->currentIndex(), 42);
    keyInTable(Qt::Key_Return);  // Enter goes down a row
    EXPECT_EQ(view->currentIndex().row(), last);
    // Moving the current row by key selects that row's channel too.
    EXPECT_EQ(child<QComboBox>("cmbChannel")->currentIndex(), 43);
}

TEST_F(ChannelTableTest, InsertTakesATypedChannelAndRefusesDuplicatesAndBadNumbers) {
    // The table shows one row per listed channel, so rows is also the list's size.
    const int rows = view->model()->rowCount();
    typeNewRow("0042");
    // The new row is committed to the list with its own undo step.
    EXPECT_EQ(view->model()->rowCount(), rows + 1);
    EXPECT_TRUE(listed().contains("0042"));
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Add Channel 0042");

    typeNewRow("0042");
    // A duplicate is refused with one message box, whose text the fixture records.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].lines, std::vector<std::string>{"Channel 0042 is in the list already."});
    keyInTable(Qt::Key_Escape);  // a second would close the table
    // Escape drops the new row that the refused entry left open.
    EXPECT_EQ(view->model()->rowCount(), rows + 1) << "the new row goes away on Escape";

    // 2401 is refused as a channel number, with a box titled differently from the duplicate's.
    typeNewRow("2401");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, "Invalid Entry");
    keyInTable(Qt::Key_Escape);
    // Neither refused entry reached the list; only the first 0042 was added.
    EXPECT_EQ(listed().count(), rows + 1);
}

TEST_F(ChannelTableTest, AChannelAddedInTheMainWindowWhileTheNewRowIsOpenGoesInAroundIt) {
    const int rows = view->model()->rowCount();
    // Row 1 is current, so Insert opens the new row below it, at row 2.
    clickCell(1, Channel);
    keyInTable(Qt::Key_Insert);
    // The main window adds a channel while the new row is still uncommitted.
    addInMainWindow("0042");
    ASSERT_EQ(view->model()->rowCount(), rows + 2) << "the new row stays open";
    // The blank row keeps its place, and the added channel goes after it, at the end.
    EXPECT_EQ(column(Channel)[2], "");
    EXPECT_EQ(column(Channel).back(), "0042");
    clickCell(2, Channel);
    // F2 opens the blank row's editor again; committing puts 0043 at that place in the list.
    keyInTable(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "0043");
    keyInTable(Qt::Key_Return);
    EXPECT_EQ(listed()[2], "0043");
    EXPECT_EQ(listed().back(), "0042");
    // Once committed, the table and the list agree, with no blank row left.
    EXPECT_EQ(column(Channel), listed());
}

TEST_F(ChannelTableTest, AfterAnErrorBoxTheKeysGoBackToTheCellBeingEdited) {
    addInMainWindow("0042");
    const int last = view->model()->rowCount() - 1;
    // A box is the main window's: closing it activates that window, whose
    // focus is in Scan Hold Time.
    dialogs.onMessage = [this](const ShownMessage&) {
        // Closing a real box would leave the main window active with focus in one of its fields;
        // this stands for that.
        QApplication::setActiveWindow(window.get());
        child<QLineEdit>("mebScanHoldTime")->setFocus();
    };
    // Each case makes a refused edit on the last row, 0042.
    struct Case {
        const char* name;
        int column;
        const char* typed;
    };
    // The cases are a channel already listed, 9999 refused as a channel number, 123.4 missing from
    // the tone list, and 999.5 MHz outside the band.
    const Case cases[] = {
        {"a channel listed already", Channel, "0000"},
        {"no channel number", Channel, "9999"},
        {"no tone", Tone, "123.4"},
        {"a frequency outside the band", Frequency, "999.5"},
    };
    for (const Case& c : cases) {
        // Cleared each round, so the size check counts only this case's box.
        dialogs.messages.clear();
        clickCell(last, c.column);
        keyInTable(Qt::Key_F2);
        // Ctrl+A selects the editor's text, so the typed value replaces it instead of being
        // appended.
        keyInTable(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        keyInTable(Qt::Key_Return);
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
        // onMessage has just moved activation and focus to the main window; these checks show that
        // the table took both back, with the refused cell still current.
        EXPECT_EQ(QApplication::activeWindow(), table) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), view) << c.name;
        EXPECT_EQ(view->currentIndex().row(), last) << c.name;
        EXPECT_EQ(view->currentIndex().column(), c.column) << c.name;
    }
    // No refused edit changed the row.
    EXPECT_EQ(column(Channel)[last], "0042");
}

TEST_F(ChannelTableTest, AFrequencyOffTheRasterAsksForTheNearestChannel) {
    const int rows = view->model()->rowCount();
    const QString base = QString::number(window->document().bandBase());
    // The queued Yes answers the question about the nearest channel.
    dialogs.answers = {MessageAnswer::Yes};
    keyInTable(Qt::Key_Insert);
    keyInTable(Qt::Key_Tab);  // the frequency cell of the new row
    keyInTable(Qt::Key_F2);
    // base.5251 is 0.0001 MHz off channel 42: 0.5251 / 0.0125 ≈ 42.008, which rounds to 42.
    QTest::keyClicks(QApplication::focusWidget(), base + ".5251");
    keyInTable(Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A value off the raster gets a Yes/No question instead of a refusal.
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_NE(dialogs.messages[0].lines[0].find("nearest channel is 0042"), std::string::npos);
    // Yes commits the new row as 0042.
    EXPECT_EQ(view->model()->rowCount(), rows + 1);
    EXPECT_TRUE(listed().contains("0042"));
}

TEST_F(ChannelTableTest, KeysEditAToneCellAndAnExistingRowsFrequency) {
    addInMainWindow("0042");
    const int last = view->model()->rowCount() - 1;
    clickCell(last, Tone);
    keyInTable(Qt::Key_F2);
    // The editor is a combo box rather than a line edit, so typing picks a tone by its text.
    auto* tones = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(tones, nullptr) << "the tone cell edits with the scanner's tone list";
    QTest::keyClicks(tones, "D-023");
    keyInTable(Qt::Key_Return);
    EXPECT_EQ(column(Tone)[last], "D-023");
    // cmbChannel's item 42 shows the channel and its tone together, so the main window sees the
    // tone edit.
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042   D-023");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Set Tone of Channel 0042");

    // A frequency typed over a row's picks that row's channel, tone and all.
    const QString base = QString::number(window->document().bandBase());
    clickCell(last, Frequency);
    keyInTable(Qt::Key_F2);
    keyInTable(Qt::Key_A, Qt::ControlModifier);
    // .5375 is exactly 43 × 0.0125, so there is no question, and the row takes channel 43.
    QTest::keyClicks(QApplication::focusWidget(), base + ".5375");
    keyInTable(Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages.empty());
    // The row now holds 0043 and 0042 has left the list: the row's channel was replaced, not added
    // beside it.
    EXPECT_EQ(column(Channel)[last], "0043");
    EXPECT_FALSE(listed().contains("0042"));
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Change Channel to 0043");
    // Replacing the channel is a single undo step.
    keyInTable(Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(column(Channel)[last], "0042");
}

TEST_F(ChannelTableTest, AFrequencyReadsADecimalCommaInAnyLocaleAndNeverCutsAtIt) {
    const QString base = QString::number(window->document().bandBase());
    // Saved so it can be restored after the cases, since setDefault applies to the whole process.
    const QLocale before;
    struct Case {
        QLocale locale;
        QString typed;
        const char* channel;  // empty: refused
    };
    // German reads ",55" as .55 = 44 × 0.0125 and still takes a dot (.5625 gives 0045); the C
    // locale refuses "x575" but reads ",575" as .575, giving 0046.
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), base + ",55", "0044"},
        {QLocale(QLocale::German, QLocale::Germany), base + ".5625", "0045"},
        {QLocale::c(), base + "x575", ""},
        {QLocale::c(), base + ",575", "0046"},
    };
    for (const Case& c : cases) {
        // Set before the edit, because the editor reads numbers in the default locale.
        QLocale::setDefault(c.locale);
        dialogs.messages.clear();
        keyInTable(Qt::Key_Insert);
        keyInTable(Qt::Key_Tab);
        keyInTable(Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        keyInTable(Qt::Key_Return);
        // A non-empty channel means the value must be accepted.
        if (*c.channel) {
            EXPECT_TRUE(listed().contains(c.channel)) << c.typed.toStdString();
            EXPECT_TRUE(dialogs.messages.empty()) << c.typed.toStdString();
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.typed.toStdString();
            EXPECT_NE(dialogs.messages[0].lines[0].find("is not a frequency in MHz"), std::string::npos);
            // The refused text was not read past the x as .575.
            EXPECT_FALSE(listed().contains("0046"));
            // Escape drops the new row that the refused value left open.
            keyInTable(Qt::Key_Escape);
        }
    }
    // Restored so that later tests run in the locale they started with.
    QLocale::setDefault(before);
}

TEST_F(ChannelTableTest, TheMarksSetTheDefaultAndPriorityChannels) {
    addInMainWindow("0042");
    const int last = view->model()->rowCount() - 1;
    // Space on a mark cell toggles it; a Priority mark sets the main window's priority scan
    // channel.
    clickCell(last, Priority);
    keyInTable(Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>("mebPriorityScanChannel")->text(), "0042");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Priority Scan Channel");
    clickCell(last, Default);
    keyInTable(Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>("mebDefaultChannel")->text(), "0042");
    // The check box follows the field it stands for.
    EXPECT_EQ(view->model()->index(last, Default).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Ctrl+Z undoes the last step, the default mark, and its box clears again.
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(child<QLineEdit>("mebDefaultChannel")->text(), "0042");
    EXPECT_EQ(view->model()->index(last, Default).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ChannelTableTest, SeveralRowsTakeOneToneInOneStep) {
    // Three new channels at the end, each with the "carrier" tone that undo restores below.
    for (const char* n : {"0042", "0043", "0044"}) addInMainWindow(n);
    const int rows = view->model()->rowCount();
    clickCell(rows - 3, Channel);
    // Shift-click extends the selection from 0042 down to 0044.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(rows - 1, Channel)).center());
    // The table's tone picker and Set Tone button act on every selected row, not only the current
    // one.
    auto* tones = table->findChild<QComboBox*>("cmbTableTone");
    tones->setFocus();
    QTest::keyClicks(tones, "D-023");
    // Keyboard search in the combo box must have found the tone before it is applied.
    ASSERT_EQ(tones->currentText(), "D-023");
    QTest::mouseClick(table->findChild<QPushButton*>("cmdSetTone"), Qt::LeftButton);
    EXPECT_EQ(column(Tone).mid(rows - 3), (QStringList{"D-023", "D-023", "D-023"}));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(43), "0043   D-023");
    // A single undo entry covers all three rows.
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Set Tone of 3 Channels");
    // Clicking the button moved focus, and keyInTable sends to the focus widget, so the view takes
    // focus back first.
    view->setFocus();
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(column(Tone).mid(rows - 3), (QStringList{"carrier", "carrier", "carrier"}));
}

TEST_F(ChannelTableTest, CopyTakesEveryColumnShownAndPasteTakesItBackWithoutABox) {
    addInMainWindow("0042");
    addInMainWindow("0043");
    const int last = view->model()->rowCount() - 1;
    // 0042 gets the priority mark and tone D-023, so the copy shows values that differ from the
    // defaults.
    clickCell(last - 1, Priority);
    keyInTable(Qt::Key_Space);
    clickCell(last - 1, Tone);
    keyInTable(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "D-023");
    keyInTable(Qt::Key_Return);

    // Ctrl+A selects every row, and Ctrl+C copies a header line plus one tab-separated line per
    // row.
    keyInTable(Qt::Key_A, Qt::ControlModifier);
    keyInTable(Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // One line per listed channel, plus the header.
    ASSERT_EQ(lines.size(), listed().size() + 1);
    QStringList header;
    // Header text before its first comma, so "Frequency (MHz), 440-470 mHz" is copied as
    // "Frequency (MHz)".
    for (int c = 0; c < view->model()->columnCount(); ++c)
        header << view->model()->headerData(c, Qt::Horizontal).toString().section(',', 0, 0);  // without the band
    EXPECT_EQ(lines[0].split('\t'), header);
    // lines[0] is the header, so lines[last] holds view row last − 1, which is 0042: position last
    // (positions are 1-based), default no, priority yes.
    EXPECT_EQ(lines[last].split('\t'),
              (QStringList{QString::number(last), "0042", column(Frequency)[last - 1], "D-023", "no", "yes"}));

    // The rows come back from the clipboard, tone and all, with no box.
    clickCell(last - 1, Channel);
    // Selects 0042 and 0043 together so that Delete removes both.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(last, Channel)).center());
    keyInTable(Qt::Key_Delete);
    ASSERT_FALSE(listed().contains("0042"));
    // The header and the two copied rows, so both channels come back.
    QApplication::clipboard()->setText(lines[0] + "\n" + lines[last] + "\n" + lines[last + 1] + "\n");
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    // Every row fits, so no report dialog is made.
    EXPECT_EQ(table->findChild<QDialog*>("frmPlanImport"), nullptr);
    // The two rows come back together and in order.
    EXPECT_EQ(listed().mid(listed().indexOf("0042"), 2), (QStringList{"0042", "0043"}));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042   D-023");

    // The last copy's three columns still paste.
    QApplication::clipboard()->setText("Channel\tFrequency\tTone\n0044\t\t88.5\n");
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    // In cmbChannel the tone is padded to its column, so 88.5 reads "0044    88.5".
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(44), "0044    88.5");
}

TEST_F(ChannelTableTest, APasteNamesTheColumnsItDoesNotRead) {
    // Name and Mode are not columns the table reads; Channel and Tone are.
    QApplication::clipboard()->setText("Name\tChannel\tMode\tTone\nRepeater\t0042\tNFM\t88.5\n");
    QString said;
    auto* poll = new QTimer(window.get());
    poll->setInterval(10);
    // The same polling as answerPasteDialog, but it reads the dialog's label instead of its list.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &said, this] {
        auto* dialog = table->findChild<QDialog*>("frmPlanImport");
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        // Read before the click closes the dialog.
        said = dialog->findChild<QLabel*>("lblPlanImport")->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdImportRowsThatFit"), Qt::LeftButton);
    });
    poll->start();
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    // The closed modal dialog leaves no window active offscreen, so the table takes activation
    // back.
    backToTable();
    // The label names each header it skips, in quotes.
    EXPECT_TRUE(said.contains("\"Name\"") && said.contains("\"Mode\"")) << said.toStdString();
    // The columns it reads still paste: 0042 with tone 88.5.
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042    88.5");
}

TEST_F(ChannelTableTest, PasteOfRowsThatPartlyFitAsksAndAddsTheRowsThatFitOrNothing) {
    const QStringList before = listed();
    const QString base = QString::number(window->document().bandBase());
    // Four rows: 0042 with a tone, a frequency .5380 off the raster (0.538 / 0.0125 = 43.04),
    // 999.0 MHz outside the band, and a plain 0043.
    QApplication::clipboard()->setText("Channel\tFrequency\tTone\n0042\t\t88.5\n\t" + base +
                                       ".5380\t\n\t999.0\t\n0043\t\t\n");
    QStringList shown;
    // The first answer pastes nothing.
    answerPasteDialog("cmdImportNothing", &shown);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    // Only the rows off the raster and outside the band are listed; the other two fit.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(listed(), before) << "nothing pasted";

    shown.clear();
    answerPasteDialog("cmdImportRowsThatFit", &shown);
    // Row 0 is current, so the rows that fit go in below the first channel.
    clickCell(0, Channel);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("line 3: Frequency:")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith("line 4: Frequency: 999.000000 MHz is outside band")) << shown[1].toStdString();
    // 0042 and 0043 land right after the first channel, in clipboard order.
    EXPECT_EQ(listed(), QStringList(before.front()) + QStringList({"0042", "0043"}) + before.mid(1));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042    88.5");
    // The paste is one undo step, and it counts only the rows added.
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Paste 2 Channels");
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listed(), before);
    // Undo also puts carrier back as item 42's tone.
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042   carrier");
}

TEST_F(ChannelTableTest, APasteThatChangesListedChannelsIsReportedEvenWhenEveryRowFits) {
    // Both channels are listed with the carrier tone.
    for (const char* n : {"0042", "0043"}) addInMainWindow(n);
    const QStringList before = listed();
    // 0042 with 88.5 changes a listed channel's tone, 0043 with no tone changes nothing, and 0044
    // is new.
    QApplication::clipboard()->setText("Channel\tTone\n0042\t88.5\n0043\t\n0044\t\n");
    QStringList shown;
    answerPasteDialog("cmdImportNothing", &shown);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    ASSERT_EQ(shown.size(), 2) << "the tone it changes and the row that changes nothing";
    // The report line for 0042 names both its old tone and its new one.
    EXPECT_TRUE(shown[0].startsWith("line 2: Channel 0042")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("carrier") && shown[0].contains("88.5")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith("line 3: Channel 0043")) << shown[1].toStdString();
    // Nothing was pasted: the list and the tone are unchanged.
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042   carrier");

    shown.clear();
    answerPasteDialog("cmdImportRowsThatFit", &shown);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    // The report shows again with the same two rows.
    EXPECT_EQ(shown.size(), 2);
    // Pasting the rows that fit changes listed 0042's tone and adds 0044.
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042    88.5");
    EXPECT_TRUE(listed().contains("0044"));
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Paste 2 Channels") << "the row that changes nothing is not pasted";
}

TEST_F(ChannelTableTest, RowsAsOtherToolsWriteThemPasteWithoutABoxInTheCLocale) {
    // The channels below are worked out for a band base of 440.
    ASSERT_EQ(window->document().bandBase(), 440);
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    // Tab-separated with a decimal comma while the C locale is the default: 462,5625 is 22.5625
    // above the base, and 22.5625 / 0.0125 = 1805; D023N reads as D-023 and 67 as 67.0.
    QApplication::clipboard()->setText("\t462,5625\tD023N\n0100\t\t67\n");
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    // Restored right after the paste.
    QLocale::setDefault(before);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(table->findChild<QDialog*>("frmPlanImport"), nullptr) << "every row fits: no report to answer";
    EXPECT_TRUE(listed().contains("1805"));
    EXPECT_TRUE(listed().contains("0100"));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(1805), "1805   D-023");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(100), "0100    67.0");
}

TEST_F(ChannelTableTest, APastedCsvRowThatAnUnquotedDecimalCommaShiftedIsListedAndNotPasted) {
    ASSERT_EQ(window->document().bandBase(), 440);
    const QStringList before = listed();
    // Comma-separated with a 14-field header; in the first row the unquoted 446,0125 splits into
    // two fields, giving 15.
    QApplication::clipboard()->setText("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                                       "DtcsPolarity,Mode,TStep,Skip,Comment\n"
                                       "0,,446,0125,,,,,,,,,,,Town hall\n"
                                       "1,,446.025000,,,,,,,,,,,,\n");
    QStringList shown;
    // The rows that fit are pasted; the shifted row is only reported.
    answerPasteDialog("cmdImportRowsThatFit", &shown);
    clickCell(0, Channel);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    EXPECT_EQ(shown, QStringList{"line 2: row 2 has 15 fields, the header 14: a decimal comma must be quoted"});
    // 446.025 is 6.025 above the base, and 6.025 / 0.0125 = 482, so only 0482 is pasted, below row
    // 0.
    EXPECT_EQ(listed(), QStringList(before.front()) + QStringList{"0482"} + before.mid(1));
}

TEST_F(ChannelTableTest, HeaderClicksSortTheViewOnlyAndComeBackToTheListsOrder) {
    // 0044 is added before 0042, so the list's end is out of numeric order and a sort shows up.
    for (const char* n : {"0044", "0042"}) addInMainWindow(n);
    const QStringList order = listed();
    QStringList positions;
    // The Position column holds 1-based list positions.
    for (int i = 1; i <= order.size(); ++i) positions << QString::number(i);
    EXPECT_EQ(view->model()->headerData(Position, Qt::Horizontal).toString(), "#");
    EXPECT_EQ(column(Position), positions);
    QStringList ascending = order;
    ascending.sort();
    QStringList descending(ascending.rbegin(), ascending.rend());

    QHeaderView* header = view->horizontalHeader();
    // Clicks the middle of a section in the header's own viewport.
    auto clickHeader = [&](int section) {
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
        QApplication::processEvents();
    };
    // The first click sorts ascending, the second descending, and the third clears the sort.
    clickHeader(Channel);
    EXPECT_EQ(column(Channel), ascending);
    clickHeader(Channel);
    EXPECT_EQ(column(Channel), descending);
    clickHeader(Channel);
    EXPECT_EQ(column(Channel), order) << "the third click gives the list's order back";
    // Positions stay list positions through the sorting.
    EXPECT_EQ(column(Position), positions);
    // Sorted ascending again, then a click on # restores the list's order.
    clickHeader(Channel);
    clickHeader(Position);
    EXPECT_EQ(column(Channel), order) << "a click on # gives the list's order back";
    // No header click changed the list.
    EXPECT_EQ(listed(), order);
}

TEST_F(ChannelTableTest, InsertAndPasteGoInBelowTheCurrentRowAndAddChannelStillAppends) {
    for (const char* n : {"0042", "0043"}) addInMainWindow(n);
    // at is 0042's row; nothing is sorted here, so view and list rows match.
    const int at = static_cast<int>(listed().indexOf("0042"));
    clickCell(at, Channel);
    typeNewRow("0050");
    typeNewRow("0051");  // rows typed one after another keep their order
    EXPECT_EQ(listed().mid(at), (QStringList{"0042", "0050", "0051", "0043"}));
    EXPECT_EQ(column(Channel), listed());
    // 0043 at row at + 3 shows position at + 4, moved down by the two inserted rows.
    EXPECT_EQ(column(Position)[at + 3], QString::number(at + 4));

    // 0042's row stays current, clicked this time in another column.
    clickCell(at, Frequency);
    // Bare channel lines with no header paste as channels.
    QApplication::clipboard()->setText("0060\n0061\n");
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    // The pasted rows go right after 0042, before 0050.
    EXPECT_EQ(listed().mid(at, 4), (QStringList{"0042", "0060", "0061", "0050"}));
    EXPECT_EQ(column(Channel), listed());
    EXPECT_EQ(view->currentIndex().row(), at + 1) << "the pasted rows are selected";
    // A single undo removes both pasted rows.
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listed().mid(at), (QStringList{"0042", "0050", "0051", "0043"}));

    // Ctrl+End makes the last row current, so Insert adds the row after it.
    keyInTable(Qt::Key_End, Qt::ControlModifier);
    typeNewRow("0052");
    EXPECT_EQ(listed().back(), "0052") << "Ctrl+End and Insert: a row at the end";

    // Add Channel appends, whatever row is current in the table.
    addInMainWindow("0070");
    EXPECT_EQ(listed().back(), "0070");
    EXPECT_EQ(column(Channel), listed());
}

TEST_F(ChannelTableTest, AltAndAnArrowMoveTheSelectedRowsOneStepInTheList) {
    // Three channels in a row at the end: 0042, 0043, 0044.
    for (const char* n : {"0042", "0043", "0044"}) addInMainWindow(n);
    const QStringList before = listed();
    // first is 0043's position in the list.
    const int first = static_cast<int>(before.indexOf("0043"));
    QHeaderView* header = view->horizontalHeader();
    // Sorted descending: the move shows the list's order again.
    for (int i = 0; i < 2; ++i) {
        // Two clicks on Channel sort the view descending.
        const int x = header->sectionViewportPosition(Channel) + header->sectionSize(Channel) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    }
    // Row numbers in the sorted view, where 0044 and 0043 are next to each other.
    clickCell(column(Channel).indexOf("0043"), Channel);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(column(Channel).indexOf("0044"), Channel)).center());
    // Move Up is enabled while the table has focus and rows are selected.
    ASSERT_TRUE(action("mnuMoveUp")->isEnabled());
    keyInTable(Qt::Key_Up, Qt::AltModifier);
    // Worked example: …, 0042, 0043, 0044 with 0043 at first; moving 0042 from first − 1 to first
    // + 1 gives …, 0043, 0044, 0042, the selection one step up.
    QStringList moved = before;
    moved.move(first - 1, first + 1);
    EXPECT_EQ(listed(), moved);
    // After the move the view shows the list's order again.
    EXPECT_EQ(column(Channel), moved);
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Move 2 Channels Up");

    keyInTable(Qt::Key_Up, Qt::AltModifier);  // the selection moves along
    // On the second move the channel before 0043, moved[first − 2], goes after 0044.
    EXPECT_EQ(listed().mid(first - 2, 3), (QStringList{"0043", "0044", moved[first - 2]}));
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    // Two moves take two undo steps.
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listed(), before);

    // The list's last row, 0044; the view is unsorted by now.
    clickCell(before.size() - 1, Channel);
    keyInTable(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(listed(), before) << "the last row goes no further";
    keyInTable(Qt::Key_Up, Qt::AltModifier);
    // With one row selected, the undo text names that channel.
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Move Channel 0044 Up");

    // Elsewhere the Edit menu's entries are off, and the keys are the control's.
    QApplication::setActiveWindow(window.get());
    focus(child<QComboBox>("cmbChannelList"));
    // With focus in the main window's combo box, both move entries are disabled.
    EXPECT_FALSE(action("mnuMoveUp")->isEnabled());
    EXPECT_FALSE(action("mnuMoveDown")->isEnabled());
}

TEST_F(ChannelTableTest, TheToneColumnIsAsWideAsItsEditorAndEveryColumnIsInSight) {
    // The header fits in the viewport, so every column shows without scrolling sideways.
    EXPECT_LE(view->horizontalHeader()->length(), view->viewport()->width());
    clickCell(0, Tone);
    keyInTable(Qt::Key_F2);
    auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_GE(editor->width(), editor->sizeHint().width()) << "every tone whole, \"carrier\" and \"100.0\" too";
}

TEST_F(ChannelTableTest, ThePasteReportWrapsALongReasonInsideItsList) {
    // One header, Channel, over one row of 200 characters that is not a channel, so the report
    // lists it with a long reason.
    QApplication::clipboard()->setText("Channel\n" + QString("word ").repeated(40) + "\n");
    int lineHeight = 0;
    QRect row;
    int inside = 0;
    auto* poll = new QTimer(window.get());
    poll->setInterval(10);
    // The locals are captured by reference; the dialog closes before the paste returns, while they
    // are still in scope.
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto* dialog = table->findChild<QDialog*>("frmPlanImport");
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        auto* rows = dialog->findChild<QListWidget*>("lstPlanRows");
        // A short wait lets the list lay out the wrapped item before it is measured.
        QTest::qWait(50);
        lineHeight = rows->fontMetrics().height();
        row = rows->visualItemRect(rows->item(0));
        inside = rows->viewport()->width();
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdImportNothing"), Qt::LeftButton);
    });
    poll->start();
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    ASSERT_GT(lineHeight, 0);
    // An item taller than two font lines has wrapped.
    EXPECT_GT(row.height(), 2 * lineHeight) << "wrapped over several lines";
    // The wrapped item stays inside the list's viewport.
    EXPECT_LE(row.right(), inside);
}

TEST_F(ChannelTableTest, AScreenReaderFindsAFrameMarksThatToggleAndPickersNamedByTheirLabels) {
    // The table window reads as a window named by its title.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(table);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), table->windowTitle());

    addInMainWindow("0042");
    const int last = view->model()->rowCount() - 1;
    QAccessibleTableInterface* grid = QAccessible::queryAccessibleInterface(view)->tableInterface();
    ASSERT_NE(grid, nullptr);
    // In the last row only the Default and Priority cells are checkable, each with a single toggle
    // action; the other cells have no actions.
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        QAccessibleInterface* cell = grid->cellAt(last, c);
        ASSERT_NE(cell, nullptr) << c;
        const bool mark = c == Default || c == Priority;
        EXPECT_EQ(cell->state().checkable, mark) << c;
        QAccessibleActionInterface* actions = cell->actionInterface();
        // A cell with no action interface counts as having no actions.
        EXPECT_EQ(actions ? actions->actionNames() : QStringList(),
                  mark ? QStringList{QAccessibleActionInterface::toggleAction()} : QStringList())
            << c;
    }
    QAccessibleInterface* priority = grid->cellAt(last, Priority);
    EXPECT_FALSE(priority->state().checked);
    // The screen reader's toggle works like Space and sets the priority channel.
    priority->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(child<QLineEdit>("mebPriorityScanChannel")->text(), "0042");
    // The cell is queried again after the toggle so that its new state is read.
    EXPECT_TRUE(grid->cellAt(last, Priority)->state().checked);

    auto* picker = table->findChild<QComboBox*>("cmbTableTone");
    // Finds the label whose buddy is the picker; the picker's name must be that label's text
    // without the & mnemonic or the colon.
    for (QLabel* label : table->findChildren<QLabel*>()) {
        if (label->buddy() != picker) continue;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name),
                  label->text().remove('&').remove(':'));
    }
    clickCell(last, Tone);
    keyInTable(Qt::Key_F2);
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    // The tone editor is named after its column's header.
    EXPECT_EQ(editor->text(QAccessible::Name), view->model()->headerData(Tone, Qt::Horizontal).toString());
}

TEST_F(ChannelTableTest, AScreenReaderHearsTheHeadersAndEveryControlsName) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Table);
    // The view is named "Channels" for a screen reader.
    EXPECT_EQ(access->text(QAccessible::Name), "Channels");
    QAccessibleTableInterface* grid = access->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnDescription(Channel), "Channel");
    // Here the Frequency header keeps the band that the copied header leaves out.
    EXPECT_EQ(grid->columnDescription(Frequency), "Frequency (MHz), 440-470 mHz") << "the band they are shown for";
    EXPECT_EQ(grid->columnDescription(Tone), "Tone");
    EXPECT_EQ(grid->columnDescription(Default), "Default");
    EXPECT_EQ(grid->columnDescription(Priority), "Priority");
    // A cell says what it holds, a mark included.
    QAccessibleInterface* cell = grid->cellAt(0, Default);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->text(QAccessible::Name).isEmpty());
    for (QWidget* control : table->findChildren<QWidget*>()) {
        // focusPolicy() is Qt::NoFocus, which is 0, for widgets that never take focus; those,
        // separate windows and hidden widgets are skipped.
        if (!control->focusPolicy() || control->isWindow() || !control->isVisible()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        // The failure message gives the class and object name, so the unnamed control can be
        // found.
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << control->metaObject()->className() << " "
                                                          << control->objectName().toStdString();
    }
    // Every Edit menu entry other than a separator must have text.
    for (QAction* entry : child<QMenu>("mnuEdit")->actions()) {
        if (!entry->isSeparator()) {
            EXPECT_FALSE(entry->text().isEmpty());
        }
    }
}

}  // namespace
}  // namespace qzt::testing
