#pragma once
// The items of the channel/tone list (cmbChannel): one row per channel
// number, its text asked of a provider when a view needs it, so a reload
// builds no 2,400 items. A text set through the box (setItemText) is kept
// here until the next fill.
#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;

namespace qzt {

class ToneItemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The text of row n, 0 <= n < rows.
    using Provider = std::function<QString(int)>;

    explicit ToneItemsModel(QObject* parent = nullptr);

    // Puts a model of this kind under box (once) and fills it: rows items
    // from provider, no item selected, no signal of the box on the way.
    static void fill(QComboBox* box, int rows, Provider provider);

    void reset(int rows, Provider provider);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool holds(const QModelIndex& index) const;

    int rows_ = 0;
    Provider provider_;
    std::vector<QString> set_;  // texts set since the fill; a null text: the provider's
};

}  // namespace qzt
