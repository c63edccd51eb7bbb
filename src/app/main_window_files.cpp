// New, Open and Save As: configuration files into the image and back.
#include "app/main_window.h"

#include "files/config_file.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

constexpr const char* kExtension = "qzt";
constexpr const char* kNoName = "*.qzt";

FileDialogSetup fileDialog(const char* title, const std::string& directory) {
    return FileDialogSetup{title, directory, kExtension, kNoName, kNoName};
}

bool cancelled(const std::optional<std::string>& chosen) {
    return !chosen || chosen->empty() || *chosen == kNoName;
}

}  // namespace

void frmMain::showInvalidScannerFile() {
    dialogs_.message("Error Message", {"Invalid Scanner File"}, MessageIcon::Warning,
                     MessageButtons::Ok);
}

frmMain::LoadOutcome frmMain::loadConfiguration(const std::filesystem::path& file,
                                                std::string& error) {
    // Read aside, so a file that fails leaves the window's state alone.
    LineBuffer lines;
    const FileResult read = readLines(file, lines);
    if (!read.ok) {
        error = read.error;
        return LoadOutcome::Failed;
    }
    // Leaves the image as it was when the file overruns it.
    const FileResult extracted = ExtractPackets16(lines, document_.image());
    if (!extracted.ok) {
        error = extracted.error;
        return LoadOutcome::Failed;
    }
    lineBuffer_ = lines;
    // An invalid file's cells stay in the image, so Save As and Write refuse it.
    if (!document_.image().isValid()) return LoadOutcome::NotValid;
    ReloadFormData();
    configurationName_ = file.filename().string();
    editorHolds(file);
    return LoadOutcome::Loaded;
}

bool frmMain::loadDefaultFile(bool atStartUp) {
    const std::string name = defaultFileName(document_.radioType());
    std::vector<std::string> lines;
    if (name.empty()) {
        lines = {"There is no default configuration file for radio type " +
                     std::to_string(document_.radioType()) + ".",
                 "Select a model and a frequency band."};
    } else {
        std::string error;
        switch (loadConfiguration(inWorkingDirectory(name), error)) {
        case LoadOutcome::Loaded:
            reportDone([&name](const FileNaming&) { return "Loaded the default configuration " + name; }, true);
            return true;
        case LoadOutcome::NotValid:
            if (!atStartUp) {
                showInvalidScannerFile();
                return false;
            }
            lines = {name + " is not a valid scanner file: its first cell is not A5."};
            break;
        case LoadOutcome::Failed:
            lines = {"The default configuration file " + name + " cannot be loaded.", error};
            break;
        }
    }
    if (atStartUp) lines.push_back("Varnell cannot start without it.");
    dialogs_.message("Error Message", lines, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

void frmMain::mnuFileNew_Click() {
    bool loaded = false;
    replaceEditor(QStringLiteral("New"), [&] { loaded = loadDefaultFile(false); });
    if (loaded) history_->markSaved();
    reportSettingsFailure();
}

void frmMain::mnuOpenFile_Click() {
    openConfigurationFile(fileDialog("Open Scanner Data File...", workingDirectory_));
}

void frmMain::openConfigurationFile(const FileDialogSetup& setup, bool backup) {
    const auto chosen = dialogs_.openFile(setup);
    if (cancelled(chosen)) return;
    openChosenFile(std::filesystem::path(*chosen), backup);
}

bool frmMain::openBackupFile(const std::filesystem::path& file) { return openChosenFile(file, true); }

bool frmMain::openChosenFile(const std::filesystem::path& file, bool backup) {
    std::string error;
    LoadOutcome outcome = LoadOutcome::Failed;
    replaceEditor(backup ? QStringLiteral("Open Backup") : QStringLiteral("Open"),
                  [&] { outcome = loadConfiguration(file, error); });
    switch (outcome) {
    case LoadOutcome::Loaded:
        history_->markSaved();
        reportDone([&](const FileNaming& name) { return (backup ? "Opened the backup " : "Opened ") + name(file); },
                   true);
        backupOpened(file);
        break;
    case LoadOutcome::NotValid:
        showInvalidScannerFile();
        break;
    case LoadOutcome::Failed:
        dialogs_.message("Error Message", {"The file " + file.string() + " cannot be opened.", error},
                         MessageIcon::Error, MessageButtons::Ok);
        break;
    }
    reportSettingsFailure();
    return outcome == LoadOutcome::Loaded;
}

void frmMain::mnuSaveAs_Click() {
    if (!document_.image().isValid()) {
        showInvalidScannerFile();
        return;
    }
    // The cells are checked as the lines are built.
    if (!prepareToSend(document_.image(), false, "Nothing was saved.")) return;
    const auto chosen =
        dialogs_.saveFile(fileDialog("Save Scanner Data File As...", workingDirectory_));
    if (cancelled(chosen)) return;
    std::filesystem::path file(*chosen);
    if (!file.has_extension()) file += std::string(".") + kExtension;

    FileResult result = buildLines(document_.image(), lineBuffer_);
    if (result.ok) result = writeLines(file, lineBuffer_);
    if (!result.ok) {
        dialogs_.message("Error Message",
                         {"The configuration could not be saved to " + file.string() + ".",
                          result.error},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    configurationName_ = file.filename().string();
    editorHolds(file);
    history_->markSaved();
    reportDone([&file](const FileNaming& name) { return "Saved the editor's configuration as " + name(file); }, true);
}

}  // namespace qzt
