// Backups without being asked: what every complete read brought and what
// every write is about to send go into the working folder's "backups", so
// the radio's earlier configuration is always one Open Backup away. A backup
// that cannot be written never stops the read or the write: the status line
// says so.
#include "app/main_window.h"
#include "files/backups.h"
#include "image/number_reading.h"
#include "link/extract_packets.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

// What went wrong, for the status line; empty when the backup was saved
// and the old ones pruned.
std::string keepBackup(const std::filesystem::path& folder, const ScannerImage& image, BackupKind kind,
                       std::filesystem::path& saved) {
    const BackupTime now = backupTimeNow();
    const Result<std::filesystem::path> backup = saveBackup(folder, image, kind, now);
    if (!backup.ok) {
        return (kind == BackupKind::Read ? "No backup of this read. " : "No backup before this write. ") +
               backup.error;
    }
    saved = backup.value;
    const PruneResult pruned = pruneBackups(folder, now);
    return pruned.errors.empty() ? std::string() : pruned.errors.front();
}

}  // namespace

void frmMain::backUpRead() {
    // Exactly as read: the read's packets alone, not laid over the cells the
    // image held before.
    ScannerImage read;
    ExtractPackets64(lineBuffer_, read);
    std::filesystem::path saved;
    backupNote_ = keepBackup(backupFolder(workingDirectory_), read, BackupKind::Read, saved);
    // The editor now holds what that backup holds.
    configurationName_ = saved.empty() ? std::string("the scanner") : saved.filename().string();
    editorHolds(saved, "what the scanner held");
    reportDone([&saved](const FileNaming& name) {
        return saved.empty() ? std::string("Read the scanner") : "Read the scanner, kept as " + name(saved);
    }, !saved.empty());
}

void frmMain::backUpBeforeWrite(const ScannerImage& sent) {
    // Shown once the write is over.
    sentBackup_.clear();
    backupNote_ = keepBackup(backupFolder(workingDirectory_), sent, BackupKind::Sent, sentBackup_);
}

std::string frmMain::keepAsUnsavedBackup(const ScannerImage& image, Configuration edited,
                                         std::filesystem::path& saved) {
    ScannerImage kept = image;
    // A squelch that is no number cannot be stored: the image's own stays.
    if (!isDecimalText(edited.squelchSetting)) edited.squelchSetting = decodeConfiguration(image).squelchSetting;
    if (encodeConfiguration(edited, kept) != EncodeResult::Ok) return "the changes cannot be encoded.";
    const BackupTime now = backupTimeNow();
    const Result<std::filesystem::path> backup =
        saveBackup(backupFolder(workingDirectory_), kept, BackupKind::Unsaved, now);
    if (!backup.ok) return backup.error;
    saved = backup.value;
    pruneBackups(backupFolder(workingDirectory_), now);
    return {};
}

bool frmMain::replaceEditor(const QString& stepName, const std::function<void()>& command) {
    // Kept before the command runs, so its report can say where; taken
    // back when it replaced nothing.
    std::optional<WholeState> replaced;
    std::filesystem::path kept;
    std::string problem;
    if (history_->hasUnsavedChanges() && document_.image().isValid()) {
        replaced = wholeState();
        problem = keepAsUnsavedBackup(replaced->image, replaced->configuration, kept);
        replacedNote_ = problem.empty()
                            ? "Your unsaved changes before it are kept in " + kept.filename().string() + "."
                            : "Your unsaved changes before it could not be kept as a backup (" + problem +
                                  ") Edit > Undo brings them back.";
    }
    const bool replacedSomething = history_->wholeStep(stepName, command);
    if (!replacedSomething) {
        std::error_code ignored;
        if (!kept.empty()) std::filesystem::remove(kept, ignored);
        replacedNote_.clear();
    } else if (replaced && !problem.empty()) {
        unkeptEdits_.push_back(std::move(*replaced));
    }
    return replacedSomething;
}

std::vector<std::string> frmMain::keepUnsavedChanges() {
    std::vector<std::string> problems;
    std::filesystem::path saved;
    for (auto it = unkeptEdits_.begin(); it != unkeptEdits_.end();) {
        if (std::string problem = keepAsUnsavedBackup(it->image, it->configuration, saved); problem.empty()) {
            it = unkeptEdits_.erase(it);
        } else {
            problems.push_back("Changes that a later command replaced: " + problem);
            ++it;
        }
    }
    if (history_ != nullptr && history_->hasUnsavedChanges() && document_.image().isValid()) {
        if (std::string problem = keepAsUnsavedBackup(document_.image(), document_.snapshot(), saved); problem.empty())
            history_->markSaved();
        else
            problems.push_back("The editor's changes: " + problem);
    }
    return problems;
}

bool frmMain::mayCloseKeepingChanges() {
    const std::vector<std::string> problems = keepUnsavedChanges();
    if (problems.empty()) return true;
    std::vector<std::string> lines = {"Changes neither saved nor written could not be kept as a backup:"};
    lines.insert(lines.end(), problems.begin(), problems.end());
    if (!unkeptEdits_.empty())
        lines.push_back("Edit > Undo brings back the replaced changes: cancel the Save As to return to them.");
    lines.push_back("Save the editor's configuration in another file before Varnell ends? "
                    "No ends Varnell without them.");
    if (dialogs_.message("Exit", lines, MessageIcon::Warning, MessageButtons::YesNo) != MessageAnswer::Yes)
        return true;
    mnuSaveAs_Click();
    // A Save As cancelled or failed returns to the window.
    return !history_->hasUnsavedChanges();
}

void frmMain::noteUnsavedBackup() {
    const std::filesystem::path folder = backupFolder(workingDirectory_);
    // Those of the last session only: a start after them has named them.
    const std::vector<BackupEntry> unsaved = unsavedBackupsSince(folder, noteWindowStart(folder, backupTimeNow()));
    if (unsaved.empty()) return;
    offerUnsavedBackup(unsaved.front(), static_cast<int>(unsaved.size()) - 1);
}

void frmMain::mnuOpenBackup_Click() {
    const std::filesystem::path folder = backupFolder(workingDirectory_);
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        dialogs_.message("Open Backup",
                         {"There is no backup yet: the folder " + folder.string() + " does not exist.",
                          "Read Scanner and Write Scanner make a backup there each time."},
                         MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    FileDialogSetup setup{"Open Backup...", folder.string(), "qzt", "*.qzt", "*.qzt"};
    // The same backups with their times and what changed, one step away.
    setup.wayOut = FileDialogWayOut{"&History...", "Every backup with what changed, in the History window",
                                    [this] { menus_.action(QStringLiteral("mnuHistory"))->trigger(); }};
    openConfigurationFile(setup, true);
}

}  // namespace qzt
