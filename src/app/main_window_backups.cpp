// Backups without being asked: what every complete read brought and what
// every write is about to send go into the working folder's "backups", so
// the radio's earlier configuration is always one Open Backup away. A backup
// that cannot be written never stops the read or the write: the status line
// says so.
#include "app/main_window.h"
#include "app/main_window/editor_status.h"
#include "files/backups.h"
#include "link/extract_packets.h"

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
    status_->noteBackup(keepBackup(backupFolder(workingDirectory_), read, BackupKind::Read, saved));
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
    status_->noteBackup(keepBackup(backupFolder(workingDirectory_), sent, BackupKind::Sent, sentBackup_));
}

}  // namespace qzt
