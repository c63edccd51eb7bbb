#include "app/main_window/radio_backups.h"

#include "app/main_window/status_report.h"
#include "files/backups.h"
#include "files/line_buffer.h"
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

RadioBackups::RadioBackups(const LineBuffer& lines, StatusReport& status, Needs needs)
    : lines_(lines), status_(status), needs_(std::move(needs)) {}

void RadioBackups::backUpRead() {
    // Exactly as read: the read's packets alone, not laid over the cells the
    // image held before.
    ScannerImage read;
    ExtractPackets64(lines_, read);
    std::filesystem::path saved;
    status_.noteBackup(keepBackup(backupFolder(needs_.workingDirectory()), read, BackupKind::Read, saved));
    // The editor now holds what that backup holds.
    needs_.nameConfiguration(saved.empty() ? std::string("the scanner") : saved.filename().string());
    status_.editorHolds(saved, "what the scanner held");
    status_.reportDone(
        [&saved](const StatusReport::FileNaming& name) {
            return saved.empty() ? std::string("Read the scanner") : "Read the scanner, kept as " + name(saved);
        },
        !saved.empty());
}

std::filesystem::path RadioBackups::backUpBeforeWrite(const ScannerImage& sent) {
    std::filesystem::path saved;
    // Shown once the write is over.
    status_.noteBackup(keepBackup(backupFolder(needs_.workingDirectory()), sent, BackupKind::Sent, saved));
    return saved;
}

}  // namespace qzt
