/*
 * Exposes the channel QTableView to assistive technology as a table: column headers first, then
 * cells row by row. GridAccessible creates a GridCellAccessible only when a child index is first
 * asked for, registers it with QAccessible and caches its id. The cache is cleared, and the cells
 * deleted, when the model changes or the grid is destroyed. Each cell holds a guarded pointer to
 * the view and reads text, geometry, selection and check state afresh on every query. Checkable
 * cells offer a toggle that writes the check state back through the model.
 */
#include "app/channel_table/accessible_channel_grid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

namespace qzt {
namespace {

// Children are numbered as the view numbers them in its focus events: the
// column headers first, then the cells row by row (no row headers).
class GridAccessible;

class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    // row -1: the header of column.
    GridCellAccessible(QTableView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    // A header has row -1, which passes the row check; after rows are removed, a cached cell past
    // the end becomes invalid instead of reading a missing index.
    bool isValid() const override {
        return view_ && view_->model() && row_ < view_->model()->rowCount() && column_ < view_->model()->columnCount();
    }
    // Cells have no QObject of their own; each is identified only by its view, row and column.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value)) return {};
        // A header reports the model's horizontal header text for its column.
        if (row_ < 0) return view_->model()->headerData(column_, Qt::Horizontal).toString();
        const QModelIndex cell = index();
        const QVariant spoken = cell.data(Qt::AccessibleTextRole);
        // When the model supplies AccessibleTextRole, that text takes precedence over the
        // displayed text.
        return spoken.isValid() ? spoken.toString() : cell.data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        if (row_ < 0) {
            QHeaderView* header = view_->horizontalHeader();
            // The section rectangle is built from its viewport position, so a scrolled header maps
            // to where the section actually is on screen.
            const QRect section(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                                header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        const QRect cell = view_->visualRect(index());
        // Rectangles are reported in global screen coordinates, mapped from the viewport rather
        // than the view.
        return QRect(view_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // A header reports an empty state: it is not selectable, focusable or checkable.
        if (row_ < 0) return state;
        const QModelIndex cell = index();
        const Qt::ItemFlags flags = cell.flags();
        state.selectable = (flags & Qt::ItemIsSelectable) != 0;
        state.selected = view_->selectionModel()->isSelected(cell);
        state.focusable = true;
        state.focused = view_->hasFocus() && view_->currentIndex() == cell;
        state.editable = (flags & Qt::ItemIsEditable) != 0;
        // A cell scrolled out of the viewport is reported as invisible.
        state.invisible = !view_->viewport()->rect().intersects(view_->visualRect(cell));
        if (checkable()) {
            state.checkable = true;
            state.checked = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Headers get no table-cell interface and are known only by their ColumnHeader role.
        if (type == QAccessible::TableCellInterface && row_ >= 0) return static_cast<QAccessibleTableCellInterface*>(this);
        // Only a mark has something to do.
        if (type == QAccessible::ActionInterface && checkable()) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && row_ >= 0 && view_->selectionModel()->isSelected(index()); }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table is the cell's parent, which is the interface registered for the view.
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return checkable() ? QStringList{toggleAction()} : QStringList(); }
    void doAction(const QString& name) override {
        if (name != toggleAction() || !checkable()) return;
        const QModelIndex cell = index();
        const bool on = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Writes the opposite check state through the model; the model's setData decides whether
        // the change takes effect.
        view_->model()->setData(cell, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList();
    }

private:
    QModelIndex index() const { return view_->model()->index(row_, column_); }
    // A cell is a mark only when its model flags make it user-checkable.
    bool checkable() const { return isValid() && row_ >= 0 && (index().flags() & Qt::ItemIsUserCheckable); }

    // QPointer becomes null when the view is destroyed, so the isValid checks then report an
    // orphaned cell as invalid.
    QPointer<QTableView> view_;
    int row_;
    int column_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~GridAccessible() override { forget(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // One header row plus every model row, each columnCount wide: 4 columns and 10 rows give 44
    // children.
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // A cached id is turned back into its interface, so a child index yields the same object
        // until forget runs.
        if (const auto known = children_.constFind(index); known != children_.cend())
            return QAccessible::accessibleInterface(*known);
        const int columns = columnCount();
        // Indexes 0 to columns-1 become headers at row -1; with 4 columns, index 9 is row 1,
        // column 1.
        auto* made = new GridCellAccessible(view(), index / columns - 1, index % columns);
        // Registering hands the cell to QAccessible; the id kept here is what forget deletes.
        children_.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only children of this grid are counted.
        if (child == nullptr || child->parent() != this) return -1;
        if (child->role() == QAccessible::ColumnHeader) {
            // Headers are found by identity against the cached header children.
            for (int c = 0; c < columnCount(); ++c)
                if (this->child(c) == child) return c;
            return -1;
        }
        const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        // Cells map back with the same formula child() uses: row 1, column 1 of 4 columns gives 9.
        return cell ? (cell->rowIndex() + 1) * columnCount() + cell->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Screen coordinates are mapped into the viewport before hit testing; a point outside any
        // cell gives null.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex cell = view()->indexAt(at);
        return cell.isValid() ? cellAt(cell.row(), cell.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        // The current index counts as focused only while the view itself has focus.
        return view()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Out-of-range rows and columns give null rather than spilling into a neighbouring row.
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        return child((row + 1) * columnCount() + column);
    }
    QAccessibleInterface* headerAt(int column) const { return child(column); }
    // Counts come straight from the selection model, so they follow whatever selection mode the
    // view uses.
    int selectedCellCount() const override { return int(view()->selectionModel()->selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
            cells << cellAt(index.row(), index.column());
        return cells;
    }
    QString columnDescription(int column) const override {
        return view()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return view()->model() ? view()->model()->columnCount() : 0; }
    int rowCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }
    int selectedColumnCount() const override { return int(view()->selectionModel()->selectedColumns().size()); }
    int selectedRowCount() const override { return int(view()->selectionModel()->selectedRows().size()); }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        for (const QModelIndex& index : view()->selectionModel()->selectedColumns()) columns << index.column();
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (const QModelIndex& index : view()->selectionModel()->selectedRows()) rows << index.row();
        return rows;
    }
    bool isColumnSelected(int column) const override { return view()->selectionModel()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return view()->selectionModel()->isRowSelected(row); }
    // Selecting a row adds the whole row to the selection and always reports success; selecting a
    // column is refused.
    bool selectRow(int row) override {
        view()->selectionModel()->select(view()->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        view()->selectionModel()->select(view()->model()->index(row, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // Rows come and go: the cells are made anew for the rows there are then.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

private:
    QTableView* view() const { return static_cast<QTableView*>(object()); }
    // Each cached cell is deleted through QAccessible; the method is const because child() fills
    // the mutable cache from const calls.
    void forget() const {
        for (const QAccessible::Id id : std::as_const(children_)) QAccessible::deleteAccessibleInterface(id);
        children_.clear();
    }

    // Maps a child index to its registered id; mutable so that const lookups can fill it.
    mutable QHash<int, QAccessible::Id> children_;
};

// Header cells come from the parent grid, so a cell and the grid share one header interface per
// column.
QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    auto* grid = static_cast<GridAccessible*>(parent());
    return grid ? QList<QAccessibleInterface*>{grid->headerAt(column_)} : QList<QAccessibleInterface*>();
}

}  // namespace

// Returns a new grid interface on each call, handed back through the factory in
// accessible_controls.
QAccessibleInterface* channelGridInterface(QTableView* view) { return new GridAccessible(view); }

}  // namespace qzt
