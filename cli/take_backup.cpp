// The backup a write takes first, and the backup command's read.
#include "cli/commands.h"
#include "files/backups.h"

namespace qzt::cli {

std::filesystem::path defaultBackupFolder() { return backupFolder(std::filesystem::current_path()); }

RadioResult takeBackup(RadioSession& session, const std::filesystem::path& folder, std::filesystem::path& file,
                       ScannerImage* held) {
    ScannerImage image;
    RadioResult read = session.read(image);
    if (read.exitCode != kExitDone) return RadioResult::failed(read.exitCode, "backup: " + read.summary);
    if (held) *held = image;
    const BackupTime now = backupTimeNow();
    const Result<std::filesystem::path> saved = saveBackup(folder, image, BackupKind::Read, now);
    if (!saved.ok) return RadioResult::failed(kExitContent, "backup not saved: " + saved.error);
    file = saved.value;
    pruneBackups(folder, now);
    return RadioResult::done("backup in " + file.string());
}

}  // namespace qzt::cli
