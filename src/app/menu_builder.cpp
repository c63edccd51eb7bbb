/*
 * Builds the main menu bar from the menuEntries table in one pass, then a second bar for the
 * channel table window that reuses the same actions. A Menu entry starts a new current menu, and
 * the separators and entries after it are added to that menu. Every menu, separator and action is
 * stored in BuiltMenus under its table name, so callers look them up by name. buildTableMenuBar
 * needs the result of buildMenuBar.
 */
#include "app/menu_builder.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>

#include "app/menu_entries.h"

namespace qzt {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QList<QKeySequence> keysOf(const MenuEntry& entry) {
    QList<QKeySequence> keys;
    // PortableText makes key strings such as "Ctrl+S" parse the same on every platform and locale.
    for (const std::string& key : entry.keys) keys << QKeySequence(text(key), QKeySequence::PortableText);
    return keys;
}

}  // namespace

BuiltMenus buildMenuBar(QMenuBar* bar, const QHash<QString, QAction*>& provided) {
    BuiltMenus built;
    QMenu* current = nullptr;
    // The table must start with a Menu entry, because separators and entries are added to current.
    for (const MenuEntry& entry : menuEntries()) {
        switch (entry.kind) {
        case MenuEntry::Kind::Menu:
            current = bar->addMenu(text(entry.caption));
            current->setObjectName(text(entry.name));
            current->menuAction()->setObjectName(text(entry.name));
            built.menus.insert(text(entry.name), current);
            break;
        case MenuEntry::Kind::Separator: {
            QAction* separator = current->addSeparator();
            separator->setObjectName(text(entry.name));
            built.actions.insert(text(entry.name), separator);
            break;
        }
        case MenuEntry::Kind::Entry:
        case MenuEntry::Kind::Provided: {
            // A Provided action comes from the caller and is skipped when it is missing. A new
            // action is parented to the current menu.
            QAction* action = entry.kind == MenuEntry::Kind::Provided ? provided.value(text(entry.name))
                                                                       : new QAction(text(entry.caption), current);
            if (action == nullptr) break;
            action->setObjectName(text(entry.name));
            action->setCheckable(entry.checkable);
            action->setEnabled(entry.enabled);
            if (!entry.keys.empty()) action->setShortcuts(keysOf(entry));
            current->addAction(action);
            built.actions.insert(text(entry.name), action);
            break;
        }
        }
    }
    return built;
}

// Adds only the menus marked inTable. Resetting current to nullptr drops the entries of every
// other menu. Separators are created anew, while actions are shared, so a check or enabled state
// changed in one bar shows in the other.
void buildTableMenuBar(QMenuBar* bar, const BuiltMenus& built) {
    QMenu* current = nullptr;
    for (const MenuEntry& entry : menuEntries()) {
        if (entry.kind == MenuEntry::Kind::Menu) {
            current = nullptr;
            if (!entry.inTable) continue;
            current = bar->addMenu(text(entry.caption));
            current->setObjectName(text(entry.name));
            continue;
        }
        if (current == nullptr) continue;
        if (entry.kind == MenuEntry::Kind::Separator)
            current->addSeparator();
        else if (QAction* action = built.action(text(entry.name)))
            current->addAction(action);
    }
}

}  // namespace qzt
