// The "Channel Table" window: a second view of the editor's configuration,
// driven with keys, the mouse and the clipboard; both windows follow each
// other at once and every edit is a step of the Edit menu's history.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/channel_table_window.h"
#include "image/tone_table.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

class ChannelTableTest : public WindowTest {
protected:
    void SetUp() override {
        start();
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        table = window->channelTableWindow();
        ASSERT_NE(table, nullptr);
        view = table->table();
        tester = std::make_unique<QAbstractItemModelTester>(table->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxyTester = std::make_unique<QAbstractItemModelTester>(view->model(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        QApplication::setActiveWindow(table);
        view->setFocus();
    }

    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < view->model()->rowCount(); ++r) texts << view->model()->index(r, c).data().toString();
        return texts;
    }
    QStringList listed() const {
        QStringList texts;
        auto* list = child<QComboBox>("cmbChannelList");
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    // Offscreen, a closed modal dialog gives the activation back to nobody.
    void backToTable() {
        QApplication::setActiveWindow(table);
        view->setFocus();
    }
    void keyInTable(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Twice: what the key's handling posts runs before the next key, as it would.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void clickCell(int row, int col) {
        const QRect cell = view->visualRect(view->model()->index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }
    void typeNewRow(const QString& text) {
        keyInTable(Qt::Key_Insert);
        QTest::keyClicks(QApplication::focusWidget(), text);
        keyInTable(Qt::Key_Return);
    }
    void addInMainWindow(const QString& number) {
        QApplication::setActiveWindow(window.get());
        auto* list = child<QComboBox>("cmbChannelList");
        focus(list);
        QTest::keyClicks(list->lineEdit(), number);
        click(child<QPushButton>("cmdAddChannel"));
        QApplication::setActiveWindow(table);
        view->setFocus();
    }
    // Answers the left-out rows dialog, which is modal, once it shows.
    void answerPasteDialog(const char* button, QStringList* shown) {
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button, shown, this] {
            auto* dialog = table->findChild<QDialog*>("frmPlanImport");
            if (dialog == nullptr || !dialog->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            const auto* rows = dialog->findChild<QListWidget*>("lstPlanRows");
            for (int i = 0; i < rows->count(); ++i) *shown << rows->item(i)->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        poll->start();
    }

    ChannelTableWindow* table = nullptr;
    QTableView* view = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

TEST_F(ChannelTableTest, ShowsTheListAndFollowsTheMainWindowAndBack) {
    EXPECT_EQ(table->windowTitle(), "Channel Table");
    EXPECT_EQ(column(0), listed());
    addInMainWindow("0042");
    EXPECT_EQ(column(0).back(), "0042");
    EXPECT_EQ(column(1).back(),
              QString::number(window->document().bandBase()) + QStringLiteral(".525000"));

    // Delete in the table: the main window's list loses the row.
    clickCell(view->model()->rowCount() - 1, 0);
    keyInTable(Qt::Key_Delete);
    EXPECT_FALSE(listed().contains("0042"));
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Delete Channel 0042");
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(listed().contains("0042"));
    EXPECT_EQ(column(0), listed());
}

TEST_F(ChannelTableTest, SelectingARowSelectsItsChannelInChannelSelection) {
    addInMainWindow("0042");
    addInMainWindow("0043");
    const int last = view->model()->rowCount() - 1;
    clickCell(last - 1, 1);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->currentIndex(), 42);
    keyInTable(Qt::Key_Return);  // Enter goes down a row
    EXPECT_EQ(view->currentIndex().row(), last);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->currentIndex(), 43);
}

TEST_F(ChannelTableTest, InsertTakesATypedChannelAndRefusesDuplicatesAndBadNumbers) {
    const int rows = view->model()->rowCount();
    typeNewRow("0042");
    EXPECT_EQ(view->model()->rowCount(), rows + 1);
    EXPECT_TRUE(listed().contains("0042"));
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Add Channel 0042");

    typeNewRow("0042");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].lines, std::vector<std::string>{"Channel 0042 is in the list already."});
    keyInTable(Qt::Key_Escape);
    keyInTable(Qt::Key_Escape);
    EXPECT_EQ(view->model()->rowCount(), rows + 1) << "the new row goes away on Escape";

    typeNewRow("2401");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, "Invalid Entry");
    keyInTable(Qt::Key_Escape);
    keyInTable(Qt::Key_Escape);
    EXPECT_EQ(listed().count(), rows + 1);
}

TEST_F(ChannelTableTest, AChannelAddedInTheMainWindowWhileTheNewRowIsOpenGoesInBeforeIt) {
    const int rows = view->model()->rowCount();
    keyInTable(Qt::Key_Insert);
    addInMainWindow("0042");
    ASSERT_EQ(view->model()->rowCount(), rows + 2) << "the new row stays open";
    EXPECT_EQ(column(0)[rows], "0042");
    EXPECT_EQ(column(0)[rows + 1], "");
    clickCell(rows + 1, 0);
    keyInTable(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "0043");
    keyInTable(Qt::Key_Return);
    EXPECT_EQ(column(0).mid(rows), (QStringList{"0042", "0043"}));
    EXPECT_EQ(listed().mid(rows), (QStringList{"0042", "0043"}));
}

TEST_F(ChannelTableTest, AFrequencyOffTheRasterAsksForTheNearestChannel) {
    const int rows = view->model()->rowCount();
    const QString base = QString::number(window->document().bandBase());
    dialogs.answers = {MessageAnswer::Yes};
    keyInTable(Qt::Key_Insert);
    keyInTable(Qt::Key_Tab);  // the frequency cell of the new row
    keyInTable(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), base + ".5251");
    keyInTable(Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_NE(dialogs.messages[0].lines[0].find("nearest channel is 0042"), std::string::npos);
    EXPECT_EQ(view->model()->rowCount(), rows + 1);
    EXPECT_TRUE(listed().contains("0042"));
}

TEST_F(ChannelTableTest, KeysEditAToneCellAndAnExistingRowsFrequency) {
    addInMainWindow("0042");
    const int last = view->model()->rowCount() - 1;
    clickCell(last, 2);
    keyInTable(Qt::Key_F2);
    auto* tones = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(tones, nullptr) << "the tone cell edits with the scanner's tone list";
    QTest::keyClicks(tones, "D-023");
    keyInTable(Qt::Key_Return);
    EXPECT_EQ(column(2)[last], "D-023");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042   D-023");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Set Tone of Channel 0042");

    // A frequency typed over a row's picks that row's channel, tone and all.
    const QString base = QString::number(window->document().bandBase());
    clickCell(last, 1);
    keyInTable(Qt::Key_F2);
    keyInTable(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), base + ".5375");
    keyInTable(Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(column(0)[last], "0043");
    EXPECT_FALSE(listed().contains("0042"));
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Change Channel to 0043");
    keyInTable(Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(column(0)[last], "0042");
}

TEST_F(ChannelTableTest, AFrequencyReadsADecimalCommaInAnyLocaleAndNeverCutsAtIt) {
    const QString base = QString::number(window->document().bandBase());
    const QLocale before;
    struct Case {
        QLocale locale;
        QString typed;
        const char* channel;  // empty: refused
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), base + ",55", "0044"},
        {QLocale(QLocale::German, QLocale::Germany), base + ".5625", "0045"},
        {QLocale::c(), base + "x575", ""},
        {QLocale::c(), base + ",575", "0046"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        dialogs.messages.clear();
        keyInTable(Qt::Key_Insert);
        keyInTable(Qt::Key_Tab);
        keyInTable(Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        keyInTable(Qt::Key_Return);
        if (*c.channel) {
            EXPECT_TRUE(listed().contains(c.channel)) << c.typed.toStdString();
            EXPECT_TRUE(dialogs.messages.empty()) << c.typed.toStdString();
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.typed.toStdString();
            EXPECT_NE(dialogs.messages[0].lines[0].find("is not a frequency in MHz"), std::string::npos);
            EXPECT_FALSE(listed().contains("0046"));
            keyInTable(Qt::Key_Escape);
            keyInTable(Qt::Key_Escape);
        }
    }
    QLocale::setDefault(before);
}

TEST_F(ChannelTableTest, TheMarksSetTheDefaultAndPriorityChannels) {
    addInMainWindow("0042");
    const int last = view->model()->rowCount() - 1;
    clickCell(last, 4);
    keyInTable(Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>("mebPriorityScanChannel")->text(), "0042");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Priority Scan Channel");
    clickCell(last, 3);
    keyInTable(Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>("mebDefaultChannel")->text(), "0042");
    EXPECT_EQ(view->model()->index(last, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(child<QLineEdit>("mebDefaultChannel")->text(), "0042");
    EXPECT_EQ(view->model()->index(last, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ChannelTableTest, SeveralRowsTakeOneToneInOneStep) {
    for (const char* n : {"0042", "0043", "0044"}) addInMainWindow(n);
    const int rows = view->model()->rowCount();
    clickCell(rows - 3, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(rows - 1, 0)).center());
    auto* tones = table->findChild<QComboBox*>("cmbTableTone");
    tones->setFocus();
    QTest::keyClicks(tones, "D-023");
    ASSERT_EQ(tones->currentText(), "D-023");
    QTest::mouseClick(table->findChild<QPushButton*>("cmdSetTone"), Qt::LeftButton);
    EXPECT_EQ(column(2).mid(rows - 3), (QStringList{"D-023", "D-023", "D-023"}));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(43), "0043   D-023");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Set Tone of 3 Channels");
    view->setFocus();
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(column(2).mid(rows - 3), (QStringList{"carrier", "carrier", "carrier"}));
}

TEST_F(ChannelTableTest, CopyGivesTabSeparatedRowsWithAHeader) {
    addInMainWindow("0042");
    keyInTable(Qt::Key_A, Qt::ControlModifier);
    keyInTable(Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), listed().size() + 1);
    EXPECT_EQ(lines[0], "Channel\tFrequency\tTone");
    EXPECT_EQ(lines.back(), QString("0042\t%1.525000\tcarrier").arg(window->document().bandBase()));
}

TEST_F(ChannelTableTest, PasteOfRowsThatPartlyFitAsksAndAddsTheRowsThatFitOrNothing) {
    const QStringList before = listed();
    const QString base = QString::number(window->document().bandBase());
    QApplication::clipboard()->setText("Channel\tFrequency\tTone\n0042\t\t88.5\n\t" + base +
                                       ".5380\t\n\t999.0\t\n0043\t\t\n");
    QStringList shown;
    answerPasteDialog("cmdImportNothing", &shown);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(listed(), before) << "nothing pasted";

    shown.clear();
    answerPasteDialog("cmdImportRowsThatFit", &shown);
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    backToTable();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("line 3: Frequency:")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith("line 4: Frequency: 999.000000 MHz is outside band")) << shown[1].toStdString();
    EXPECT_EQ(listed(), QStringList(before) << "0042" << "0043");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042    88.5");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Paste 2 Channels");
    keyInTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(42), "0042   carrier");
}

TEST_F(ChannelTableTest, RowsAsOtherToolsWriteThemPasteWithoutABoxInTheCLocale) {
    ASSERT_EQ(window->document().bandBase(), 440);
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    QApplication::clipboard()->setText("\t462,5625\tD023N\n0100\t\t67\n");
    keyInTable(Qt::Key_V, Qt::ControlModifier);
    QLocale::setDefault(before);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(table->findChild<QDialog*>("frmPlanImport"), nullptr) << "every row fits: no report to answer";
    EXPECT_TRUE(listed().contains("1805"));
    EXPECT_TRUE(listed().contains("0100"));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(1805), "1805   D-023");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(100), "0100    67.0");
}

TEST_F(ChannelTableTest, SortingSortsTheViewOnly) {
    for (const char* n : {"0044", "0042"}) addInMainWindow(n);
    const QStringList order = listed();
    view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    QStringList sorted = order;
    sorted.sort();
    EXPECT_EQ(column(0), sorted);
    EXPECT_EQ(listed(), order);
}

TEST_F(ChannelTableTest, AScreenReaderHearsTheHeadersAndEveryControlsName) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Table);
    EXPECT_EQ(access->text(QAccessible::Name), "Channels");
    QAccessibleTableInterface* grid = access->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnDescription(0), "Channel");
    EXPECT_EQ(grid->columnDescription(1), "Frequency (MHz), 440-470 mHz") << "the band they are shown for";
    EXPECT_EQ(grid->columnDescription(2), "Tone");
    EXPECT_EQ(grid->columnDescription(3), "Default");
    EXPECT_EQ(grid->columnDescription(4), "Priority");
    // A cell says what it holds, a mark included.
    QAccessibleInterface* cell = grid->cellAt(0, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->text(QAccessible::Name).isEmpty());
    for (QWidget* control : table->findChildren<QWidget*>()) {
        if (!control->focusPolicy() || control->isWindow() || !control->isVisible()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << control->metaObject()->className() << " "
                                                          << control->objectName().toStdString();
    }
    for (QAction* entry : child<QMenu>("mnuEdit")->actions()) {
        if (!entry->isSeparator()) {
            EXPECT_FALSE(entry->text().isEmpty());
        }
    }
}

}  // namespace
}  // namespace qzt::testing
