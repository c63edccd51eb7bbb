#include "app/main_window/radio_backups.h"

#include "app/main_window/status_report.h"
#include "files/backup_keeping.h"
#include "image/scanner_image.h"

namespace qzt {
namespace {

// What went wrong, for the status line; empty when the backup was saved
// and the old ones pruned.
std::string keepRadioBackup(const std::filesystem::path& folder, const ScannerImage& image, BackupKind kind,
                            std::filesystem::path& saved) {
    const KeptBackup kept = keepBackup(folder, image, kind, backupTimeNow());
    saved = kept.file;
    if (kept.file.empty())
        return (kind == BackupKind::Read ? "No backup of this read. " : "No backup before this write. ") + kept.problem;
    return kept.problem;
}

}  // namespace

RadioBackups::RadioBackups(StatusReport& status, Needs needs) : status_(status), needs_(std::move(needs)) {}

std::filesystem::path RadioBackups::backUpRead(const ScannerImage& read) {
    std::filesystem::path saved;
    status_.noteBackup(keepRadioBackup(backupFolder(needs_.workingDirectory), read, BackupKind::Read, saved));
    return saved;
}

std::filesystem::path RadioBackups::backUpBeforeWrite(const ScannerImage& sent) {
    std::filesystem::path saved;
    // Shown once the write is over.
    status_.noteBackup(keepRadioBackup(backupFolder(needs_.workingDirectory), sent, BackupKind::Sent, saved));
    return saved;
}

}  // namespace qzt
