/*
 * Reads and writes sidecar files, named as the backup's path plus a suffix. Every write goes
 * through writeSidecar, which needs the backup to be a plain file and the sidecar to be missing or
 * plain, and stores one line ending in CR LF. Every read goes through readSidecar, which takes the
 * first line of a plain sidecar, read within kSidecarKind's limit. The outcome sidecar holds one
 * of two words, and the kept sidecar holds a one-line note.
 */
#include "files/backup_sidecars.h"

#include <system_error>

#include "files/file_reading.h"
#include "files/file_writing.h"
#include "files/text_cut.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOutcomeSuffix = ".outcome";
constexpr const char* kKeptSuffix = ".kept";
constexpr const char* kComplete = "complete";
constexpr const char* kIncomplete = "incomplete";
constexpr FileKind kSidecarKind{"note beside a backup", kMaxKeptNote * 4 + 16};

fs::path sidecar(const fs::path& backup, const char* suffix) {
    // Appends to the whole name: "a.qzt" gives "a.qzt.outcome".
    fs::path path = backup;
    path += suffix;
    return path;
}

bool isPlainFile(const fs::path& path) {
    std::error_code ec;
    // symlink_status judges a link itself, not its target; a status error counts as no plain file.
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool existsAtAll(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A sidecar is ours to replace only when it is missing or a plain file: a
// link planted under its name would send the write elsewhere.
FileResult writeSidecar(const fs::path& backup, const char* suffix, const std::string& text) {
    // No sidecar is written for a backup that is missing, a link or a folder.
    if (!isPlainFile(backup))
        return FileResult::failure("The backup " + quotedPath(backup) + " is not there, or is no plain file.");
    const fs::path path = sidecar(backup, suffix);
    if (existsAtAll(path) && !isPlainFile(path)) {
        return FileResult::failure(quotedPath(path) +
                                   " is not a plain file, so it is left as it is: remove it and try again.");
    }
    return replaceFileContents(path, text + "\r\n");
}

// The first line of a plain sidecar; nothing for a missing or foreign one.
bool readSidecar(const fs::path& backup, const char* suffix, std::string& line) {
    const fs::path path = sidecar(backup, suffix);
    if (!isPlainFile(path)) return false;
    const Result<FileBytes> read = readBoundedFile(path, kSidecarKind);
    if (!read.ok) return false;
    // Bytes up to the first CR or LF; a file without a line break is taken whole.
    line = read.value.bytes.substr(0, read.value.bytes.find_first_of("\r\n"));
    return true;
}

std::string oneLine(const std::string& note) {
    std::string line;
    // CR, LF and tab become blanks and the ends are trimmed: "  a\tb\r\n" gives "a b".
    for (const char c : note) line += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    const auto first = line.find_first_not_of(' ');
    // A note of blanks only is stored as an empty line.
    if (first == std::string::npos) return {};
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    return utf8Prefix(line, kMaxKeptNote);
}

}  // namespace

FileResult recordWriteOutcome(const fs::path& sentBackup, bool complete) {
    return writeSidecar(sentBackup, kOutcomeSuffix, complete ? kComplete : kIncomplete);
}

SentOutcome sentOutcomeOf(const fs::path& sentBackup) {
    std::string line;
    // A missing, foreign or unreadable sidecar is Unknown, and so is any text other than the two
    // words.
    if (!readSidecar(sentBackup, kOutcomeSuffix, line)) return SentOutcome::Unknown;
    if (line == kComplete) return SentOutcome::Complete;
    if (line == kIncomplete) return SentOutcome::Incomplete;
    return SentOutcome::Unknown;
}

FileResult markBackupKept(const fs::path& backup, const std::string& note) {
    return writeSidecar(backup, kKeptSuffix, oneLine(note));
}

FileResult unmarkBackupKept(const fs::path& backup) {
    const fs::path path = sidecar(backup, kKeptSuffix);
    std::error_code ec;
    // With nothing there, unmarking succeeds.
    if (!existsAtAll(path)) return {};
    if (!isPlainFile(path))
        return FileResult::failure(quotedPath(path) + " is not a plain file, so it is left as it is.");
    // remove returning false without an error means the file was already gone, which still counts
    // as success.
    if (!fs::remove(path, ec) && ec) return FileResult::failure("Cannot remove " + quotedPath(path) + ": " + ec.message());
    return {};
}

KeptMark keptMarkOf(const fs::path& backup) {
    KeptMark mark;
    // kept is true whenever a plain sidecar reads, even with an empty note.
    mark.kept = readSidecar(backup, kKeptSuffix, mark.note);
    return mark;
}

std::vector<fs::path> sidecarsOf(const fs::path& backup) {
    std::vector<fs::path> found;
    for (const char* suffix : {kOutcomeSuffix, kKeptSuffix}) {
        const fs::path path = sidecar(backup, suffix);
        // Only plain sidecars are listed, so removing them never goes through a link.
        if (isPlainFile(path)) found.push_back(path);
    }
    return found;
}

}  // namespace qzt
