#pragma once
// The channel list as a table: one row per entry of the configuration's list,
// in list order, with its position in the list, the channel number, its
// frequency in MHz (from the number and the band), its tone, and the default
// and priority marks. The
// model is a view over the document's list: it reads every row live and
// keeps only how many rows the views have been told of, since a change is
// told once it is made.
// Edits are handed to the Editor, which checks them and makes the change.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "image/configuration_model.h"

namespace qzt {

class ChannelTableModel : public QAbstractTableModel, private ConfigurationListener {
    Q_OBJECT
public:
    enum Column { PositionColumn, ChannelColumn, FrequencyColumn, ToneColumn, DefaultColumn, PriorityColumn, ColumnCount };
    // What sorting compares: the position, the channel number, the tone code.
    static constexpr int SortRole = Qt::UserRole;
    // The tone cell set to a tone picked from the scanner's list, by its code.
    static constexpr int ToneCodeRole = Qt::UserRole + 1;

    class Editor {
    public:
        virtual ~Editor() = default;
        // position is the entry's place in the list; for the new row, the
        // place its channel goes to.
        virtual bool editCell(int position, bool newRow, int column, const QString& text) = 0;
        virtual void setMark(int position, int column, bool on) = 0;
        // A tone picked from the scanner's list, by its code.
        virtual bool editTone(int position, int toneCode) = 0;
    };

    ChannelTableModel(ConfigurationModel& configuration, Editor& editor, QObject* parent = nullptr);
    ~ChannelTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The empty row that Insert puts before the entry at position (at the
    // end for the list's size), to type a channel into.
    bool hasNewRow() const { return newRow_; }
    void addNewRow(int position);
    void dropNewRow();
    // The model row of the new row; -1 when there is none.
    int newRow() const { return newRow_ ? newAt_ : -1; }
    // The list position a row shows, or -1 for the new row.
    int positionOf(int row) const;
    // The row that shows the list's entry at position.
    int rowOf(int position) const;

private:
    void configurationChanged(const ConfigurationChange& change) override;
    void renumberFrom(int row);
    void positionsChangedFrom(int row);  // renumbers and tells

    ConfigurationModel& configuration_;
    Editor& editor_;
    int shown_ = 0;  // the list's rows the views know of
    bool newRow_ = false;
    int newAt_ = 0;  // the new row's model row, which is the list position its channel takes
    // Each row's "#" as the views were last told it (0 for the new row): a
    // row moves before its number changes, and the change is told after.
    std::vector<int> numbers_;
    bool fillingNewRow_ = false;  // an add made from the new row's own edit
};

}  // namespace qzt
