// The file side of the window: its parts put together, the handlers of the
// File menu's commands and the History window, and what the radio commands
// report through.
#include <QAction>
#include <QStatusBar>

#include "app/entry_field.h"
#include "app/fm_presets_panel.h"
#include "app/main_window.h"
#include "app/main_window/settings_panel.h"
#include "app/main_window/editor_status.h"
#include "app/main_window/file_commands.h"
#include "app/main_window/history_commands.h"
#include "app/main_window/plan_commands.h"
#include "app/main_window/unsaved_edits.h"
#include "ui/dialogs.h"

namespace qzt {

// Order matters: status_ comes first because every part below takes *status_, and unsaved_ exists
// before files_ and plans_ receive the replace lambda. The lambdas capture this and read files_,
// plans_ and unsaved_ only when called, so history's openBackup and exportPlan need those parts
// built before they run, not before this line.
void frmMain::buildFileParts() {
    // Given as a lambda, the model code is read as it stands at each call, not copied once.
    status_ = std::make_unique<EditorStatus>(document_, *history_, [this] { return loadedModelCode_; }, statusBar());
    auto workingFolder = [this] { return workingDirectory_; };

    UnsavedEdits::Needs kept;
    kept.wholeState = [this] { return wholeState(); };
    kept.workingDirectory = workingFolder;
    kept.saveAs = [this] { files_->saveAs(); };
    kept.openBackup = [this](const std::filesystem::path& file) { return files_->openBackupFile(file); };
    kept.history = menus_.action(QStringLiteral("mnuHistory"));
    // The offer bar's buttons follow the last FM preset field in the focus order, and the scan
    // hold time field takes the focus when the bar goes.
    unsaved_ = std::make_unique<UnsavedEdits>(document_, *history_, dialogs_, *status_, std::move(kept), this,
                                              settings_->scanHoldTime(), fmPresets_->field(kFmPresets - 1));

    // File and plan commands share this lambda, so each of their commands that replaces the editor
    // passes through replaceEditor, which keeps the unsaved edits first.
    auto replace = [this](const QString& stepName, const std::function<void()>& command) {
        return unsaved_->replaceEditor(stepName, command);
    };
    FileCommands::Needs files;
    files.workingDirectory = workingFolder;
    files.replaceEditor = replace;
    // Lets an opened backup withdraw the start-up offer of that same backup.
    files.backupOpened = [this](const std::filesystem::path& file) { unsaved_->backupOpened(file); };
    files.reloadEditor = [this] { ReloadFormData(); };
    files.nameConfiguration = [this](const std::string& name) { configurationName_ = name; };
    files.prepareToSend = [this](ScannerImage& image, bool checkCells, const std::string& notDone) {
        return prepareToSend(image, checkCells, notDone);
    };
    files.reportSettingsFailure = [this] { reportSettingsFailure(); };
    // Triggers the History menu action, so the window opens just as it does from the menu.
    files.showHistory = [this] { menus_.action(QStringLiteral("mnuHistory"))->trigger(); };
    files_ = std::make_unique<FileCommands>(document_, *history_, dialogs_, lineBuffer_, *status_, std::move(files));

    PlanCommands::Needs plans;
    plans.workingDirectory = workingFolder;
    plans.configurationName = [this] { return configurationName_; };
    // Plan commands run their radio work through runRadioCommand.
    plans.runOneAtATime = [this](const std::function<void()>& command) { return runRadioCommand(command); };
    plans.replaceEditor = replace;
    plans_ = std::make_unique<PlanCommands>(document_, dialogs_, *status_, std::move(plans), this);

    HistoryCommands::Needs history;
    history.workingDirectory = workingFolder;
    history.openBackup = [this](const std::filesystem::path& file) { return files_->openBackupFile(file); };
    history.exportPlan = [this](const std::filesystem::path& file) { plans_->exportBackupPlan(file); };
    historyCommands_ = std::make_unique<HistoryCommands>(document_, std::move(history), this);
}

void frmMain::mnuFileNew_Click() { files_->newFile(); }
void frmMain::mnuOpenFile_Click() { files_->openFile(); }
void frmMain::mnuSaveAs_Click() { files_->saveAs(); }
void frmMain::mnuOpenBackup_Click() { files_->openBackup(); }
void frmMain::mnuExportChannelPlan_Click() { plans_->exportChannelPlan(); }
void frmMain::mnuImportChannelPlan_Click() { plans_->importChannelPlan(); }
void frmMain::mnuPrintChannelPlan_Click() { plans_->printChannelPlan(); }
void frmMain::mnuHistory_Click() { historyCommands_->showWindow(); }

bool frmMain::openBackupFile(const std::filesystem::path& file) { return files_->openBackupFile(file); }

// Forwarders, so code holding frmMain reaches the unsaved-edits and status parts built above.
bool frmMain::replaceEditor(const QString& stepName, const std::function<void()>& command) {
    return unsaved_->replaceEditor(stepName, command);
}
void frmMain::editorHolds(const std::filesystem::path& file, const std::string& source) {
    status_->editorHolds(file, source);
}
void frmMain::reportDone(const std::function<std::string(const FileNaming&)>& done, bool namesEditorFile,
                         bool notesUnsavedChanges) {
    status_->reportDone(done, namesEditorFile, notesUnsavedChanges);
}
void frmMain::reportWriting() { status_->reportWriting(); }

}  // namespace qzt
