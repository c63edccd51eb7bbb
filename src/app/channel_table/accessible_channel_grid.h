#pragma once
// What assistive technology learns of the Channel Table's grid. Qt gives
// every cell of a table a Toggle action that selects it, so a screen reader
// offers to "toggle" a channel number; here only the cells with a mark
// (Default, Priority) are checkable and have Toggle, which sets or clears
// the mark as Space does, and the other cells have no action.
class QAccessibleInterface;
class QTableView;

namespace qzt {

// The grid's interface, for the accessibility factory.
QAccessibleInterface* channelGridInterface(QTableView* view);

}  // namespace qzt
