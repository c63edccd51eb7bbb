#pragma once
// The channel list as a table: one row per entry of the configuration's list,
// in list order, with the channel number, its frequency in MHz (from the
// number and the band), its tone, and the default and priority marks. The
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
    enum Column { ChannelColumn, FrequencyColumn, ToneColumn, DefaultColumn, PriorityColumn, ColumnCount };
    // What sorting compares: the channel number, the tone code.
    static constexpr int SortRole = Qt::UserRole;
    // The tone cell set to a tone picked from the scanner's list, by its code.
    static constexpr int ToneCodeRole = Qt::UserRole + 1;

    class Editor {
    public:
        virtual ~Editor() = default;
        // row is a position in the list, or the list's size for the new row.
        virtual bool editCell(int row, int column, const QString& text) = 0;
        virtual void setMark(int row, int column, bool on) = 0;
        // A tone picked from the scanner's list, by its code.
        virtual bool editTone(int row, int toneCode) = 0;
    };

    ChannelTableModel(ConfigurationModel& configuration, Editor& editor, QObject* parent = nullptr);
    ~ChannelTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The empty row after the list that Insert adds, to type a channel into.
    bool hasNewRow() const { return newRow_; }
    void addNewRow();
    void dropNewRow();

private:
    void configurationChanged(const ConfigurationChange& change) override;

    ConfigurationModel& configuration_;
    Editor& editor_;
    int shown_ = 0;  // the list's rows the views know of
    bool newRow_ = false;
    bool fillingNewRow_ = false;  // an add made from the new row's own edit
};

}  // namespace qzt
