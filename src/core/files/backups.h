#pragma once
// Backups of the radio's configuration: configuration files in the folder
// "backups" of the working folder, named after the model, whose bytes they
// are and the moment, the same for the window and varnell-cli:
//   QZT-9160-read-20240131-235959.qzt    what the radio held (a read)
//   QZT-9160-sent-20240131-235959.qzt    what a write sent
//   QZT-9160-unsaved-20240131-235959.qzt the editor's unsaved changes at exit
// Backups named as earlier versions named them ("QZT-9160-write-...",
// "QZT-9160-20240131-235959.qzt") are still listed and pruned.
// An existing file is never replaced: a second backup in the same second
// gets "-2" (then "-3", ...) before ".qzt". Pruning removes backups older
// than a year but always keeps the newest 20 and those the user keeps
// (files/backup_sidecars.h), and touches only files named like ours and
// their sidecars. Times are passed in, so callers (and tests) decide the clock.
//
//   const Result<std::filesystem::path> saved =
//       saveBackup(backupFolder(workingDirectory), image, BackupKind::Read, backupTimeNow());
//   if (!saved.ok) status(saved.error);  // the read or write goes on regardless
//   pruneBackups(backupFolder(workingDirectory), backupTimeNow());
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/result.h"
#include "image/scanner_image.h"

namespace qzt {

constexpr const char* kBackupFolderName = "backups";
constexpr int kBackupsAlwaysKept = 20;

enum class BackupKind {
    Read,  // what the radio held
    Sent,  // what a write sent to it
    Unsaved,  // the editor's changes, neither saved nor written, at exit or when replaced
};

// A local date and time, to the second.
struct BackupTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local time of this machine now.
BackupTime backupTimeNow();

// "20240131-235959".
std::string backupStamp(const BackupTime& time);

// The model number of the radio type in cell 4 ("QZT-9160"), or "scanner"
// when the cell names no radio type.
std::string backupModelName(const ScannerImage& image);

// "QZT-9160-read-20240131-235959.qzt", "QZT-9160-sent-20240131-235959.qzt".
std::string backupFileName(std::string_view model, BackupKind kind, const BackupTime& time);

// workingDirectory / "backups".
std::filesystem::path backupFolder(const std::filesystem::path& workingDirectory);

// Why folder holds no backups though something is there: a file, or a link
// to one, named like the folder. Empty when it is a folder or missing.
std::string backupFolderProblem(const std::filesystem::path& folder);

// Writes every cell of the image a configuration file can carry (up to 218
// lines, as a read fills them; 201 for an image from a file) into a new file
// in folder, creating the folder when missing. Never replaces a file.
// Returns the file written.
Result<std::filesystem::path> saveBackup(const std::filesystem::path& folder, const ScannerImage& image,
                                         BackupKind kind, const BackupTime& time);

struct BackupEntry {
    std::filesystem::path path;
    std::string stamp;  // "20240131-235959"
    int sequence = 1;   // 1, or the N of a "-N" suffix
    std::string model;  // as the name has it: "QZT-9160", "scanner"
    // "write" in an earlier name was a sent backup; no kind at all was
    // varnell-cli's read before a write.
    BackupKind kind = BackupKind::Read;
    bool regularFile = true;  // false for a link, folder, FIFO... named like ours
};

// Whether a file name is one of ours, and what it says.
bool parseBackupFileName(std::string_view fileName, BackupEntry& entry);

// Our backups in folder (regular files named like ours), newest first.
std::vector<BackupEntry> listBackups(const std::filesystem::path& folder);

// Everything in folder named like our backups, newest first, regular files
// or not (regularFile tells), for a list that shows what cannot be read.
std::vector<BackupEntry> listBackupNames(const std::filesystem::path& folder);

// The unsaved backups in folder whose stamp is since or later (all of them
// when since is empty), newest first.
std::vector<BackupEntry> unsavedBackupsSince(const std::filesystem::path& folder, const std::string& since);

// Notes in folder that the window started now, and returns the stamp of the
// start noted before; none when that is not known: no note, a garbled one
// (rewritten now), or something other than a plain file under its name (a
// folder, a link: left alone, so the last start stays unknown). Writes
// nothing when the folder does not exist.
std::optional<std::string> noteWindowStart(const std::filesystem::path& folder, const BackupTime& now);

// Notes start as the window's start when nothing is noted yet: the folder
// was made after the window started, by the window's first backup.
void noteWindowStartIfNone(const std::filesystem::path& folder, const BackupTime& start);

// The unsaved backup a start offers: the newest whole one (files/whole_image.h).
struct UnsavedBackupOffer {
    BackupEntry backup;
    // The last start is known and the backup is of the session since: it
    // then counts the older whole ones of that session. Otherwise only its
    // date tells how old it is.
    bool ofLastSession = false;
    int earlier = 0;
};

// What a start finds to offer, given the last start (none: not known, so
// every unsaved backup is a candidate and none is said to be of the last session).
std::optional<UnsavedBackupOffer> unsavedBackupToOffer(const std::filesystem::path& folder,
                                                       const std::optional<std::string>& lastStart);

struct PruneResult {
    std::vector<std::filesystem::path> removed;
    std::vector<std::string> errors;  // one per file that could not be removed
};

// Removes the backups taken more than a year before now, except the newest 20
// and the kept ones, and the sidecars of those it removes.
PruneResult pruneBackups(const std::filesystem::path& folder, const BackupTime& now);

}  // namespace qzt
