#pragma once
// The names of a history entry, wherever a command takes one: "backup:N",
// N as the history numbers the entries (1 the newest, so it shifts as
// backups come); and a name that stays, "backup:" and the entry's stamp
// ("backup:20240131-235959", "-2" after it for the second backup of that
// second). Where only an entry can be meant (the history's own --keep N) the
// number alone names one too. Resolved here once for every command.
//
//   const EntryLookup found = findEntry(backupFolder(dir), "backup:2");
//   if (found.entry) read(found.entry->path);
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "files/backups.h"

namespace qzt {

struct EntryLookup {
    bool named = false;                 // the text is a name of an entry (else a file name, or nothing)
    std::optional<BackupEntry> entry;   // the entry it names; none when no entry has that name
    int number = 0;                     // the entry's number now
    int entries = 0;                    // how many entries there are
    std::vector<int> alike;             // a stamp that several entries share: their numbers, none chosen
};

// "backup:" and a number or a stamp; with numberAlone, also a bare number.
bool isEntryName(std::string_view text, bool numberAlone = false);

// The entry text names among those in folder (damaged ones too, as the
// history numbers them).
EntryLookup findEntry(const std::filesystem::path& folder, std::string_view text, bool numberAlone = false);

}  // namespace qzt
