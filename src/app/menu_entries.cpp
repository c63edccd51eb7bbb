/*
 * Declares every menu and menu entry as one flat list, built once on first use and shared from
 * then on. Small helpers fill a MenuEntry's fields by position for each kind, and declare()
 * strings them together in menu order, each Menu followed by its own entries up to the next Menu.
 * The Serial Port, Model and Frequency Band menus are filled from a constant and two tables, so
 * their entries follow those tables.
 */
#include "app/menu_entries.h"

#include <set>

#include "image/radio_models.h"
#include "link/port_naming.h"
#include "ui/indexed_name.h"

namespace qzt {
namespace {

using Kind = MenuEntry::Kind;

// Fields are set by position in MenuEntry's order: keys empty, not checkable, enabled, and inTable
// as given; only menus set inTable here.
MenuEntry menu(const char* name, const char* caption, bool inTable = false) {
    return {Kind::Menu, name, caption, {}, false, true, inTable};
}
// The fields after keys keep their defaults: not checkable, enabled, not in the table's bar.
MenuEntry entry(const char* name, const char* caption, std::vector<std::string> keys = {}) {
    return {Kind::Entry, name, caption, std::move(keys)};
}
// A separator has only its name; caption and keys stay empty.
MenuEntry separator(const char* name) { return {Kind::Separator, name, {}, {}}; }
// Only the keys are given here; the action itself comes from the caller of buildMenuBar.
MenuEntry provided(const char* name, std::vector<std::string> keys) {
    return {Kind::Provided, name, {}, std::move(keys)};
}
// Takes the entry by value, so the returned copy is the one turned off.
MenuEntry disabled(MenuEntry e) {
    e.enabled = false;
    return e;
}
// Takes std::string rather than const char*, since these names and captions are built at run time.
MenuEntry checkable(std::string name, std::string caption) {
    return {Kind::Entry, std::move(name), std::move(caption), {}, true};
}

std::vector<MenuEntry> declare() {
    std::vector<MenuEntry> list = {
        menu("mnuFile", "&File  "),
        entry("mnuFileNew", "New"),
        separator("mnubar1"),
        entry("mnuOpenFile", "Open File...", {"Ctrl+O"}),
        separator("mnubar2"),
        entry("mnuSaveAs", "Save As...", {"Ctrl+Shift+S"}),
        entry("mnuOpenBackup", "Open Backup..."),
        entry("mnuHistory", "History...", {"Ctrl+H"}),
        entry("mnuExportChannelPlan", "Export Channel Plan..."),
        entry("mnuImportChannelPlan", "Import Channel Plan..."),
        entry("mnuPrintChannelPlan", "Print Channel Plan..."),
        separator("mnubar3"),
        entry("mnuExit", "Exit"),

        menu("mnuEdit", "&Edit  ", true),
        provided("mnuUndo", {"Ctrl+Z"}),
        provided("mnuRedo", {"Ctrl+Y", "Ctrl+Shift+Z"}),
        separator("mnuEditBar1"),
        entry("mnuCut", "Cut", {"Ctrl+X"}),
        entry("mnuCopy", "Copy", {"Ctrl+C"}),
        entry("mnuPaste", "Paste", {"Ctrl+V"}),
        entry("mnuSelectAll", "Select All", {"Ctrl+A"}),
        // The table's rows up or down the list; on while the table has the focus.
        disabled(entry("mnuMoveUp", "Move Up", {"Alt+Up"})),
        disabled(entry("mnuMoveDown", "Move Down", {"Alt+Down"})),
        separator("mnuEditBar2"),
        entry("mnuChannelTable", "Channel Table...", {"Ctrl+T"}),

        menu("mnuSerialPort", "&Serial Port  "),
    };
    // One checkable entry per port, numbered from 1 through kSerialPortCount; for n = 2 the name
    // is indexedName("mnuSerialConfig", 2) and the caption "Select COM2".
    for (int n = 1; n <= kSerialPortCount; ++n)
        list.push_back(checkable(indexedName("mnuSerialConfig", n).toStdString(), "Select COM" + std::to_string(n)));
    list.push_back(separator("mnubar4"));
    list.push_back(entry("mnuFindCable", "Find Cable..."));

    list.push_back(menu("mnuModel", "&Model   "));
    // A model index can occur in several rows of kRadioModels; insert().second is false for a
    // repeat, so only the first row of each index adds an entry, in table order.
    std::set<int> models;
    for (const RadioModel& model : kRadioModels) {
        if (!models.insert(model.modelIndex).second) continue;  // one entry per model, not per band group
        list.push_back(checkable(indexedName("mnuModelConfig", model.modelIndex).toStdString(), std::string(model.modelName)));
    }
    list.push_back(menu("mnuFrequencyBand", "&Frequency Band  "));
    for (const Band& band : kBands)
        list.push_back(checkable(indexedName("mnuFrequencyRange", band.index).toStdString(), std::string(band.menuCaption)));

    // Each entry is copied into e by the loop, so moving it into the list leaves the temporary
    // vector intact.
    for (MenuEntry e : std::vector<MenuEntry>{
             menu("mnuOperations", "&Operations  ", true),
             // Keys a text field does not take for its own; Write far from Ctrl+W.
             entry("mnuReadScanner", "Read Scanner", {"Ctrl+R"}),
             entry("mnuWriteScanner", "Write Scanner", {"Ctrl+Shift+U"}),
             entry("mnuVerifyScanner", "Verify Scanner", {"Ctrl+Shift+V"}),
             separator("mnubar6"),
             entry("mnuFlashFirmware", "Flash Firmware"),

             menu("mnuHelp", "&Help  "),
             entry("mnuContents", "Contents", {"F1"}),
             disabled(entry("mnuOntheWeb", "On the Web", {"F11"})),
             disabled(entry("mnuAbout", "About", {"F12"})),
         })
        list.push_back(std::move(e));
    return list;
}

}  // namespace

// A function-local static is built once, on the first call, and its construction is thread-safe;
// later calls return the same vector, so references into it stay valid while the program runs.
const std::vector<MenuEntry>& menuEntries() {
    static const std::vector<MenuEntry> entries = declare();
    return entries;
}

}  // namespace qzt
