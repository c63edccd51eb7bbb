#pragma once
// "Channel Table": the channel list of the editor's configuration as a
// spreadsheet, a second view beside the main window. It edits through the
// configuration's operations in the Edit menu's undo history, so each window
// follows the other's edits at once. Refuses what Add Channel refuses, and
// beyond it a channel listed already and a 51st channel, each with a message.
#include <QWidget>
#include <string>
#include <vector>

#include "app/channel_table/channel_table_model.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenuBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace qzt {

class UndoSteps;
class EditorDocument;
class Teller;

class ChannelTableWindow : public QWidget, private ChannelTableModel::Editor {
    Q_OBJECT
public:
    // Edits document through history; its boxes go to teller.
    ChannelTableWindow(EditorDocument& document, UndoSteps& undo, Teller& teller, QWidget* parent);

    QTableView* table() const { return table_; }
    // The menus it shares with the main window go here.
    QMenuBar* menuBar() const { return menuBar_; }
    ChannelTableModel* tableModel() const { return model_; }

    // The Edit menu's commands while the table has the focus.
    void copyRows();
    void cutRows();
    void pasteRows();
    void selectAllRows();
    // Several rows at once, each one undo step.
    void deleteSelectedRows();
    void setToneOfSelectedRows(int toneCode);
    void clearTonesOfSelectedRows();
    // An empty row below the current row, to type a channel or frequency into.
    void insertRow();
    // The selected rows one place up (step -1) or down (+1) in the list, one undo step.
    void moveSelectedRows(int step);

signals:
    // The current row is channel number n (0..2399).
    void currentChannelChanged(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool editCell(int row, bool newRow, int column, const QString& text) override;
    void setMark(int row, int column, bool on) override;
    bool editTone(int row, int toneCode) override;
    bool editChannel(int row, bool newRow, const std::string& typed);
    bool editFrequency(int row, bool newRow, const QString& typed);
    // Puts number at row (the new row inserts it there); refuses a duplicate or a 51st.
    bool placeChannel(int row, bool newRow, int number);
    void replaceChannel(int row, const std::string& was, int number);
    void refuse(const std::vector<std::string>& lines);
    // After a box: the table window active again, the keys in its current cell.
    void takeFocusBack();
    // Ctrl+Tab and Ctrl+Shift+Tab: the focus to the next or previous control.
    bool leavesByKey(QKeyEvent* event);
    // Positions in the list of the selected rows (else the current row), in the view's order.
    std::vector<int> selectedPositions() const;
    void followCurrentRow();
    // Where Insert and Paste put rows: below the current row, so rows typed
    // one after another keep their order and Ctrl+End adds at the end.
    int placeAfterCurrentRow() const;
    void selectPositions(int first, int last, int column);
    void sortByHeader(int section);
    void showListOrder();

    EditorDocument& document_;
    UndoSteps& undo_;
    Teller& teller_;
    ChannelTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* table_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QComboBox* cmbTableTone_ = nullptr;
    QPushButton* cmdSetTone_ = nullptr;
    QPushButton* cmdClearTones_ = nullptr;
    QPushButton* cmdInsertRow_ = nullptr;
    QPushButton* cmdDeleteRows_ = nullptr;
    int sortColumn_ = -1;  // -1: the list's order
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace qzt
