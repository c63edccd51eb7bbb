#pragma once
// Backups without being asked: what every complete read brought and what
// every write is about to send go into the working folder's "backups", so
// the radio's earlier configuration is always one Open Backup away. A backup
// that cannot be written never stops the read or the write: the status line
// says so.
#include <filesystem>
#include <functional>
#include <string>

namespace qzt {

struct ScannerImage;
class StatusReport;

class RadioBackups {
public:
    struct Needs {
        std::string workingDirectory;
    };
    RadioBackups(StatusReport& status, Needs needs);

    // After a complete read: its packets alone; the backup's file, empty when
    // none was kept, which the next report says.
    std::filesystem::path backUpRead(const ScannerImage& read);
    // Before a write: what it sends; the backup's file, empty when none was kept.
    std::filesystem::path backUpBeforeWrite(const ScannerImage& sent);

private:
    StatusReport& status_;
    Needs needs_;
};

}  // namespace qzt
