/*
 * A list model for a combo box whose row texts come from a provider function only when a view asks
 * for them. A text written through setData is stored for that row and is returned instead of the
 * provider's until the next reset. fill reuses the box's model when it is already of this kind and
 * otherwise installs a new one. Each reset drops the stored texts and replaces the provider.
 */
#include "app/main_window/tone_items_model.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

namespace qzt {

ToneItemsModel::ToneItemsModel(QObject* parent) : QAbstractListModel(parent) {}

void ToneItemsModel::fill(QComboBox* box, int rows, Provider provider) {
    // With the box's signals blocked, neither the reset nor the index of -1 below reaches the
    // box's listeners as a change of the current item.
    const QSignalBlocker quiet(box);
    auto* model = qobject_cast<ToneItemsModel*>(box->model());
    if (!model) {
        model = new ToneItemsModel(box);
        box->setModel(model);  // the box's own item model goes with it
    }
    model->reset(rows, std::move(provider));
    box->setCurrentIndex(-1);
}

void ToneItemsModel::reset(int rows, Provider provider) {
    beginResetModel();
    // Without a provider the model has no rows, so data never calls an empty function; a negative
    // count becomes 0.
    rows_ = provider ? std::max(rows, 0) : 0;
    provider_ = std::move(provider);
    // Every row starts as a null string, which data reads as "ask the provider".
    set_.assign(static_cast<std::size_t>(rows_), QString());
    endResetModel();
}

bool ToneItemsModel::holds(const QModelIndex& index) const {
    return index.isValid() && !index.parent().isValid() && index.column() == 0 && index.row() >= 0 &&
           index.row() < rows_;
}

int ToneItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ToneItemsModel::data(const QModelIndex& index, int role) const {
    if (!holds(index) || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const QString& set = set_[static_cast<std::size_t>(index.row())];
    return set.isNull() ? provider_(index.row()) : set;
}

bool ToneItemsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!holds(index) || (role != Qt::DisplayRole && role != Qt::EditRole)) return false;
    QString text = value.toString();
    if (text.isNull()) text = QLatin1String("");  // an empty text stays set, not the provider's
    set_[static_cast<std::size_t>(index.row())] = std::move(text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ToneItemsModel::flags(const QModelIndex& index) const {
    return holds(index) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

}  // namespace qzt
