// The Edit menu and its undo history. Cut, Copy, Paste and Select All act on
// the text field that has the focus; while one has it, the keys are the
// field's own (a line edit takes its standard keys before any shortcut).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "app/channel_table_window.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "image/radio_models.h"

namespace qzt {

void frmMain::buildEditMenu() {
    history_ = new EditHistory(model_, *this, this);
    mnuEdit_ = new QMenu(QStringLiteral("&Edit  "), this);
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit_->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    menuBar()->insertMenu(mnuSerialPort_->menuAction(), mnuEdit_);

    auto named = [this](QAction* action, const char* name, std::initializer_list<QKeySequence> keys) {
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(QList<QKeySequence>(keys));
        mnuEdit_->addAction(action);
        return action;
    };
    mnuUndo_ = named(history_->stack().createUndoAction(this, QStringLiteral("Undo")), "mnuUndo",
                     {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    mnuRedo_ = named(history_->stack().createRedoAction(this, QStringLiteral("Redo")), "mnuRedo",
                     {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuEdit_->addSeparator()->setObjectName(QStringLiteral("mnuEditBar1"));
    mnuCut_ = named(new QAction(QStringLiteral("Cut"), this), "mnuCut", {QKeySequence(Qt::CTRL | Qt::Key_X)});
    mnuCopy_ = named(new QAction(QStringLiteral("Copy"), this), "mnuCopy", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    mnuPaste_ = named(new QAction(QStringLiteral("Paste"), this), "mnuPaste", {QKeySequence(Qt::CTRL | Qt::Key_V)});
    mnuSelectAll_ =
        named(new QAction(QStringLiteral("Select All"), this), "mnuSelectAll", {QKeySequence(Qt::CTRL | Qt::Key_A)});

    mnuEdit_->addSeparator()->setObjectName(QStringLiteral("mnuEditBar2"));
    mnuChannelTable_ = named(new QAction(QStringLiteral("Channel Table..."), this), "mnuChannelTable",
                             {QKeySequence(Qt::CTRL | Qt::Key_T)});
    connect(mnuChannelTable_, &QAction::triggered, this, &frmMain::mnuChannelTable_Click);
    connect(mnuCut_, &QAction::triggered, this, [this] { editCommand(EditCommand::Cut); });
    connect(mnuCopy_, &QAction::triggered, this, [this] { editCommand(EditCommand::Copy); });
    connect(mnuPaste_, &QAction::triggered, this, [this] { editCommand(EditCommand::Paste); });
    connect(mnuSelectAll_, &QAction::triggered, this, [this] { editCommand(EditCommand::SelectAll); });
}

void frmMain::editCommand(EditCommand command) {
    QWidget* focused = QApplication::focusWidget();
    auto* field = qobject_cast<QLineEdit*>(focused);
    if (field == nullptr) {
        // Elsewhere in the table window the commands are the table's rows.
        if (table_ && focused && table_->isAncestorOf(focused)) {
            switch (command) {
            case EditCommand::Cut: table_->cutRows(); break;
            case EditCommand::Copy: table_->copyRows(); break;
            case EditCommand::Paste: table_->pasteRows(); break;
            case EditCommand::SelectAll: table_->selectAllRows(); break;
            }
        }
        return;
    }
    switch (command) {
    case EditCommand::Cut: field->cut(); break;
    case EditCommand::Copy: field->copy(); break;
    case EditCommand::Paste: field->paste(); break;
    case EditCommand::SelectAll: field->selectAll(); break;
    }
}

EditHistory& frmMain::editHistory() { return *history_; }

ChannelTableWindow* frmMain::channelTableWindow() const { return table_.data(); }

void frmMain::mnuChannelTable_Click() {
    if (!table_) {
        // A window of its own that closes with this one.
        table_ = new ChannelTableWindow(*this);
        table_->setWindowIcon(windowIcon());
        table_->setEnabled(isEnabled());
        // The Edit menu's keys work there too.
        table_->addActions(mnuEdit_->actions());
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
    return WholeState{image_,       model_.snapshot(), radioType_,   bandIndex_,
                      configurationName_, editorFile_, editorSource_, editorChange_};
}

void frmMain::restoreWholeState(const WholeState& state) {
    // The menus' marks as the state had them; the settings file follows, once.
    const bool held = holdSettings_;
    holdSettings_ = true;
    selectBand(state.bandIndex);
    const RadioModel* model = radioModelFor(state.radioType);
    selectModel(model ? model->modelIndex : 0);
    holdSettings_ = held;
    radioType_ = state.radioType;
    bandIndex_ = state.bandIndex;
    if (const Band* band = bandFor(bandIndex_)) bandBase_ = band->baseMHz;
    image_ = state.image;
    model_.replace(state.configuration);
    configurationName_ = state.configurationName;
    editorFile_ = state.editorFile;
    editorSource_ = state.editorSource;
    editorChange_ = state.editorChange;
    saveSettings();
    reportSettingsFailure();
}

}  // namespace qzt
