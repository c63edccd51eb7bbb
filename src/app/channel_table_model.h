#pragma once
// The channel list as a table: one row per entry of the configuration's list,
// in list order, with the channel number, its frequency in MHz (from the
// number and the band), its tone, and the default and priority marks. The
// model reads the configuration and follows its changes. The configuration
// tells a change once it is made, so the rows keep the entries as the views
// know them until the views are told; everything else is read live.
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

    class Editor {
    public:
        virtual ~Editor() = default;
        // row is a position in the list, or the list's size for the new row.
        virtual bool editCell(int row, int column, const QString& text) = 0;
        virtual void setMark(int row, int column, bool on) = 0;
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
    std::vector<std::string> rows_;  // the list's entries as the views know them
    bool newRow_ = false;
    bool fillingNewRow_ = false;  // an add made from the new row's own edit
};

}  // namespace qzt
