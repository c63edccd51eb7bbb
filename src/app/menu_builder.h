#pragma once
// Builds menus from the one list of menu entries: the main window's whole
// menu bar, and a Channel Table's bar with the menus shared with it. Both
// hold the same actions, so a command and its key work alike in each.
#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace qzt {

struct BuiltMenus {
    QHash<QString, QMenu*> menus;      // by object name: "mnuFile"
    QHash<QString, QAction*> actions;  // by object name: "mnuFileNew"; separators too

    QAction* action(const QString& name) const { return actions.value(name); }
    QMenu* menu(const QString& name) const { return menus.value(name); }
};

// Every menu and entry into bar; the provided entries (Undo, Redo) come from
// provided and get their keys here. Each action belongs to its menu.
BuiltMenus buildMenuBar(QMenuBar* bar, const QHash<QString, QAction*>& provided);

// The menus the list shares with a Channel Table, into its bar, holding the
// actions built already.
void buildTableMenuBar(QMenuBar* bar, const BuiltMenus& built);

}  // namespace qzt
