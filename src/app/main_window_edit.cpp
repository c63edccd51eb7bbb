// The Edit menu and its undo history. Cut, Copy, Paste and Select All act on
// the text field that has the focus; while one has it, the keys are the
// field's own (a line edit takes its standard keys before any shortcut).
// Elsewhere they act on channel rows: the table's selected rows, or in this
// window the whole channel list, which it shows as one.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <algorithm>

#include "app/channel_rows.h"
#include "app/channel_table_window.h"
#include "app/menu_builder.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "app/main_window/editor_status.h"
#include "app/plan_import_dialog.h"
#include "image/channel_numbers.h"
#include "image/configuration_steps.h"
#include "image/radio_models.h"
#include "image/tone_table.h"
#include "plan/pasted_rows.h"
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

void frmMain::connectEditMenu() {
    // The table's rows one place up or down in the list. Alt and an arrow:
    // Ctrl and an arrow move the table's current cell without selecting.
    QAction* moveUp = menus_.action(QStringLiteral("mnuMoveUp"));
    QAction* moveDown = menus_.action(QStringLiteral("mnuMoveDown"));
    connect(moveUp, &QAction::triggered, this, [this] { if (table_) table_->moveSelectedRows(-1); });
    connect(moveDown, &QAction::triggered, this, [this] { if (table_) table_->moveSelectedRows(1); });
    connect(mnuChannelTable_, &QAction::triggered, this, &frmMain::mnuChannelTable_Click);
    connect(mnuCut_, &QAction::triggered, this, [this] { editCommand(EditCommand::Cut); });
    connect(mnuCopy_, &QAction::triggered, this, [this] { editCommand(EditCommand::Copy); });
    connect(mnuPaste_, &QAction::triggered, this, [this] { editCommand(EditCommand::Paste); });
    connect(mnuSelectAll_, &QAction::triggered, this, [this] { editCommand(EditCommand::SelectAll); });
    // Cut and Select All have nothing to act on outside a field or the table.
    // The window's closing moves the focus after the actions are gone.
    connect(qApp, &QApplication::focusChanged, mnuCut_,
            [this, cut = QPointer<QAction>(mnuCut_), all = QPointer<QAction>(mnuSelectAll_)](QWidget*, QWidget* now) {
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

void frmMain::editCommand(EditCommand command) {
    QWidget* focused = QApplication::focusWidget();
    if (QLineEdit* field = textFieldOf(focused)) {
        switch (command) {
        case EditCommand::Cut: field->cut(); break;
        case EditCommand::Copy: field->copy(); break;
        case EditCommand::Paste: field->paste(); break;
        case EditCommand::SelectAll: field->selectAll(); break;
        }
        return;
    }
    if (table_ && focused && table_->isAncestorOf(focused)) {
        switch (command) {
        case EditCommand::Cut: table_->cutRows(); break;
        case EditCommand::Copy: table_->copyRows(); break;
        case EditCommand::Paste: table_->pasteRows(); break;
        case EditCommand::SelectAll: table_->selectAllRows(); break;
        }
        return;
    }
    // This window selects no rows: Copy takes the whole list and Paste adds
    // to it; cutting the whole list on one key would be a trap.
    if (command == EditCommand::Copy) {
        std::vector<int> all(document_.configuration().channels.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        copyChannelRows(document_, all);
    } else if (command == EditCommand::Paste) {
        pasteChannelRows(document_, *history_, this);
    }
}

EditHistory& frmMain::editHistory() { return *history_; }

ChannelTableWindow* frmMain::channelTableWindow() const { return table_.data(); }

void frmMain::mnuChannelTable_Click() {
    if (!table_) {
        // A window of its own that closes with this one.
        table_ = new ChannelTableWindow(document_, *history_, dialogs_, this);
        // The main window's Channel Selection follows the table's current row.
        connect(table_, &ChannelTableWindow::currentChannelChanged, this, &frmMain::selectInChannelSelection);
        table_->setWindowIcon(windowIcon());
        table_->setEnabled(isEnabled());
        // The shared menus, and with them their keys, work there too.
        buildTableMenuBar(table_->menuBar(), menus_);
    }
    table_->show();
    table_->raise();
    table_->activateWindow();
}

void frmMain::selectInChannelSelection(int number) {
    if (number < 0 || number >= cmbChannel_->count()) return;
    cmbChannel_->setCurrentIndex(number);
}

WholeState frmMain::wholeState() const {
    return WholeState{document_.image(),    document_.snapshot(),     document_.selections(), configurationName_,
                      status_->editorFile(), status_->editorSource(), status_->editorChange(), loadedModelCode_};
}

void frmMain::restoreWholeState(const WholeState& state) {
    // The menus' marks as the state had them; the settings file follows, once.
    const bool held = holdSettings_;
    holdSettings_ = true;
    document_.image() = state.image;
    document_.restoreSelections(state.selections);
    document_.replace(state.configuration);
    holdSettings_ = held;
    configurationName_ = state.configurationName;
    loadedModelCode_ = state.loadedModelCode;
    saveSettings();
    reportSettingsFailure();
    status_->restored(state);
}

}  // namespace qzt
