/*
 * Shows the configuration's channel list as a table whose cells are read live from the
 * ConfigurationModel on every data() call, while shown_ counts only the list entries the views
 * have been told of so far. An optional blank new row sits at model row newAt_, and
 * positionOf()/rowOf() translate between model rows and list positions around it. Edits go out to
 * the Editor, and their results come back through configurationChanged(), which sends the matching
 * insert, remove, dataChanged or reset and keeps numbers_ (the "#" column) in step. The listener
 * is added in the constructor and removed in the destructor, so the ConfigurationModel must
 * outlive the model.
 */
#include "app/channel_table/channel_table_model.h"

#include <algorithm>

#include "image/channel_numbers.h"
#include "image/field_table.h"
#include "image/radio_models.h"
#include "image/tone_table.h"

namespace qzt {
namespace {

// Turns the tone text for channel number into a QString.
QString shownTone(const Configuration& c, int number) {
    return QString::fromStdString(toneText(c, number));
}

}  // namespace

// shown_ is set from the list size before numbers_ is sized from it, and with no new row yet,
// renumberFrom(0) fills it with 1..n; the listener is added only once that state is ready.
ChannelTableModel::ChannelTableModel(ConfigurationModel& configuration, Editor& editor, QObject* parent)
    : QAbstractTableModel(parent), configuration_(configuration), editor_(editor),
      shown_(static_cast<int>(configuration.configuration().channels.size())) {
    numbers_.resize(static_cast<size_t>(shown_));
    renumberFrom(0);
    configuration_.addListener(this);
}

ChannelTableModel::~ChannelTableModel() { configuration_.removeListener(this); }

// Rows the views know of, plus one for the new row: for example, shown_ 5 with a new row gives 6.
int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_ + (newRow_ ? 1 : 0);
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Rows above the new row map straight through, the new row maps to -1, and rows below it shift up
// one: with newAt_ 2, row 1 gives 1, row 2 gives -1 and row 3 gives 2.
int ChannelTableModel::positionOf(int row) const {
    if (!newRow_ || row < newAt_) return row;
    return row == newAt_ ? -1 : row - 1;
}

// Inverse of positionOf: with newAt_ 2, position 1 stays row 1 and position 2 becomes row 3.
int ChannelTableModel::rowOf(int position) const { return newRow_ && position >= newAt_ ? position + 1 : position; }

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) return {};
    const Configuration& c = configuration_.configuration();
    // The new row sorts by its place in the list, as the rows around it.
    if (index.column() == PositionColumn && role == SortRole) return index.row();
    // "#" reads numbers_, not the live position, so it shows what the views were last told; the
    // new row's 0 is shown blank.
    if (index.column() == PositionColumn && role == Qt::DisplayRole) {
        const int number = numbers_[static_cast<size_t>(index.row())];
        return number > 0 ? QVariant(number) : QVariant();
    }
    const int position = positionOf(index.row());
    // The new row, or one the views are about to be told is gone.
    if (position < 0 || position >= shown_ || position >= static_cast<int>(c.channels.size())) return {};
    const std::string& entry = c.channels[static_cast<size_t>(position)];
    const int number = channelNumberOf(entry);
    // bandFor can give null, and then the frequency cell is empty.
    const Band* band = bandFor(c.bandIndex);
    switch (index.column()) {
    case PositionColumn:
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case ChannelColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(entry);
        if (role == SortRole) return number;
        break;
    case FrequencyColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == SortRole) {
            // A negative number means the entry is not a channel number, so there is no frequency
            // to show.
            if (number < 0 || band == nullptr) return QString();
            return QString::fromStdString(megahertzText(channelFrequencyHz(*band, number)));
        }
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case ToneColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole) return number < 0 ? QString() : shownTone(c, number);
        // Entries without a channel number sort as -1, ahead of every tone code.
        if (role == SortRole) return number < 0 ? -1 : int(c.tones[static_cast<size_t>(number)]);
        break;
    case DefaultColumn:
    case PriorityColumn: {
        // The mark is matched by the entry's text, so two entries with the same text are both
        // shown checked.
        const std::string& mark = index.column() == DefaultColumn ? c.defaultChannel : c.priorityScanChannel;
        const bool on = mark == entry;
        if (role == Qt::CheckStateRole) return on ? Qt::Checked : Qt::Unchecked;
        if (role == SortRole) return on ? 1 : 0;
        if (role == Qt::AccessibleTextRole) return on ? tr("yes") : tr("no");
        break;
    }
    default: break;
    }
    return {};
}

// Only horizontal display and accessible text are answered here; everything else goes to the base
// class.
QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case PositionColumn: return QString::fromStdString(listColumnTitle(ListColumn::Position));
    case ChannelColumn: return QString::fromStdString(listColumnTitle(ListColumn::Channel));
    case FrequencyColumn: {
        // The band the frequencies are shown for, as the Frequency Band menu names it.
        const Band* band = bandFor(configuration_.configuration().bandIndex);
        std::string title = listColumnTitle(ListColumn::Frequency);
        // The band's menuCaption follows a comma; with no band, the plain title is kept.
        if (band != nullptr) title += ", " + std::string(band->menuCaption);
        return QString::fromStdString(title);
    }
    case ToneColumn: return QString::fromStdString(listColumnTitle(ListColumn::Tone));
    case DefaultColumn: return QString::fromStdString(listColumnTitle(ListColumn::Default));
    case PriorityColumn: return QString::fromStdString(listColumnTitle(ListColumn::Priority));
    default: return {};
    }
}

// Channel and frequency are editable in the new row too, so typing either one creates the channel;
// tone and marks need an existing channel.
Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool isNewRow = positionOf(index.row()) < 0;
    if (index.column() == ChannelColumn || index.column() == FrequencyColumn) f |= Qt::ItemIsEditable;
    if (index.column() == ToneColumn && !isNewRow) f |= Qt::ItemIsEditable;
    if ((index.column() == DefaultColumn || index.column() == PriorityColumn) && !isNewRow) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !checkIndex(index)) return false;
    const int position = positionOf(index.row());
    if (role == Qt::CheckStateRole && (index.column() == DefaultColumn || index.column() == PriorityColumn)) {
        if (position < 0) return false;
        // setMark gives no result, so a check on an existing row always reports success.
        editor_.setMark(position, index.column(), value.toInt() == Qt::Checked);
        return true;
    }
    // The delegate sends a tone picked from its list under ToneCodeRole; the new row has no
    // channel to take a tone.
    if (role == ToneCodeRole && index.column() == ToneColumn) return position >= 0 && editor_.editTone(position, value.toInt());
    if (role != Qt::EditRole) return false;
    const bool newRow = position < 0;
    // Set only around editCell, so that configurationChanged can tell that a ChannelAdded coming
    // back during this call is the new row being filled rather than a separate insertion.
    fillingNewRow_ = newRow;
    // For the new row, newAt_ is passed as the position, since its model row equals the list
    // position its channel will take.
    const bool done = editor_.editCell(newRow ? newAt_ : position, newRow, index.column(), value.toString());
    fillingNewRow_ = false;
    return done;
}

// Only one new row exists at a time: an old one is dropped first. The position is clamped to
// 0..shown_, so 9 with shown_ 5 puts the row at the end, and numbers_ gets 0 there.
void ChannelTableModel::addNewRow(int position) {
    if (newRow_) dropNewRow();
    const int row = std::clamp(position, 0, shown_);
    beginInsertRows({}, row, row);
    newRow_ = true;
    newAt_ = row;
    numbers_.insert(numbers_.begin() + row, 0);
    endInsertRows();
    // The rows below moved down one; their "#" is recomputed and the change is announced.
    positionsChangedFrom(row + 1);
}

// Without a new row there is nothing to remove.
void ChannelTableModel::dropNewRow() {
    if (!newRow_) return;
    const int row = newAt_;
    beginRemoveRows({}, row, row);
    newRow_ = false;
    numbers_.erase(numbers_.begin() + row);
    endRemoveRows();
    positionsChangedFrom(row);
}

// Each row gets its position plus one, and the new row gets 0 because its position is -1; a
// negative start is treated as 0.
void ChannelTableModel::renumberFrom(int row) {
    for (int r = std::max(row, 0); r < rowCount(); ++r) numbers_[static_cast<size_t>(r)] = positionOf(r) + 1;
}

// last is taken before renumbering, and nothing is emitted when row is past the end.
void ChannelTableModel::positionsChangedFrom(int row) {
    const int last = rowCount() - 1;
    renumberFrom(row);
    if (row <= last) emit dataChanged(index(row, PositionColumn), index(last, PositionColumn));
}

void ChannelTableModel::configurationChanged(const ConfigurationChange& change) {
    const Configuration& c = configuration_.configuration();
    // last is the row count from before this change is applied.
    const int last = rowCount() - 1;
    switch (change.kind) {
    case ConfigurationChange::Kind::ChannelAdded: {
        // The new row becomes the channel typed into it; a channel added
        // elsewhere meanwhile at or before its place goes in before it.
        if (newRow_ && fillingNewRow_ && change.index == newAt_) {
            // The new row already exists in the views, so it becomes the channel in place: no
            // insert is sent, the flag is cleared, shown_ grows, and the whole row is refreshed.
            newRow_ = false;
            ++shown_;
            renumberFrom(change.index);
            emit dataChanged(index(change.index, 0), index(change.index, ColumnCount - 1));
            break;
        }
        // With newAt_ 3, an add at position 2 or 3 goes in at that row and pushes the new row to
        // 4; an add at 5 goes to rowOf(5), which is 6.
        const bool beforeNewRow = newRow_ && change.index <= newAt_;
        const int row = beforeNewRow ? change.index : rowOf(change.index);
        beginInsertRows({}, row, row);
        ++shown_;
        if (beforeNewRow) ++newAt_;
        // The inserted row's "#" is its list position plus one.
        numbers_.insert(numbers_.begin() + row, change.index + 1);
        endInsertRows();
        positionsChangedFrom(row + 1);
        break;
    }
    case ConfigurationChange::Kind::ChannelDeleted: {
        // rowOf is taken while the new row is still counted; a deletion above the new row moves it
        // up one.
        const int row = rowOf(change.index);
        beginRemoveRows({}, row, row);
        --shown_;
        if (newRow_ && change.index < newAt_) --newAt_;
        numbers_.erase(numbers_.begin() + row);
        endRemoveRows();
        positionsChangedFrom(row);
        break;
    }
    // change.index is a channel number here, and every row that shows that number has its tone
    // cell refreshed, duplicates included.
    case ConfigurationChange::Kind::Tone:
        for (int position = 0; position < shown_ && position < static_cast<int>(c.channels.size()); ++position) {
            if (channelNumberOf(c.channels[static_cast<size_t>(position)]) == change.index) {
                const QModelIndex cell = index(rowOf(position), ToneColumn);
                emit dataChanged(cell, cell);
            }
        }
        break;
    // Only changes to the default or priority field repaint the matching mark column.
    case ConfigurationChange::Kind::Setting:
        if (last >= 0 && change.field == Field::DefaultChannel)
            emit dataChanged(index(0, DefaultColumn), index(last, DefaultColumn));
        if (last >= 0 && change.field == Field::PriorityScanChannel)
            emit dataChanged(index(0, PriorityColumn), index(last, PriorityColumn));
        break;
    // A band change alters every frequency and the Frequency header's band name.
    case ConfigurationChange::Kind::Band:
        if (last >= 0) emit dataChanged(index(0, FrequencyColumn), index(last, FrequencyColumn));
        emit headerDataChanged(Qt::Horizontal, FrequencyColumn, FrequencyColumn);
        break;
    // A reset drops the new row and rebuilds shown_ and numbers_ from the whole list.
    case ConfigurationChange::Kind::Whole:
        beginResetModel();
        shown_ = static_cast<int>(c.channels.size());
        newRow_ = false;
        numbers_.assign(static_cast<size_t>(shown_), 0);
        renumberFrom(0);
        endResetModel();
        break;
    case ConfigurationChange::Kind::FmPreset:
    case ConfigurationChange::Kind::Model:
        break;
    }
}

}  // namespace qzt
