#pragma once
// Keeping a backup as every command does: saved under its name, the old ones
// pruned, and a backup of what a write sends marked as an unfinished write
// until the write's end records how it went, so that a write that never
// ended (the program killed, the machine off) is never listed as done.
//
//   const KeptBackup sent = keepBackup(backupFolder(dir), image, BackupKind::Sent, backupTimeNow());
//   ... the write ...
//   if (!sent.file.empty()) recordWriteOutcome(sent.file, completed);
#include <filesystem>
#include <string>

#include "files/backups.h"

namespace qzt {

struct KeptBackup {
    std::filesystem::path file;  // the backup saved; empty when none was
    std::string problem;         // why none was saved, or what went wrong beside it; empty when nothing did
};

KeptBackup keepBackup(const std::filesystem::path& folder, const ScannerImage& image, BackupKind kind,
                      const BackupTime& now);

}  // namespace qzt
