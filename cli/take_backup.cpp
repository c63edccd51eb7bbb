// The backup a write takes first, and the backup command's read.
#include "cli/commands.h"
#include "files/backup_sidecars.h"
#include "files/backup_keeping.h"

namespace qzt::cli {

// The folder is under the current working directory at the time of the call.
std::filesystem::path defaultBackupFolder() { return backupFolder(std::filesystem::current_path()); }

// Reads the whole image through the session and optionally hands a copy to held, then keeps it as
// a Read backup. file is set only when that backup was saved, and a failed read keeps its own exit
// code, with "backup: " in front of its summary.
RadioResult takeBackup(RadioSession& session, const std::filesystem::path& folder, std::filesystem::path& file,
                       ScannerImage* held) {
    ScannerImage image;
    RadioResult read = session.read(image);
    if (read.exitCode != kExitDone) return RadioResult::failed(read.exitCode, "backup: " + read.summary);
    if (held) *held = image;
    const KeptBackup saved = keepBackup(folder, image, BackupKind::Read, backupTimeNow());
    if (saved.file.empty()) return RadioResult::failed(kExitContent, "backup not saved: " + saved.problem);
    file = saved.file;
    return RadioResult::done("backup in " + file.string());
}

RadioResult writeKeepingWhatIsSent(RadioSession& session, const ScannerImage& image,
                                   const std::filesystem::path& folder) {
    // An empty folder means nothing is kept, and the write goes straight out.
    if (folder.empty()) return session.write(image);
    const std::string& port = session.target().name;
    // Listed as a write that did not complete until this one has.
    const KeptBackup sent = keepBackup(folder, image, BackupKind::Sent, backupTimeNow());
    if (sent.file.empty()) {
        printNote(port + ": what is sent is not kept: " + sent.problem);
        return session.write(image);
    }
    if (!sent.problem.empty()) printNote(port + ": " + sent.problem);
    RadioResult written = session.write(image);
    // The kept copy is marked with whether the write ended in kExitDone; failing to mark it only
    // adds a note and never changes the write's result.
    if (const FileResult noted = recordWriteOutcome(sent.file, written.exitCode == kExitDone); !noted.ok)
        printNote(port + ": " + noted.error);
    return written;
}

}  // namespace qzt::cli
