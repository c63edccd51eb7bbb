#pragma once
// The radio's history: every backup in the backups folder is an entry,
// newest first, with what it is and what changed since the entry before it
// of the same model and band. Nothing in a configuration tells one radio
// from another of the same model, so that is the nearest thing to "this
// radio's previous configuration" the files can give.
//
//   for (const HistoryEntry& e : readHistory(backupFolder(workingDirectory)))
//       show(e.number, e.time, e.kindText, e.modelAndBand, e.channels, e.summary);
//   // 1  2024-01-31 23:59:59  sent to the scanner  FM Scanner UHF 440-470 MHz  12  +1000 452.5000 MHz 67.0
//
// A file named like a backup that cannot be read, or is not whole
// (files/whole_image.h), is a damaged entry with its reason, never compared
// with another, and never stops the list; other files are no entries. Numbers count
// every entry, damaged ones too, so "backup:3" names one file whatever a
// view leaves out.
#include <filesystem>
#include <string>
#include <vector>

#include "files/backup_sidecars.h"
#include "files/backups.h"

namespace qzt {

struct HistoryEntry {
    int number = 0;  // 1 for the newest: what backup:N names
    std::filesystem::path path;
    std::string stamp;  // "20240131-235959"
    std::string time;   // "2024-01-31 23:59:59"
    BackupKind kind = BackupKind::Read;
    SentOutcome outcome = SentOutcome::Unknown;  // of a sent entry
    std::string kindText;  // "read from the scanner", "sent to the scanner", ...
    KeptMark kept;

    bool damaged = false;
    std::string damage;  // why it cannot be read

    int radioType = 0;          // 1..4; 0 when the configuration names none
    int bandIndex = -1;         // 0..5; -1 when it stores none
    std::string modelNumber;    // "QZT-9160"; the name's model for a damaged entry
    std::string modelAndBand;   // "FM Scanner UHF 440-470 MHz", "FM Scanner UHF, no band"
    int channels = 0;           // entries of the channel list

    int previous = -1;  // index in the list of the entry before it of the same model and band; -1 none
    std::vector<std::string> changes;  // changeItems from that entry to this one
    std::string summary;  // changeSummary of them, or kFirstOfItsKind when there is no entry before
};

// The summary of an entry with no earlier one of its model and band.
constexpr const char* kFirstOfItsKind = "first entry of this model and band";

// "read from the scanner", "sent to the scanner", "sent; the write did not
// complete", "unsaved edits".
std::string historyKindText(BackupKind kind, SentOutcome outcome);

// "2024-01-31 23:59:59" of "20240131-235959".
std::string historyTimeText(const std::string& stamp);

// The entries of folder, newest first; empty when it does not exist.
std::vector<HistoryEntry> readHistory(const std::filesystem::path& folder);

// The files of the entries in the same order, without reading them: what
// backup:N resolves against (index N-1).
std::vector<BackupEntry> historyFiles(const std::filesystem::path& folder);

}  // namespace qzt
