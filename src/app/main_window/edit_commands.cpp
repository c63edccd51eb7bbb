#include "app/main_window/edit_commands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>

#include "app/channel_rows.h"
#include "app/channel_table/channel_table_window.h"
#include "app/undo_steps.h"
#include "app/menu_builder.h"
#include "image/editor_document.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

// The line edit a user types into: a field of its own or an editable list's.
QLineEdit* textFieldOf(QWidget* focused) {
    if (auto* field = qobject_cast<QLineEdit*>(focused)) return field;
    if (auto* list = qobject_cast<QComboBox*>(focused)) return list->lineEdit();
    return nullptr;
}

}  // namespace

EditCommands::EditCommands(EditorDocument& document, UndoSteps& undo, Dialogs& dialogs, const BuiltMenus& menus,
                           QWidget* window)
    : QObject(window), document_(document), undo_(undo), dialogs_(dialogs), menus_(menus), window_(window) {
    // The table's rows one place up or down in the list. Alt and an arrow:
    // Ctrl and an arrow move the table's current cell without selecting.
    QAction* moveUp = menus.action(QStringLiteral("mnuMoveUp"));
    QAction* moveDown = menus.action(QStringLiteral("mnuMoveDown"));
    QAction* cut = menus.action(QStringLiteral("mnuCut"));
    QAction* selectAll = menus.action(QStringLiteral("mnuSelectAll"));
    connect(moveUp, &QAction::triggered, this, [this] { if (table_) table_->moveSelectedRows(-1); });
    connect(moveDown, &QAction::triggered, this, [this] { if (table_) table_->moveSelectedRows(1); });
    connect(cut, &QAction::triggered, this, [this] { run(Command::Cut); });
    connect(menus.action(QStringLiteral("mnuCopy")), &QAction::triggered, this, [this] { run(Command::Copy); });
    connect(menus.action(QStringLiteral("mnuPaste")), &QAction::triggered, this, [this] { run(Command::Paste); });
    connect(selectAll, &QAction::triggered, this, [this] { run(Command::SelectAll); });
    // Cut and Select All have nothing to act on outside a field or the table.
    // The window's closing moves the focus after the actions are gone.
    connect(qApp, &QApplication::focusChanged, cut,
            [this, cut = QPointer<QAction>(cut), all = QPointer<QAction>(selectAll)](QWidget*, QWidget* now) {
                const bool rows = textFieldOf(now) != nullptr || (table_ && now && table_->isAncestorOf(now));
                if (cut) cut->setEnabled(rows);
                if (all) all->setEnabled(rows);
            });
    // Only the table's own keys move rows: an open cell's or a list's Alt+Down stays theirs.
    connect(qApp, &QApplication::focusChanged, moveUp,
            [this, up = QPointer<QAction>(moveUp), down = QPointer<QAction>(moveDown)](QWidget*, QWidget* now) {
                const bool rows = table_ && now && now == table_->table();
                if (up) up->setEnabled(rows);
                if (down) down->setEnabled(rows);
            });
}

void EditCommands::run(Command command) {
    QWidget* focused = QApplication::focusWidget();
    if (QLineEdit* field = textFieldOf(focused)) {
        switch (command) {
        case Command::Cut: field->cut(); break;
        case Command::Copy: field->copy(); break;
        case Command::Paste: field->paste(); break;
        case Command::SelectAll: field->selectAll(); break;
        }
        return;
    }
    if (table_ && focused && table_->isAncestorOf(focused)) {
        switch (command) {
        case Command::Cut: table_->cutRows(); break;
        case Command::Copy: table_->copyRows(); break;
        case Command::Paste: table_->pasteRows(); break;
        case Command::SelectAll: table_->selectAllRows(); break;
        }
        return;
    }
    // The main window selects no rows: Copy takes the whole list and Paste
    // adds to it; cutting the whole list on one key would be a trap.
    if (command == Command::Copy) {
        std::vector<int> all(document_.configuration().channels.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        copyChannelRows(document_, all);
    } else if (command == Command::Paste) {
        pasteChannelRows(document_, undo_, window_);
    }
}

void EditCommands::showChannelTable() {
    if (!table_) {
        // A window of its own that closes with the main one.
        table_ = new ChannelTableWindow(document_, undo_, dialogs_, window_);
        connect(table_, &ChannelTableWindow::currentChannelChanged, this, &EditCommands::currentChannelChanged);
        table_->setWindowIcon(window_->windowIcon());
        table_->setEnabled(window_->isEnabled());
        // The shared menus, and with them their keys, work there too.
        buildTableMenuBar(table_->menuBar(), menus_);
    }
    table_->show();
    table_->raise();
    table_->activateWindow();
}

}  // namespace qzt
