#pragma once
// The File menu's configuration files: New (the model's default file), Open
// File..., Open Backup... and Save As..., between the files and the editor.
// A load replaces the editor as one undo step; a file that fails leaves the
// editor as it was.
//
//   FileCommands files(document, dialogs, lineBuffer, status, needs);
//   files.openFile();                 // asks which file
//   files.openBackupFile(backup);     // the History window's Open
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "image/editor_document.h"

namespace qzt {

class Dialogs;
struct LineBuffer;
struct ScannerImage;
class StatusReport;
struct FileDialogSetup;

class FileCommands {
public:
    struct Needs {
        std::string workingDirectory;
        // A command that replaces the editor, as one step whose replaced edits are kept.
        std::function<bool(const QString& stepName, const std::function<void()>& command)> replaceEditor;
        // A backup was opened (an offer of it has been taken).
        std::function<void(const std::filesystem::path&)> backupOpened;
        // Encodes the editor into the image, or says why not, ending with notDone.
        std::function<bool(ScannerImage& image, bool checkCells, const std::string& notDone)> prepareToSend;
        // Tells a settings file that could not be written, once.
        std::function<void()> reportSettingsFailure;
        // Opens the History window, Open Backup's way out of its file dialog.
        std::function<void()> showHistory;
    };

    FileCommands(EditorDocument& document, Dialogs& dialogs, LineBuffer& lineBuffer, StatusReport& status,
                 Needs needs);

    void newFile();
    void openFile();
    void openBackup();
    void saveAs();
    // Puts a backup into the editor as Open Backup does; whether it did.
    bool openBackupFile(const std::filesystem::path& file);
    // New's work; at start-up its failures are start-up failures.
    bool loadDefaultFile(bool atStartUp);

private:
    enum class LoadOutcome { Loaded, NotValid, Failed };

    // The file into the document, as come from a file of kind.
    LoadOutcome loadConfiguration(const std::filesystem::path& file, Origin::Kind kind, std::string& error);
    void showInvalidScannerFile();
    // Open File...'s work, from the folder the dialog starts in.
    void openConfigurationFile(const FileDialogSetup& setup, bool backup);
    // The open of a file chosen, as one undo step; whether it was loaded.
    bool openChosenFile(const std::filesystem::path& file, bool backup);

    EditorDocument& document_;
    Dialogs& dialogs_;
    LineBuffer& lineBuffer_;
    StatusReport& status_;
    Needs needs_;
};

}  // namespace qzt
