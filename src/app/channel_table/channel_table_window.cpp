/*
 * Provides a window that shows ChannelTableModel through a QSortFilterProxyModel, and acts as the
 * model's Editor: cell edits come back to editCell, setMark and editTone, which check the input,
 * report refusals through the Teller, and change the EditorDocument, most of them inside
 * undo_.group steps. A view index is mapped to a model row with mapToSource and then to a list
 * position with positionOf; after a change, the reverse path puts the current cell back. The
 * buttons, the keys caught in eventFilter, and the copy, cut, paste and move entry points all act
 * on selectedPositions(). Sorting is driven by sortByHeader, and a move forces the list's own
 * order back.
 */
#include "app/channel_table/channel_table_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "app/undo_steps.h"
#include "app/channel_rows.h"
#include "image/editor_document.h"
#include "image/field_table.h"
#include "ui/dialogs.h"
#include "image/channel_numbers.h"
#include "image/configuration_steps.h"
#include "image/frequency_reading.h"
#include "image/tone_reading.h"
#include "image/tone_table.h"
#include "plan/channel_list_edit.h"
#include "plan/plan_rows.h"

namespace qzt {
namespace {

// Used as the window title, its accessible name, and the title of every message box it raises.
constexpr const char* kTitle = "Channel Table";

// An item's index in this list is its tone code, which the delegate's findText and the tone box's
// currentIndex both rely on.
QStringList toneTexts() {
    QStringList texts;
    for (int code = 0; code < kToneCount; ++code) texts << QString::fromStdString(toneName(code));
    return texts;
}

// The width an editable list of the tones asks for, as its own size hint
// would give it, without making one.
int toneEditorWidth(const QWidget* view) {
    // Measures the longest tone name, adds one 'x' as margin, and lets the style size an editable
    // combo box around it.
    const QFontMetrics metrics(view->font());
    int text = 0;
    for (const QString& tone : toneTexts()) text = std::max(text, metrics.horizontalAdvance(tone));
    QStyleOptionComboBox option;
    option.initFrom(view);
    option.editable = true;
    // The list's own margin around its longest text.
    const QSize contents(text + metrics.horizontalAdvance(QLatin1Char('x')), metrics.height());
    return view->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, view).width();
}

// The tone cell is edited by picking from the scanner's tone list, or by
// typing a tone as other tools write it ("67", "D023N").
class ToneDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the tone column gets a combo box. It is editable so that a tone can be typed, and
    // NoInsert keeps typed text out of its items.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != ChannelTableModel::ToneColumn) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setAccessibleName(QStringLiteral("Tone"));
        box->addItems(toneTexts());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Text that is not in the list (findText gives -1) starts the box on the first item,
            // code 0.
            box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
            // What the user types replaces the tone, as in any cell.
            if (box->lineEdit()) box->lineEdit()->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A tone picked from the list is its code; anything typed is read as text.
            const int picked = box->findText(box->currentText());
            if (picked >= 0)
                model->setData(index, picked, ChannelTableModel::ToneCodeRole);
            else
                model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    // Only the Default and Priority columns are at or after DefaultColumn. A Base colour with
    // lightness under 128 is taken to be a dark palette.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem marked(option);
        // Fusion draws a check box's edge from the window colour, which in a
        // dark palette vanishes on the cell; the text colour keeps it seen.
        if (index.column() >= ChannelTableModel::DefaultColumn && marked.palette.color(QPalette::Base).lightness() < 128)
            marked.palette.setColor(QPalette::Window, marked.palette.color(QPalette::Text));
        QStyledItemDelegate::paint(painter, marked, index);
    }
};

}  // namespace

ChannelTableWindow::ChannelTableWindow(EditorDocument& document, UndoSteps& undo, Teller& teller, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), undo_(undo), teller_(teller) {
    setObjectName(QStringLiteral("frmChannelTable"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAccessibleName(QString::fromLatin1(kTitle));

    // The window passes itself as the model's Editor, so every cell edit comes back to its own
    // methods.
    model_ = new ChannelTableModel(document_, *this, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Sorting compares SortRole values, such as channel numbers and tone codes, not the shown
    // text.
    sorted_->setSortRole(ChannelTableModel::SortRole);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("tblChannels"));
    table_->setAccessibleName(QStringLiteral("Channels"));
    table_->setAccessibleDescription(
        QStringLiteral("One row per channel of the list: channel number, frequency, tone, default and priority marks"));
    table_->setModel(sorted_);
    table_->setItemDelegate(new ToneDelegate(table_));
    // The header clicks sort as sortByHeader() says, not as the view would.
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ChannelTableWindow::sortByHeader);
    // The table starts in list order, with the indicator on "#".
    showListOrder();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing on a cell start editing it.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setTabKeyNavigation(true);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Headers whole at any scale; a column's width does not follow later edits.
    table_->resizeColumnsToContents();
    // The tone column as wide as its editor, which shows every tone whole.
    const int toneWidth = toneEditorWidth(table_);
    if (table_->columnWidth(ChannelTableModel::ToneColumn) < toneWidth)
        table_->setColumnWidth(ChannelTableModel::ToneColumn, toneWidth);
    table_->verticalHeader()->setVisible(false);
    // The filter on the table handles Delete, Insert, Escape and Enter; the one on the tone box
    // lets Ctrl+Tab leave it.
    table_->installEventFilter(this);

    auto* toneLabel = new QLabel(QStringLiteral("&Tone for the selected rows:"), this);
    cmbTableTone_ = new QComboBox(this);
    cmbTableTone_->setObjectName(QStringLiteral("cmbTableTone"));
    // Named before its items come: a screen reader would otherwise know it by its value.
    cmbTableTone_->setAccessibleName(QStringLiteral("Tone for the selected rows"));
    cmbTableTone_->addItems(toneTexts());
    toneLabel->setBuddy(cmbTableTone_);
    cmbTableTone_->installEventFilter(this);
    // The accessible name drops the '&' that marks the mnemonic.
    auto button = [this](const char* name, const char* caption, const char* description) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString(QString::fromLatin1(caption)).remove(QLatin1Char('&')));
        b->setAccessibleDescription(QString::fromLatin1(description));
        return b;
    };
    cmdSetTone_ = button("cmdSetTone", "&Set Tone", "Sets the chosen tone on every selected row");
    cmdClearTones_ = button("cmdClearTones", "&Clear Tones", "Sets carrier on every selected row");
    cmdInsertRow_ = button("cmdInsertRow", "&Insert",
                           "Adds an empty row below the current row to type a channel or frequency into");
    cmdDeleteRows_ = button("cmdDeleteRows", "&Delete", "Removes the selected rows from the channel list");

    auto* tools = new QHBoxLayout;
    tools->addWidget(toneLabel);
    tools->addWidget(cmbTableTone_);
    tools->addWidget(cmdSetTone_);
    tools->addWidget(cmdClearTones_);
    tools->addStretch();
    tools->addWidget(cmdInsertRow_);
    tools->addWidget(cmdDeleteRows_);
    auto* layout = new QVBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    layout->setMenuBar(menuBar_);
    layout->addWidget(table_);
    layout->addLayout(tools);

    // The box's current index is the tone code; with no item chosen it is -1, which
    // setToneOfSelectedRows ignores.
    connect(cmdSetTone_, &QPushButton::clicked, this, [this] { setToneOfSelectedRows(cmbTableTone_->currentIndex()); });
    connect(cmdClearTones_, &QPushButton::clicked, this, &ChannelTableWindow::clearTonesOfSelectedRows);
    connect(cmdInsertRow_, &QPushButton::clicked, this, &ChannelTableWindow::insertRow);
    connect(cmdDeleteRows_, &QPushButton::clicked, this, &ChannelTableWindow::deleteSelectedRows);
    // Moving the current row tells listeners the channel number it shows.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ChannelTableWindow::followCurrentRow);
    // The new row goes away when its editing is given up.
    connect(table_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // RevertModelCache is the hint for cancelled editing; after a committed edit the
                // new row stays until the model turns it into a channel.
                if (hint == QAbstractItemDelegate::RevertModelCache) model_->dropNewRow();
            });
    auto* closeKey = new QShortcut(QKeySequence(QKeySequence::Close), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    // Every column in sight at first, the tools below too.
    const QMargins margins = layout->contentsMargins();
    // Needed width: the columns, the vertical scroll bar, both frame edges, and the layout's side
    // margins; at least 520 and the layout's own hint, with a height of 420.
    const int columns = table_->horizontalHeader()->length() + table_->verticalScrollBar()->sizeHint().width() +
                        2 * table_->frameWidth() + margins.left() + margins.right();
    resize(std::max({520, columns, layout->sizeHint().width()}), 420);
}

void ChannelTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown, the window's style and fonts are its own: the columns may need more room than first reckoned.
    const int missing = table_->horizontalHeader()->length() - table_->viewport()->width();
    // The window only grows here, by the columns' shortfall, and never shrinks.
    if (missing > 0) resize(width() + missing, height());
}

bool ChannelTableWindow::eventFilter(QObject* watched, QEvent* event) {
    // Keys typed into a cell go to its editor, not here. Tab moves between cells; Ctrl+Tab leaves the table, as in a spreadsheet
    // (the tone list would take it for a search).
    if (event->type() == QEvent::KeyPress && leavesByKey(static_cast<QKeyEvent*>(event))) return true;
    // Delete, Insert, Escape and Enter are handled only for keys that reach the table itself.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            deleteSelectedRows();
            return true;
        }
        if (key == Qt::Key_Insert) {
            insertRow();
            return true;
        }
        // An open cell edit takes its Escape first; then the new row goes, then the window.
        if (key == Qt::Key_Escape) {
            if (model_->hasNewRow())
                model_->dropNewRow();
            else
                close();
            return true;
        }
        // Enter on a cell goes down a row, as in a spreadsheet; an editor's
        // Enter, which comes up here too, only ends the editing.
        const QModelIndex current = table_->currentIndex();
        // An editor's Enter arrives while the editor has the focus, so table_->hasFocus() keeps it
        // from moving the row; on the last row, Enter falls through to the default handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->hasFocus() && current.isValid() &&
            current.row() + 1 < sorted_->rowCount()) {
            table_->setCurrentIndex(sorted_->index(current.row() + 1, current.column()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChannelTableWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab is checked for keys that reach the window itself, outside the filtered widgets.
    if (!leavesByKey(event)) QWidget::keyPressEvent(event);
}

// Ctrl+Tab moves forward, and Ctrl+Shift+Tab or Ctrl+Backtab moves back; on true the caller
// consumes the key, because the focus has already moved.
bool ChannelTableWindow::leavesByKey(QKeyEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return false;
    const bool back = event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (!back && event->key() != Qt::Key_Tab) return false;
    focusNextPrevChild(!back);
    return true;
}

// An error box with only OK, then the focus goes back to the table.
void ChannelTableWindow::refuse(const std::vector<std::string>& lines) {
    teller_.message(kTitle, lines, MessageIcon::Error, MessageButtons::Ok);
    takeFocusBack();
}

// back runs at once and again from a zero-delay timer once the event loop has run.
void ChannelTableWindow::takeFocusBack() {
    // A box belongs to the main window, which its closing activates; the
    // keys belong to the cell the user was at. Once more after the window
    // system has had its say.
    const auto back = [this] {
        // A hidden window is neither raised nor given the focus.
        if (!isVisible()) return;
        raise();
        activateWindow();
        table_->setFocus(Qt::OtherFocusReason);
    };
    back();
    QTimer::singleShot(0, this, back);
}

std::vector<int> ChannelTableWindow::selectedPositions() const {
    std::vector<std::pair<int, int>> rows;  // view row, list position
    const int listed = static_cast<int>(document_.configuration().channels.size());
    QModelIndexList chosen = table_->selectionModel()->selectedRows();
    // Ctrl and an arrow move without selecting: the row the keys are on counts, as a spreadsheet's cell would.
    if (chosen.isEmpty() && table_->currentIndex().isValid()) chosen << table_->currentIndex();
    for (const QModelIndex& index : chosen) {
        const int position = model_->positionOf(sorted_->mapToSource(index).row());
        // The new row (position -1) and positions past the live list are skipped.
        if (position >= 0 && position < listed) rows.emplace_back(index.row(), position);
    }
    // Pairs sort by view row first, so the positions follow the order on screen: sorted by
    // frequency, descending, they come in that order, not list order.
    std::sort(rows.begin(), rows.end());
    std::vector<int> positions;
    for (const auto& row : rows) positions.push_back(row.second);
    return positions;
}

void ChannelTableWindow::followCurrentRow() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    const int position = model_->positionOf(sorted_->mapToSource(current).row());
    const auto& channels = document_.configuration().channels;
    // The new row, and entries that are not channel numbers, emit nothing.
    if (position < 0 || position >= static_cast<int>(channels.size())) return;
    const int number = channelNumberOf(channels[static_cast<size_t>(position)]);
    if (number >= 0) emit currentChannelChanged(number);
}

bool ChannelTableWindow::editCell(int row, bool newRow, int column, const QString& text) {
    switch (column) {
    // row is the list position the model passed; for the new row, the place its channel will go.
    case ChannelTableModel::ChannelColumn: return editChannel(row, newRow, text.trimmed().toStdString());
    case ChannelTableModel::FrequencyColumn: return editFrequency(row, newRow, text);
    case ChannelTableModel::ToneColumn: {
        const auto& channels = document_.configuration().channels;
        // A new row has no channel yet to carry a tone.
        if (newRow || row >= static_cast<int>(channels.size())) return false;
        const int number = channelNumberOf(channels[static_cast<size_t>(row)]);
        const ToneReading tone = readTone(text.toStdString());
        // Empty tone text leaves the cell as it was, without a message.
        if (number < 0 || tone.verdict == ToneVerdict::Empty) return false;
        if (!tone.fits()) {
            refuse({toneRefusal(tone, "Tone"), "Pick one from the list."});
            return false;
        }
        // A typed tone that fits takes the same path as one picked from the list.
        return editTone(row, tone.code);
    }
    default: return false;
    }
}

bool ChannelTableWindow::editChannel(int row, bool newRow, const std::string& typed) {
    // An empty channel cell is a silent no-op.
    if (typed.empty()) return false;
    if (channelNumberOf(typed) < 0) {
        showInvalidEntry(teller_);
        takeFocusBack();
        return false;
    }
    return placeChannel(row, newRow, channelNumberOf(typed));
}

bool ChannelTableWindow::editFrequency(int row, bool newRow, const QString& typed) {
    const Band* band = bandFor(document_.configuration().bandIndex);
    // Blank text, or no band to map onto, changes nothing.
    if (typed.trimmed().isEmpty() || band == nullptr) return false;
    const auto hz = readMegahertz(typed.toStdString());
    if (!hz) {
        refuse({"\"" + typed.trimmed().toStdString() + "\" is not a frequency in MHz.", "Type it as 146.5 or 146.5125."});
        return false;
    }
    PlanRow asked;
    asked.frequencyHz = *hz;
    // The mapper gives the channel for the frequency, or a problem; off-raster is the only problem
    // that offers its place.channel instead of refusing.
    const RowPlace place = PlanRowMapper(*band, {}).place(asked);
    if (place.problem && place.problem->reason == LeftOutReason::OffRaster) {
        const MessageAnswer answer = teller_.message(kTitle, {place.problem->text + ".", "Use channel " + channelNumberText(place.channel) + "?"},
                                                   MessageIcon::Warning, MessageButtons::YesNo);
        takeFocusBack();
        if (answer != MessageAnswer::Yes) return false;
    } else if (place.problem) {
        refuse({place.problem->text + ".",
                "Choose a frequency in the band, or another band in the Frequency Band menu."});
        return false;
    }
    return placeChannel(row, newRow, place.channel);
}

bool ChannelTableWindow::placeChannel(int row, bool isNew, int number) {
    EditorDocument& model = document_;
    const auto& channels = model.configuration().channels;
    const std::string text = channelNumberText(number);
    // Retyping a row's own channel counts as done without any change.
    if (!isNew && channels[static_cast<size_t>(row)] == text) return true;
    // A new row is checked as though it were appended at the end of the list, while the insert
    // itself goes at row.
    const int entry = isNew ? static_cast<int>(channels.size()) : row;
    if (const auto problem = ChannelListRules(model.configuration()).problemPlacing(entry, number)) {
        // Only the limit on list size gets the extra hint to delete a channel first.
        if (problem->reason == LeftOutReason::MoreThanFifty) refuse({problem->text + ".", "Delete a channel first."});
        else refuse({problem->text});
        return false;
    }
    if (isNew) {
        // The ChannelAdded this sends arrives while the model's fillingNewRow_ is set, so the new
        // row itself becomes the channel.
        ChannelListEdit(model).insert(row, number);  // one step of its own, named by the change
    } else {
        // The change takes the row out with the editor still open on it; it
        // waits until the editor has closed and given the focus back.
        const std::string was = channels[static_cast<size_t>(row)];
        // was is captured so replaceChannel can tell whether the entry changed while it waited.
        QTimer::singleShot(0, this, [this, row, was, number] { replaceChannel(row, was, number); });
    }
    return true;
}

void ChannelTableWindow::replaceChannel(int row, const std::string& was, int number) {
    EditorDocument& model = document_;
    const auto& channels = model.configuration().channels;
    // The list may have changed while the editor closed.
    if (row >= static_cast<int>(channels.size()) || channels[static_cast<size_t>(row)] != was) return;
    // The rules are checked again against the list as it is now, and a failure is silent.
    if (ChannelListRules(model.configuration()).problemPlacing(row, number)) return;
    const QModelIndex current = table_->currentIndex();
    undo_.group(QString::fromStdString(changeChannelStepName(channelNumberText(number))),
                [&] { ChannelListEdit(model).replace(row, number); });
    const int column = current.isValid() ? current.column() : ChannelTableModel::ChannelColumn;
    // The cursor returns to the replaced row in the same column, mapped through rowOf and then the
    // proxy.
    table_->setCurrentIndex(sorted_->mapFromSource(model_->index(model_->rowOf(row), column)));
}

bool ChannelTableWindow::editTone(int row, int toneCode) {
    const auto& channels = document_.configuration().channels;
    if (row < 0 || row >= static_cast<int>(channels.size())) return false;
    const int number = channelNumberOf(channels[static_cast<size_t>(row)]);
    // An entry that is not a channel number cannot carry a tone.
    if (number < 0) return false;
    document_.setTone(number, toneCode);  // one step of its own, named by the change
    return true;
}

void ChannelTableWindow::setMark(int row, int column, bool on) {
    // A step of its own each time: a mark set is no typing to merge with the next.
    const auto markStep = [this](Field field, const std::function<void()>& change) {
        undo_.group(QString::fromStdString(std::string(fieldLabel(field))), change);
    };
    EditorDocument& model = document_;
    const auto& channels = model.configuration().channels;
    if (row >= static_cast<int>(channels.size())) return;
    const std::string entry = channels[static_cast<size_t>(row)];
    if (column == ChannelTableModel::DefaultColumn) {
        // There is always a default channel: another row's mark replaces it.
        if (on) markStep(Field::DefaultChannel, [&] { model.setText(Field::DefaultChannel, entry); });
        return;
    }
    // The priority mark is cleared by setting an empty text.
    markStep(Field::PriorityScanChannel, [&] { model.setText(Field::PriorityScanChannel, on ? entry : std::string()); });
}

void ChannelTableWindow::deleteSelectedRows() {
    std::vector<int> positions = selectedPositions();
    // With nothing selected, Delete drops the new row, if there is one.
    if (positions.empty()) {
        if (model_->hasNewRow()) model_->dropNewRow();
        return;
    }
    // Highest first, so each deletion leaves the lower positions valid: positions 2 and 5 delete 5
    // and then 2.
    std::sort(positions.rbegin(), positions.rend());
    EditorDocument& model = document_;
    std::vector<std::string> entries;
    // The entries are read before any deletion, to name the single undo step.
    for (const int position : positions) entries.push_back(model.configuration().channels[static_cast<size_t>(position)]);
    undo_.group(QString::fromStdString(deleteChannelsStepName(entries)), [&] {
        for (const int position : positions) model.deleteChannel(position);
    });
}

void ChannelTableWindow::setToneOfSelectedRows(int toneCode) {
    const std::vector<int> positions = selectedPositions();
    // A negative code, from a tone box with no current item, is ignored.
    if (positions.empty() || toneCode < 0) return;
    EditorDocument& model = document_;
    undo_.group(QString::fromStdString(setTonesStepName(toneCode, static_cast<int>(positions.size()))), [&] {
        for (const int position : positions) {
            const int number = channelNumberOf(model.configuration().channels[static_cast<size_t>(position)]);
            // Rows that are not channel numbers are skipped; a number selected twice gets the same
            // tone twice.
            if (number >= 0) model.setTone(number, toneCode);
        }
    });
}

void ChannelTableWindow::clearTonesOfSelectedRows() { setToneOfSelectedRows(0); }

// With no current cell, the place is the end of the list; on the new row, it is its own row (its
// position); otherwise it is the position after the current one, capped at the size, so position 3
// of 10 gives 4.
int ChannelTableWindow::placeAfterCurrentRow() const {
    const int listed = static_cast<int>(document_.configuration().channels.size());
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return listed;
    const int row = sorted_->mapToSource(current).row();
    const int position = model_->positionOf(row);
    return position < 0 ? row : std::min(position + 1, listed);
}

void ChannelTableWindow::insertRow() {
    model_->addNewRow(placeAfterCurrentRow());
    // The cell is mapped through the proxy, so editing starts on the new row even while the view
    // is sorted.
    const QModelIndex cell = sorted_->mapFromSource(model_->index(model_->newRow(), ChannelTableModel::ChannelColumn));
    table_->setFocus();
    table_->setCurrentIndex(cell);
    table_->edit(cell);
}

void ChannelTableWindow::copyRows() { copyChannelRows(document_, selectedPositions()); }

void ChannelTableWindow::cutRows() {
    // Checked first, so that an empty cut does not reach deleteSelectedRows, which would drop the
    // new row.
    if (selectedPositions().empty()) return;
    copyRows();
    deleteSelectedRows();
}

void ChannelTableWindow::selectAllRows() { table_->selectAll(); }

void ChannelTableWindow::pasteRows() {
    // The place is taken before the new row is dropped, because it may come from the new row's own
    // row.
    const int at = placeAfterCurrentRow();
    model_->dropNewRow();
    const int added = pasteChannelRows(document_, undo_, this, at);
    // The pasted entries fill positions at to at+added-1, and they become the selection.
    if (added > 0) selectPositions(at, at + added - 1, ChannelTableModel::ChannelColumn);
}

void ChannelTableWindow::selectPositions(int first, int last, int column) {
    QItemSelection rows;
    for (int position = first; position <= last; ++position) {
        const QModelIndex cell = sorted_->mapFromSource(model_->index(model_->rowOf(position), column));
        rows.select(cell, cell);
    }
    // The first position becomes the current cell, and the selection replaces the old one, whole
    // rows.
    table_->setCurrentIndex(sorted_->mapFromSource(model_->index(model_->rowOf(first), column)));
    table_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ChannelTableWindow::sortByHeader(int section) {
    // A header sorts ascending, then descending; the third click, or one on
    // "#", gives the list's own order back.
    if (section == ChannelTableModel::PositionColumn || (section == sortColumn_ && sortOrder_ == Qt::DescendingOrder)) {
        showListOrder();
        return;
    }
    sortOrder_ = section == sortColumn_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = section;
    sorted_->sort(section, sortOrder_);
    table_->horizontalHeader()->setSortIndicator(section, sortOrder_);
}

void ChannelTableWindow::showListOrder() {
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    // A sort column of -1 restores the source model's order.
    sorted_->sort(-1);
    table_->horizontalHeader()->setSortIndicator(ChannelTableModel::PositionColumn, Qt::AscendingOrder);
}

void ChannelTableWindow::moveSelectedRows(int step) {
    std::vector<int> positions = selectedPositions();
    // positions are sorted into list order, since selectedPositions gives them in view order.
    if (positions.empty()) return;
    std::sort(positions.begin(), positions.end());
    EditorDocument& model = document_;
    // canMove decides whether the whole block can shift by step; if not, there is only a beep.
    if (!ChannelListRules(model.configuration()).canMove(positions, step)) {
        QApplication::beep();
        return;
    }
    // The new row is dropped and list order is restored before the move, so rowOf maps each moved
    // position plainly.
    model_->dropNewRow();
    // A move is seen only in the list's order.
    showListOrder();
    const QModelIndex current = table_->currentIndex();
    const int column = current.isValid() ? current.column() : ChannelTableModel::ChannelColumn;
    std::vector<std::string> entries;
    for (const int position : positions) entries.push_back(model.configuration().channels[static_cast<size_t>(position)]);
    undo_.group(QString::fromStdString(moveChannelsStepName(entries, step < 0)),
                [&] { ChannelListEdit(model).move(positions, step); });
    QItemSelection rows;
    for (const int position : positions) {
        // Each moved entry is now at position+step, and the selection follows it there.
        const QModelIndex cell = sorted_->mapFromSource(model_->index(model_->rowOf(position + step), column));
        rows.select(cell, cell);
    }
    const int first = positions.front() + step;  // the current row: the topmost moved
    table_->setCurrentIndex(sorted_->mapFromSource(model_->index(model_->rowOf(first), column)));
    table_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace qzt
