#pragma once
// Every menu and menu entry of the windows, declared once, in the menus'
// order with their captions, object names, separators and keys. The menus
// are built from this list in one place (MenuBuilder); the handlers are tied
// to the entries by their object names.
#include <string>
#include <vector>

namespace qzt {

struct MenuEntry {
    enum class Kind {
        Menu,       // a menu of the menu bar; the entries up to the next menu are its own
        Entry,      // a command
        Separator,  // named, so the menus' layout can be checked
        Provided,   // an entry made elsewhere (Undo and Redo come from the undo history)
    };
    Kind kind = Kind::Entry;
    std::string name;      // object name: "mnuFileNew", "mnuSerialConfig(1)", "mnubar1"
    std::string caption;   // "New"; "&File  " for a menu
    std::vector<std::string> keys;  // portable key texts: "Ctrl+O", "F1"
    bool checkable = false;
    bool enabled = true;
    // Shown while a Channel Table window is used too (its menu bar).
    bool inTable = false;
};

const std::vector<MenuEntry>& menuEntries();

}  // namespace qzt
