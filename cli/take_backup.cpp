// The backup a write takes first, and the backup command's read.
#include "cli/commands.h"
#include "files/backup_sidecars.h"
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

RadioResult writeKeepingWhatIsSent(RadioSession& session, const ScannerImage& image,
                                   const std::filesystem::path& folder) {
    if (folder.empty()) return session.write(image);
    const std::string& port = session.target().name;
    const BackupTime now = backupTimeNow();
    const Result<std::filesystem::path> sent = saveBackup(folder, image, BackupKind::Sent, now);
    if (!sent.ok) {
        printNote(port + ": what is sent is not kept: " + sent.error);
        return session.write(image);
    }
    pruneBackups(folder, now);
    RadioResult written = session.write(image);
    if (const FileResult noted = recordWriteOutcome(sent.value, written.exitCode == kExitDone); !noted.ok)
        printNote(port + ": " + noted.error);
    return written;
}

}  // namespace qzt::cli
