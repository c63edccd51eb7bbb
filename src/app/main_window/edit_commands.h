#pragma once
// The Edit menu's commands and the Channel Table they reach. Cut, Copy,
// Paste and Select All act on the text field that has the focus; while one
// has it, the keys are the field's own (a line edit takes its standard keys
// before any shortcut). Elsewhere they act on channel rows: the table's
// selected rows, or in the main window the whole channel list, which it
// shows as one.
#include <QObject>
#include <QPointer>

class QWidget;

namespace qzt {

class ChannelTableWindow;
class UndoSteps;
class EditorDocument;
class Dialogs;
struct BuiltMenus;

class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(EditorDocument& document, UndoSteps& undo, Dialogs& dialogs, const BuiltMenus& menus,
                 QWidget* window);

    enum class Command { Cut, Copy, Paste, SelectAll };
    void run(Command command);

    // Shows the Channel Table, loading it first.
    void showChannelTable();
    // The table while it is loaded, else null.
    ChannelTableWindow* channelTable() const { return table_.data(); }

signals:
    // The table's current row names channel number n.
    void currentChannelChanged(int number);

private:
    EditorDocument& document_;
    UndoSteps& undo_;
    Dialogs& dialogs_;
    const BuiltMenus& menus_;
    QWidget* window_ = nullptr;
    QPointer<ChannelTableWindow> table_;
};

}  // namespace qzt
