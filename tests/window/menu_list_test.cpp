// The windows' menus come from one list of entries: each key is one
// command's only, and the Channel Table reaches the shared commands through
// the same actions, keys included.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <map>

#include "app/channel_table/channel_table_model.h"
#include "app/channel_table/channel_table_window.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

class MenuListTest : public WindowTest {
protected:
    // Same start-up as the layout tests: start() runs before every test body.
    void SetUp() override { start(); }
};

TEST_F(MenuListTest, NoKeyIsTakenTwice) {
    // Maps each key sequence, written in portable text form, to the object name of the first
    // action that claimed it. emplace returns false for a repeat, with at pointing to the earlier
    // owner, and both names go into the failure message. Every shortcut of an action is checked,
    // not only its first.
    std::map<QString, QString> owner;
    for (QAction* entry : window->findChildren<QAction*>()) {
        for (const QKeySequence& keys : entry->shortcuts()) {
            const QString text = keys.toString(QKeySequence::PortableText);
            const auto [at, fresh] = owner.emplace(text, entry->objectName());
            EXPECT_TRUE(fresh) << text.toStdString() << " is taken by " << at->second.toStdString() << " and "
                               << entry->objectName().toStdString();
        }
    }
    // std::map::count is 0 or 1, so these lines only require that Ctrl+O and Ctrl+R are bound at
    // all.
    EXPECT_EQ(owner.count("Ctrl+O"), 1u);
    EXPECT_EQ(owner.count("Ctrl+R"), 1u);
}

TEST_F(MenuListTest, TheChannelTableReachesTheRadioCommandsByMenuAndKey) {
    // Ctrl+T on the main window must open the Channel Table. Its menu titles are trimmed, so
    // trailing spaces like those in the main window's titles do not matter.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    QApplication::processEvents();
    ChannelTableWindow* table = window->channelTableWindow();
    ASSERT_NE(table, nullptr);
    QStringList menus;
    for (QAction* menu : table->menuBar()->actions()) menus << menu->text().trimmed();
    EXPECT_EQ(menus, (QStringList{"&Edit", "&Operations"}));

    // The same action as the main window's, so its handler and its key go with it.
    QMenu* operations = table->menuBar()->actions().at(1)->menu();
    ASSERT_NE(operations, nullptr);
    // contains compares pointers, so the Operations menu holds the main window's own QAction and
    // not a copy.
    EXPECT_TRUE(operations->actions().contains(action("mnuVerifyScanner")));

    // The table window is made active and its view focused, so Ctrl+R is typed inside the table.
    // The spy on the main window's action counts one trigger, showing the key reaches the shared
    // action.
    QApplication::setActiveWindow(table);
    table->table()->setFocus();
    QSignalSpy read(action("mnuReadScanner"), &QAction::triggered);
    QTest::keyClick(table->table(), Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(read.count(), 1);
}

TEST_F(MenuListTest, EscapeEndsAnOpenCellEditFirstThenClosesTheTable) {
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    QApplication::processEvents();
    ChannelTableWindow* table = window->channelTableWindow();
    ASSERT_NE(table, nullptr);
    QApplication::setActiveWindow(table);
    QTableView* view = table->table();
    view->setFocus();
    // F2 on row 0 of the channel column opens a cell editor; editing() is true while the focused
    // widget lies inside the view's viewport.
    view->setCurrentIndex(view->model()->index(0, ChannelTableModel::ChannelColumn));
    QTest::keyClick(view, Qt::Key_F2);
    QApplication::processEvents();
    const auto editing = [view] { return view->viewport()->isAncestorOf(QApplication::focusWidget()); };
    ASSERT_TRUE(editing()) << "a cell editor has the focus";

    // The first Escape only ends the edit and the table stays open; the second, sent to the widget
    // that then has the focus, hides the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(editing());
    EXPECT_TRUE(table->isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(table->isVisible());
}

}  // namespace
}  // namespace qzt::testing
