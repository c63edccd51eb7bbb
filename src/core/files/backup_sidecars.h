#pragma once
// Small files beside a backup that say what its name cannot: whether the
// write that sent it completed, and whether the user keeps it (with a short
// note). The backup itself is never touched, so it stays byte for byte what
// the radio held or was sent:
//   QZT-9160-sent-20240131-235959.qzt
//   QZT-9160-sent-20240131-235959.qzt.outcome   "complete" or "incomplete"
//   QZT-9160-sent-20240131-235959.qzt.kept      the note, one line
// A sidecar that is a link, a folder or anything but a plain file is never
// written through nor believed: it reads as no sidecar.
//
//   recordWriteOutcome(sentBackup, written.ok);  // after every write, done or not
//   markBackupKept(backup, "before the county changed its tones");
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_result.h"

namespace qzt {

enum class SentOutcome {
    Unknown,     // nothing recorded: an earlier version's backup, or the program ended mid-write
    Complete,    // every packet and the end byte acknowledged
    Incomplete,  // the write failed or was stopped after the backup was made
};

// The longest note kept; a longer one is cut there.
constexpr std::size_t kMaxKeptNote = 200;

// Records how the write of sentBackup's cells ended.
FileResult recordWriteOutcome(const std::filesystem::path& sentBackup, bool complete);
SentOutcome sentOutcomeOf(const std::filesystem::path& sentBackup);

// Keeps the backup from pruning, with a note (line breaks become blanks;
// empty is allowed). Keeping it again replaces the note.
FileResult markBackupKept(const std::filesystem::path& backup, const std::string& note);
// Lets pruning take it again.
FileResult unmarkBackupKept(const std::filesystem::path& backup);

struct KeptMark {
    bool kept = false;
    std::string note;
};
KeptMark keptMarkOf(const std::filesystem::path& backup);

// The sidecars of a backup that exist, for removing them with it.
std::vector<std::filesystem::path> sidecarsOf(const std::filesystem::path& backup);

}  // namespace qzt
