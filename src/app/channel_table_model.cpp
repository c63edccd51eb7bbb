/*
 * Presents the configuration's channel list to Qt views while reading every cell live from the
 * document and keeping only two pieces of state: shown_, the count of list rows the views have
 * been told of, and newRow_, an empty row at position shown_. Cell edits are not applied here;
 * setData passes them to the Editor, which makes the change in the document. The document then
 * reports back through configurationChanged, and that is where row inserts, removals and
 * dataChanged signals are sent. Because shown_ moves only inside those signals, the list can run
 * ahead of it for a moment, and data() guards against that.
 */
#include "app/channel_table_model.h"

#include "image/channel_numbers.h"
#include "image/field_table.h"
#include "image/radio_models.h"
#include "image/tone_table.h"

namespace qzt {
namespace {

// Tone text for a channel number, not for a row.
QString shownTone(const Configuration& c, int number) {
    return QString::fromStdString(toneText(c, number));
}

}  // namespace

// shown_ starts at the list's size and the model registers as a listener. The destructor must
// unregister it before the model goes away.
ChannelTableModel::ChannelTableModel(ConfigurationModel& configuration, Editor& editor, QObject* parent)
    : QAbstractTableModel(parent), configuration_(configuration), editor_(editor),
      shown_(static_cast<int>(configuration.configuration().channels.size())) {
    configuration_.addListener(this);
}

ChannelTableModel::~ChannelTableModel() { configuration_.removeListener(this); }

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    // Example: with 10 channels and the new row open, there are 11 rows and the new row is row 10.
    return parent.isValid() ? 0 : shown_ + (newRow_ ? 1 : 0);
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) return {};
    const Configuration& c = configuration_.configuration();
    // The new row, or one the views are about to be told is gone.
    if (index.row() >= shown_ || index.row() >= static_cast<int>(c.channels.size())) return {};
    const std::string& entry = c.channels[static_cast<size_t>(index.row())];
    const int number = channelNumberOf(entry);
    const Band* band = bandFor(c.bandIndex);
    switch (index.column()) {
    case ChannelColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(entry);
        // Sorting compares the number rather than the entry's text.
        if (role == SortRole) return number;
        break;
    case FrequencyColumn:
        // Sorting by frequency compares the same MHz text that is shown.
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == SortRole) {
            // A negative number, or no band for the configuration's band index, leaves the cell
            // empty.
            if (number < 0 || band == nullptr) return QString();
            return QString::fromStdString(megahertzText(channelFrequencyHz(*band, number)));
        }
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case ToneColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole) return number < 0 ? QString() : shownTone(c, number);
        // A row without a channel number sorts as -1; any other row sorts by its tone code.
        if (role == SortRole) return number < 0 ? -1 : int(c.tones[static_cast<size_t>(number)]);
        break;
    case DefaultColumn:
    case PriorityColumn: {
        const std::string& mark = index.column() == DefaultColumn ? c.defaultChannel : c.priorityScanChannel;
        // A row is marked when its entry text equals the stored default or priority entry.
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

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only column titles are supplied here; vertical headers and other roles come from the base
    // class.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case ChannelColumn: return QString::fromStdString(listColumnTitle(ListColumn::Channel));
    case FrequencyColumn: {
        // The band the frequencies are shown for, as the Frequency Band menu names it.
        const Band* band = bandFor(configuration_.configuration().bandIndex);
        std::string title = listColumnTitle(ListColumn::Frequency);
        if (band != nullptr) title += ", " + std::string(band->menuCaption);
        return QString::fromStdString(title);
    }
    case ToneColumn: return QString::fromStdString(listColumnTitle(ListColumn::Tone));
    case DefaultColumn: return QString::fromStdString(listColumnTitle(ListColumn::Default));
    case PriorityColumn: return QString::fromStdString(listColumnTitle(ListColumn::Priority));
    default: return {};
    }
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The new row has no channel yet, so only its channel and frequency can be typed; its tone and
    // marks cannot be set.
    const bool isNewRow = index.row() >= shown_;
    if (index.column() <= FrequencyColumn) f |= Qt::ItemIsEditable;
    if (index.column() == ToneColumn && !isNewRow) f |= Qt::ItemIsEditable;
    if ((index.column() == DefaultColumn || index.column() == PriorityColumn) && !isNewRow) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !checkIndex(index)) return false;
    if (role == Qt::CheckStateRole && (index.column() == DefaultColumn || index.column() == PriorityColumn)) {
        // A mark toggle is always reported as done; the Editor decides what actually changes.
        editor_.setMark(index.row(), index.column(), value.toInt() == Qt::Checked);
        return true;
    }
    if (role == ToneCodeRole && index.column() == ToneColumn) return editor_.editTone(index.row(), value.toInt());
    if (role != Qt::EditRole) return false;
    // An edit belongs to the new row only while that row exists and sits at position shown_.
    const bool newRow = newRow_ && index.row() == shown_;
    // The flag is up only while the Editor runs. An add reported during that call can then take
    // over the new row instead of inserting a second one.
    fillingNewRow_ = newRow;
    const bool done = editor_.editCell(index.row(), index.column(), value.toString());
    fillingNewRow_ = false;
    return done;
}

void ChannelTableModel::addNewRow() {
    if (newRow_) return;
    const int row = shown_;
    beginInsertRows({}, row, row);
    newRow_ = true;
    endInsertRows();
}

void ChannelTableModel::dropNewRow() {
    if (!newRow_) return;
    const int row = shown_;
    beginRemoveRows({}, row, row);
    newRow_ = false;
    endRemoveRows();
}

void ChannelTableModel::configurationChanged(const ConfigurationChange& change) {
    const Configuration& c = configuration_.configuration();
    // last is -1 for an empty list, which is why the dataChanged emits below check last >= 0.
    const int last = shown_ - 1;
    switch (change.kind) {
    case ConfigurationChange::Kind::ChannelAdded:
        // The new row becomes the channel typed into it; a channel added
        // elsewhere meanwhile goes in before it.
        if (newRow_ && fillingNewRow_ && change.index == last + 1) {
            newRow_ = false;
            ++shown_;
            emit dataChanged(index(last + 1, 0), index(last + 1, ColumnCount - 1));
            break;
        }
        // Any other add is inserted at its index, and the open new row moves down with shown_.
        beginInsertRows({}, change.index, change.index);
        ++shown_;
        endInsertRows();
        break;
    case ConfigurationChange::Kind::ChannelDeleted:
        beginRemoveRows({}, change.index, change.index);
        --shown_;
        endRemoveRows();
        break;
    case ConfigurationChange::Kind::Tone:
        // change.index is a channel number here, so every row is checked for an entry with that
        // number. The size bound skips rows that have already left the list.
        for (int row = 0; row <= last && row < static_cast<int>(c.channels.size()); ++row) {
            if (channelNumberOf(c.channels[static_cast<size_t>(row)]) == change.index)
                emit dataChanged(index(row, ToneColumn), index(row, ToneColumn));
        }
        break;
    case ConfigurationChange::Kind::Setting:
        // The old and new marked rows are unknown, so the whole column is refreshed.
        if (last >= 0 && change.field == Field::DefaultChannel)
            emit dataChanged(index(0, DefaultColumn), index(last, DefaultColumn));
        if (last >= 0 && change.field == Field::PriorityScanChannel)
            emit dataChanged(index(0, PriorityColumn), index(last, PriorityColumn));
        break;
    case ConfigurationChange::Kind::Band:
        // A band change alters every frequency and the header's band name.
        if (last >= 0) emit dataChanged(index(0, FrequencyColumn), index(last, FrequencyColumn));
        emit headerDataChanged(Qt::Horizontal, FrequencyColumn, FrequencyColumn);
        break;
    case ConfigurationChange::Kind::Whole:
        beginResetModel();
        // A wholesale change rereads the size and drops any open new row.
        shown_ = static_cast<int>(c.channels.size());
        newRow_ = false;
        endResetModel();
        break;
    case ConfigurationChange::Kind::FmPreset:
    case ConfigurationChange::Kind::Model:
        break;
    }
}

}  // namespace qzt
