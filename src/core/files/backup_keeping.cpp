/*
 * Saves a backup, marks a Sent one as unfinished until the write records how it ended, then prunes
 * old backups; problem keeps the first thing that went wrong.
 */
#include "files/backup_keeping.h"

#include "files/backup_sidecars.h"

namespace qzt {

KeptBackup keepBackup(const std::filesystem::path& folder, const ScannerImage& image, BackupKind kind,
                      const BackupTime& now) {
    KeptBackup kept;
    const Result<std::filesystem::path> saved = saveBackup(folder, image, kind, now);
    if (!saved.ok) {
        kept.problem = saved.error;
        return kept;
    }
    kept.file = saved.value;
    // A sent backup starts as "incomplete", so a write that never reaches its end leaves it that
    // way.
    if (kind == BackupKind::Sent) {
        if (const FileResult noted = recordWriteOutcome(kept.file, false); !noted.ok) kept.problem = noted.error;
    }
    const PruneResult pruned = pruneBackups(folder, now);
    // A save or marking problem comes first; of the pruning errors only the first is reported.
    if (kept.problem.empty() && !pruned.errors.empty()) kept.problem = pruned.errors.front();
    return kept;
}

}  // namespace qzt
