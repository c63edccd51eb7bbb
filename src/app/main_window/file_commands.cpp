/*
 * Carries configuration files between disk and the editor for New, Open File..., Open Backup...
 * and Save As.... A load reads the file into a separate LineBuffer and decodes it into the
 * document's image. Only then does it replace the shared buffer and tell the document where the
 * configuration came from. Each load runs inside needs_.replaceEditor under a step name. Failures
 * go to the dialogs and successes to the status line; newFile and each chosen file end by
 * reporting a settings failure. Save As checks that the image is valid and encodable, then builds
 * the lines into the shared buffer and writes them.
 */
#include "app/main_window/file_commands.h"

#include "app/main_window/status_report.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/whole_image.h"
#include "image/editor_document.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

constexpr const char* kExtension = "qzt";
// Passed as the dialogs' placeholder; an answer still equal to it counts as a cancel.
constexpr const char* kNoName = "*.qzt";

FileDialogSetup fileDialog(const char* title, const std::string& directory) {
    return FileDialogSetup{title, directory, kExtension, kNoName, kNoName};
}

// No answer, an empty one, or the untouched placeholder all count as cancelled.
bool cancelled(const std::optional<std::string>& chosen) {
    return !chosen || chosen->empty() || *chosen == kNoName;
}

}  // namespace

FileCommands::FileCommands(EditorDocument& document, Dialogs& dialogs, LineBuffer& lineBuffer, StatusReport& status,
                           Needs needs)
    : document_(document), dialogs_(dialogs), lineBuffer_(lineBuffer), status_(status), needs_(std::move(needs)) {}

void FileCommands::showInvalidScannerFile() {
    dialogs_.message("Error Message", {"Invalid Scanner File"}, MessageIcon::Warning,
                     MessageButtons::Ok);
}

FileCommands::LoadOutcome FileCommands::loadConfiguration(const std::filesystem::path& file, Origin::Kind kind,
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
    // A file that read and decoded replaces the shared buffer even when it then proves not valid,
    // because the validity check comes after.
    lineBuffer_ = lines;
    // An invalid file's cells stay in the image, so Save As and Write refuse it.
    if (!document_.image().isValid()) return LoadOutcome::NotValid;
    // Only a valid image records its origin, so the status and band note go by this kind and file.
    document_.load(kind, file);
    return LoadOutcome::Loaded;
}

bool FileCommands::loadDefaultFile(bool atStartUp) {
    // An empty name means this radio type has no default file.
    const std::string name = defaultFileName(document_.radioType());
    std::vector<std::string> lines;
    if (name.empty()) {
        lines = {"There is no default configuration file for radio type " +
                     std::to_string(document_.radioType()) + ".",
                 "Select a model and a frequency band."};
    } else {
        std::string error;
        // The default file is looked for in the working directory by name.
        switch (loadConfiguration(std::filesystem::path(needs_.workingDirectory) / name, Origin::Kind::New, error)) {
        case LoadOutcome::Loaded:
            status_.reportDone([&name](const StatusReport::FileNaming&) { return "Loaded the default configuration " + name; },
                               true);
            return true;
        case LoadOutcome::NotValid:
            // Outside start-up, an invalid default gets the same warning as an invalid opened
            // file, and no second box.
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
    // At start-up, each failure ends with the line saying the program cannot start without the
    // file.
    if (atStartUp) lines.push_back("Varnell cannot start without it.");
    dialogs_.message("Error Message", lines, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

void FileCommands::newFile() {
    needs_.replaceEditor(QStringLiteral("New"), [&] { loadDefaultFile(false); });
    needs_.reportSettingsFailure();
}

void FileCommands::openFile() {
    openConfigurationFile(fileDialog("Open Scanner Data File...", needs_.workingDirectory), false);
}

void FileCommands::openBackup() {
    const std::filesystem::path folder = backupFolder(needs_.workingDirectory);
    // An is_directory failure leaves the error here and counts as no folder.
    std::error_code ignored;
    // A problem with the folder is told before its absence is checked, and ends the command.
    if (const std::string problem = backupFolderProblem(folder); !problem.empty()) {
        dialogs_.message("Open Backup", {problem}, MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    if (!std::filesystem::is_directory(folder, ignored)) {
        dialogs_.message("Open Backup",
                         {"There is no backup yet: the folder " + folder.string() + " does not exist.",
                          "Read Scanner and Write Scanner make a backup there each time."},
                         MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    FileDialogSetup setup{"Open Backup...", folder.string(), kExtension, kNoName, kNoName};
    // The same backups with their times and what changed, one step away.
    setup.wayOut = FileDialogWayOut{"&History...", "Every backup with what changed, in the History window",
                                    needs_.showHistory};
    openConfigurationFile(setup, true);
}

void FileCommands::openConfigurationFile(const FileDialogSetup& setup, bool backup) {
    const auto chosen = dialogs_.openFile(setup);
    if (cancelled(chosen)) return;
    openChosenFile(std::filesystem::path(*chosen), backup);
}

bool FileCommands::openBackupFile(const std::filesystem::path& file) { return openChosenFile(file, true); }

bool FileCommands::openChosenFile(const std::filesystem::path& file, bool backup) {
    std::string error;
    // A backup is read whole or not at all, as the history and varnell-cli read it.
    if (backup && !isWholeConfigurationFile(file, error)) {
        dialogs_.message("Error Message",
                         {"The backup " + file.string() + " cannot be opened.", error,
                          "Open another backup: the History window lists them, damaged ones with what is wrong."},
                         MessageIcon::Error, MessageButtons::Ok);
        needs_.reportSettingsFailure();
        return false;
    }
    // Stays Failed with an empty error unless replaceEditor runs the command.
    LoadOutcome outcome = LoadOutcome::Failed;
    needs_.replaceEditor(backup ? QStringLiteral("Open Backup") : QStringLiteral("Open"),
                         [&] { outcome = loadConfiguration(file, backup ? Origin::Kind::Backup : Origin::Kind::File, error); });
    switch (outcome) {
    case LoadOutcome::Loaded:
        status_.reportDone(
            [&](const StatusReport::FileNaming& name) { return (backup ? "Opened the backup " : "Opened ") + name(file); },
            true);
        // Called for each successful open, plain files as well as backups.
        needs_.backupOpened(file);
        break;
    case LoadOutcome::NotValid:
        showInvalidScannerFile();
        break;
    case LoadOutcome::Failed:
        dialogs_.message("Error Message", {"The file " + file.string() + " cannot be opened.", error},
                         MessageIcon::Error, MessageButtons::Ok);
        break;
    }
    // Runs whichever way the open went.
    needs_.reportSettingsFailure();
    return outcome == LoadOutcome::Loaded;
}

void FileCommands::saveAs() {
    // An invalid image is refused before it is encoded or a file is asked for.
    if (!document_.image().isValid()) {
        showInvalidScannerFile();
        return;
    }
    // The cells are checked as the lines are built.
    if (!needs_.prepareToSend(document_.image(), false, "Nothing was saved.")) return;
    const auto chosen = dialogs_.saveFile(fileDialog("Save Scanner Data File As...", needs_.workingDirectory));
    if (cancelled(chosen)) return;
    std::filesystem::path file(*chosen);
    // A name without an extension gets .qzt: "plan" becomes "plan.qzt", while "plan.txt" is kept
    // as it is.
    if (!file.has_extension()) file += std::string(".") + kExtension;

    // Writes only if the lines were built, and reports either failure with its error.
    FileResult result = buildLines(document_.image(), lineBuffer_);
    if (result.ok) result = writeLines(file, lineBuffer_);
    if (!result.ok) {
        dialogs_.message("Error Message",
                         {"The configuration could not be saved to " + file.string() + ".",
                          result.error},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The document learns of its new file only after the write succeeded.
    document_.savedAs(file);
    status_.reportDone(
        [&file](const StatusReport::FileNaming& name) { return "Saved the editor's configuration as " + name(file); },
        true);
}

}  // namespace qzt
