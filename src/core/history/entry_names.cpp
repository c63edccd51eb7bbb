/*
 * Parses history entry names into a number, or a stamp with a sequence, and looks them up among
 * the files historyFiles returns for a folder. parseName accepts "backup:" followed by digits or a
 * yyyymmdd-hhmmss stamp with an optional "-N"; with numberAlone it also accepts the text without
 * the prefix. findEntry numbers the files from 1 in the order historyFiles returns them, matches
 * by that number or by stamp and sequence, and refuses to choose when a stamp matches several.
 */
#include "history/entry_names.h"

#include <string>

#include "history/history_list.h"
#include "image/number_reading.h"

namespace qzt {

namespace {

constexpr std::string_view kPrefix = "backup:";
constexpr std::size_t kMostNumberDigits = 6;
constexpr std::size_t kStampLength = 15;  // yyyymmdd-hhmmss

struct Name {
    int number = 0;      // backup:N
    std::string stamp;   // backup:STAMP
    int sequence = 1;    // the N of a "-N" after the stamp
};

bool isStamp(std::string_view text) {
    // Only the digit positions and the dash are checked, not real date ranges, so
    // "20241399-999999" passes.
    return text.size() == kStampLength && isDecimalText(text.substr(0, 8)) && text[8] == '-' &&
           isDecimalText(text.substr(9));
}

std::optional<Name> parseName(std::string_view text, bool numberAlone) {
    if (text.substr(0, kPrefix.size()) == kPrefix) {
        text.remove_prefix(kPrefix.size());
    } else if (!numberAlone) {
        return std::nullopt;
    }
    // A number too long to be one names no entry, rather than a file.
    Name name;
    if (isDecimalText(text)) {
        // More than six digits parse as 0, which no entry's number matches because numbering
        // starts at 1. The text still counts as a name, and stoi stays in range.
        name.number = text.size() <= kMostNumberDigits ? std::stoi(std::string(text)) : 0;
        return name;
    }
    std::string_view stamp = text.substr(0, kStampLength);
    if (!isStamp(stamp)) return std::nullopt;
    name.stamp = std::string(stamp);
    text.remove_prefix(kStampLength);
    if (text.empty()) return name;
    text.remove_prefix(1);
    // The sequence takes 2..9999 with no leading zero: "-1" and "-02" are refused, since the first
    // backup of a second carries no suffix and keeps sequence 1.
    if (text.size() > 4 || !isDecimalText(text)) return std::nullopt;
    name.sequence = std::stoi(std::string(text));
    if (name.sequence < 2 || text.front() == '0') return std::nullopt;
    return name;
}

}  // namespace

bool isEntryName(std::string_view text, bool numberAlone) { return parseName(text, numberAlone).has_value(); }

EntryLookup findEntry(const std::filesystem::path& folder, std::string_view text, bool numberAlone) {
    EntryLookup found;
    const std::optional<Name> name = parseName(text, numberAlone);
    if (!name) return found;
    found.named = true;
    const std::vector<BackupEntry> files = historyFiles(folder);
    found.entries = static_cast<int>(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // A number name matches by position in the list; a stamp name matches by stamp and
        // sequence together.
        const bool match = name->stamp.empty()
                               ? number == name->number
                               : files[i].stamp == name->stamp && files[i].sequence == name->sequence;
        if (!match) continue;
        if (found.entry) {
            // On the second match, the first match's number joins alike too, so alike lists every
            // entry that shares the stamp.
            if (found.alike.empty()) found.alike.push_back(found.number);
            found.alike.push_back(number);
            continue;
        }
        found.entry = files[i];
        found.number = number;
    }
    // Two backups of one second (a read and what a write then sent): the
    // stamp alone cannot say which.
    if (!found.alike.empty()) {
        // The entry is cleared so the caller sees only the alike numbers and must pick one itself.
        found.entry.reset();
        found.number = 0;
    }
    return found;
}

}  // namespace qzt
