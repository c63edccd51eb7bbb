/*
 * Names, saves, lists and prunes backups in the backup folder, and keeps the window-start note
 * that decides which unsaved backups to offer. saveBackup builds the image's lines, reserves a
 * free name by exclusive create (the name, then -2, -3 and so on), then writes. scanBackups parses
 * each folder entry's name with parseBackupFileName and sorts newest first. listBackups,
 * unsavedBackupsSince, unsavedBackupToOffer and pruneBackups depend on that order. Stamps are
 * fixed-width digits, so comparing them as text compares times.
 */
#include "files/backups.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <system_error>

#include "files/backup_sidecars.h"
#include "files/config_file.h"
#include "files/file_reading.h"
#include "files/file_writing.h"
#include "files/line_buffer.h"
#include "files/whole_image.h"
#include "image/number_reading.h"
#include "image/radio_models.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".qzt";
constexpr std::string_view kUnknownModel = "scanner";
// The highest sequence tried before saveBackup gives up.
constexpr int kMaxSequence = 1000;

std::string_view kindText(BackupKind kind) {
    switch (kind) {
    case BackupKind::Read: return "read";
    case BackupKind::Sent: return "sent";
    case BackupKind::Unsaved: return "unsaved";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string digits(int value, std::size_t width) {
    // Negative values become 0 and short ones are padded: digits(7, 2) is "07". Longer ones are
    // not cut: digits(12345, 4) is "12345".
    std::string text = std::to_string(value < 0 ? 0 : value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

bool isKnownModel(std::string_view model) {
    // Only listed model numbers or the fallback name count, so another .qzt file in the folder is
    // not taken for a backup.
    if (model == kUnknownModel) return true;
    return std::any_of(kRadioModels.begin(), kRadioModels.end(),
                       [&](const RadioModel& m) { return m.modelNumber == model; });
}

}  // namespace

// Reads "<model>[-read|-sent|-write|-unsaved]-<yyyymmdd>-<hhmmss>[-N].qzt"; "write" and
// no kind at all are the names of earlier versions.
bool parseBackupFileName(std::string_view name, BackupEntry& entry) {
    // The name must end in ".qzt" with something before it.
    if (name.size() <= kExtension.size() || name.substr(name.size() - kExtension.size()) != kExtension) return false;
    std::string_view rest = name.substr(0, name.size() - kExtension.size());

    entry.sequence = 1;
    // A "-N" suffix is told from the time by its length: the time has six digits.
    const auto lastDash = rest.rfind('-');
    if (lastDash == std::string_view::npos) return false;
    std::string_view tail = rest.substr(lastDash + 1);
    // A tail of at most four digits is a sequence: "...-235959-3" gives 3. A time tail has six
    // digits. Sequence 0 or 1 rejects the name, since 1 is never written.
    if (isDecimalText(tail) && tail.size() <= 4) {
        entry.sequence = std::stoi(std::string(tail));
        if (entry.sequence < 2) return false;
        rest = rest.substr(0, lastDash);
    }
    constexpr std::size_t kStampLength = 15;  // yyyymmdd-hhmmss
    // Room for the stamp, its leading dash and at least one character of model.
    if (rest.size() < kStampLength + 2 || rest[rest.size() - kStampLength - 1] != '-') return false;
    const std::string_view stamp = rest.substr(rest.size() - kStampLength);
    // Only digits and the dash are checked here; the ranges of month or hour are not.
    if (!isDecimalText(stamp.substr(0, 8)) || stamp[8] != '-' || !isDecimalText(stamp.substr(9))) return false;
    std::string_view model = rest.substr(0, rest.size() - kStampLength - 1);
    struct KindName {
        std::string_view suffix;
        BackupKind kind;
    };
    entry.kind = BackupKind::Read;
    // The first suffix that matches wins; with none, the kind stays Read, as for the old names
    // without a kind.
    for (const KindName& named : {KindName{"-read", BackupKind::Read}, KindName{"-sent", BackupKind::Sent},
                                  KindName{"-write", BackupKind::Sent}, KindName{"-unsaved", BackupKind::Unsaved}}) {
        const std::string_view kind = named.suffix;
        if (model.size() > kind.size() && model.substr(model.size() - kind.size()) == kind) {
            model = model.substr(0, model.size() - kind.size());
            entry.kind = named.kind;
            break;
        }
    }
    // What remains after the kind is removed must be a known model.
    if (!isKnownModel(model)) return false;
    entry.stamp = std::string(stamp);
    entry.model = std::string(model);
    return true;
}

namespace {

std::string systemReason(int error) { return std::generic_category().message(error); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path withSequence(const fs::path& folder, const std::string& fileName, int sequence) {
    // Sequence 1 is the plain name; 2 gives "<stem>-2.qzt".
    if (sequence == 1) return folder / fileName;
    const std::string stem = fileName.substr(0, fileName.size() - kExtension.size());
    return folder / (stem + "-" + std::to_string(sequence) + std::string(kExtension));
}

// Creates the file, failing if anything of that name exists, so that no two
// backups (nor a user's file) share a name even when taken at once.
bool reserve(const fs::path& path, int& error) {
    // Cleared so that a failure reports this call's error.
    errno = 0;
    // The "x" mode makes fopen fail if anything of that name exists; errno is then EEXIST.
    std::FILE* file = std::fopen(path.string().c_str(), "wbx");
    if (file == nullptr) {
        error = errno;
        return false;
    }
    std::fclose(file);
    return true;
}

constexpr const char* kWindowStartNote = ".window-started";
constexpr FileKind kStartNoteKind{"note of the window's last start", 64};

// "20240131-235959", a moment that can be.
bool parseStamp(std::string_view stamp) {
    if (stamp.size() != 15 || !isDecimalText(stamp.substr(0, 8)) || stamp[8] != '-' || !isDecimalText(stamp.substr(9)))
        return false;
    const auto part = [&](std::size_t at) { return (stamp[at] - '0') * 10 + (stamp[at + 1] - '0'); };
    // Month 1 to 12, day 1 to 31, hour below 24, minute and second below 60; the day is not
    // checked against its month.
    return part(4) >= 1 && part(4) <= 12 && part(6) >= 1 && part(6) <= 31 && part(9) < 24 && part(11) < 60 &&
           part(13) < 60;
}

Result<fs::path> failure(std::string why) { return Result<fs::path>::failure(std::move(why)); }

}  // namespace

BackupTime backupTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0, hence the additions.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string backupStamp(const BackupTime& time) {
    return digits(time.year, 4) + digits(time.month, 2) + digits(time.day, 2) + "-" + digits(time.hour, 2) +
           digits(time.minute, 2) + digits(time.second, 2);
}

std::string backupModelName(const ScannerImage& image) {
    // An unrecognised type code gives the fallback name "scanner".
    if (const RadioModel* model = radioModelForCode(image[cell::RadioTypeCode])) return std::string(model->modelNumber);
    return std::string(kUnknownModel);
}

std::string backupFileName(std::string_view model, BackupKind kind, const BackupTime& time) {
    return std::string(model) + "-" + std::string(kindText(kind)) + "-" + backupStamp(time) + std::string(kExtension);
}

fs::path backupFolder(const fs::path& workingDirectory) { return workingDirectory / kBackupFolderName; }

std::string backupFolderProblem(const fs::path& folder) {
    std::error_code ec;
    // No problem when the path is a folder or when nothing is there; is_directory follows links,
    // so a link to a folder passes.
    if (fs::is_directory(folder, ec) || !fs::exists(fs::symlink_status(folder, ec))) return {};
    return quoted(folder) + " is not a folder, so it holds no backups, and no read, write or unsaved edits can be "
           "backed up while it is there: rename or move it away, and the next backup makes the folder.";
}

Result<fs::path> saveBackup(const fs::path& folder, const ScannerImage& image, BackupKind kind,
                            const BackupTime& time) {
    // Lines are built before the disk is touched, so an empty or unbuildable image creates no
    // folder or file.
    const auto lines = std::make_unique<LineBuffer>();
    if (const FileResult built = buildLines(image, *lines, kMaxUnpackLines); !built.ok) {
        return failure("No backup was made: " + built.error);
    }
    if (lines->count() == 0) return failure("No backup was made: the configuration is empty.");

    std::error_code ec;
    fs::create_directories(folder, ec);
    // A non-folder at the path with no error code is reported with the EEXIST message.
    if (ec || !fs::is_directory(folder, ec)) {
        return failure("Cannot create the backup folder " + quoted(folder) + ": " +
                       (ec ? ec.message() : systemReason(EEXIST)));
    }

    const std::string fileName = backupFileName(backupModelName(image), kind, time);
    fs::path path;
    int error = 0;
    // Tries the plain name, then -2 up to -1000; any error other than EEXIST stops at once.
    for (int sequence = 1;; ++sequence) {
        if (sequence > kMaxSequence) {
            return failure("Cannot find a free name for the backup " + quoted(folder / fileName) + ".");
        }
        path = withSequence(folder, fileName, sequence);
        if (reserve(path, error)) break;
        if (error != EEXIST) return failure("Cannot create the backup " + quoted(path) + ": " + systemReason(error));
    }

    if (const FileResult written = writeLines(path, *lines); !written.ok) {
        // On a failed write the reserved file is removed, so no empty or partial file keeps a
        // backup's name.
        fs::remove(path, ec);
        return failure(written.error);
    }
    return Result<fs::path>::success(path);
}

namespace {

std::vector<BackupEntry> scanBackups(const fs::path& folder, bool withOthers) {
    std::vector<BackupEntry> found;
    std::error_code ec;
    // A missing or unreadable folder yields an empty list; iteration stops at the first error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        BackupEntry entry;
        if (!parseBackupFileName(it->path().filename().string(), entry)) continue;
        // A link or a folder named like a backup is the user's.
        std::error_code statusError;
        // listBackups drops entries that are not regular files, while listBackupNames keeps them
        // with regularFile false.
        entry.regularFile = fs::is_regular_file(it->symlink_status(statusError));
        if (!entry.regularFile && !withOthers) continue;
        entry.path = it->path();
        found.push_back(std::move(entry));
    }
    // Newest stamp first; at equal stamps the higher sequence first, then the name descending, so
    // the order is fixed.
    std::sort(found.begin(), found.end(), [](const BackupEntry& a, const BackupEntry& b) {
        if (a.stamp != b.stamp) return a.stamp > b.stamp;
        if (a.sequence != b.sequence) return a.sequence > b.sequence;
        return a.path.filename() > b.path.filename();
    });
    return found;
}

}  // namespace

std::vector<BackupEntry> listBackups(const fs::path& folder) { return scanBackups(folder, false); }

std::vector<BackupEntry> listBackupNames(const fs::path& folder) { return scanBackups(folder, true); }

std::vector<BackupEntry> unsavedBackupsSince(const fs::path& folder, const std::string& since) {
    std::vector<BackupEntry> unsaved;
    for (BackupEntry& entry : listBackups(folder)) {
        // The list runs newest first, so the first backup older than since ends the loop; an empty
        // since takes all of them.
        if (entry.stamp < since) break;
        // Chosen by the "-unsaved-" in the name, not by entry.kind.
        if (entry.path.filename().string().find("-unsaved-") != std::string::npos) unsaved.push_back(std::move(entry));
    }
    return unsaved;
}

namespace {

bool isPlainFileOrMissing(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return !fs::exists(status) || fs::is_regular_file(status);
}

}  // namespace

std::optional<std::string> noteWindowStart(const fs::path& folder, const BackupTime& now) {
    const fs::path note = folder / kWindowStartNote;
    // A folder, a link or a FIFO under the note's name is the user's: neither read nor replaced.
    if (!isPlainFileOrMissing(note)) return std::nullopt;
    std::optional<std::string> before;
    const Result<FileBytes> read = readBoundedFile(note, kStartNoteKind);
    // A note over its limit is not believed.
    if (read.ok && !read.value.overLimit) {
        const std::string& text = read.value.bytes;
        const std::string line = text.substr(0, text.find_first_of("\r\n"));
        // A start after this one is no start this clock saw.
        if (parseStamp(line) && line <= backupStamp(now)) before = line;
    }
    std::error_code ec;
    // The note is replaced only when the folder exists; the earlier start is returned either way.
    if (fs::is_directory(folder, ec)) replaceFileContents(note, backupStamp(now) + "\r\n");
    return before;
}

void noteWindowStartIfNone(const fs::path& folder, const BackupTime& start) {
    std::error_code ec;
    const fs::path note = folder / kWindowStartNote;
    // Anything already under the note's name, or a missing folder, leaves everything as it is.
    if (fs::exists(fs::symlink_status(note, ec)) || !fs::is_directory(folder, ec)) return;
    replaceFileContents(note, backupStamp(start) + "\r\n");
}

std::optional<UnsavedBackupOffer> unsavedBackupToOffer(const fs::path& folder,
                                                       const std::optional<std::string>& lastStart) {
    std::optional<UnsavedBackupOffer> offer;
    std::string damage;
    // Without a known start, since is empty and every unsaved backup is considered.
    for (BackupEntry& entry : unsavedBackupsSince(folder, lastStart.value_or(""))) {
        // Files that are not a whole configuration are skipped and never offered.
        if (!isWholeConfigurationFile(entry.path, damage)) continue;
        // The newest whole file becomes the offer; each older whole one only raises earlier.
        if (offer) {
            ++offer->earlier;
            continue;
        }
        offer = UnsavedBackupOffer{std::move(entry), lastStart.has_value(), 0};
        // Without a known start nothing tells which session left the others: no count.
        if (!lastStart) break;
    }
    return offer;
}

PruneResult pruneBackups(const fs::path& folder, const BackupTime& now) {
    BackupTime yearAgo = now;
    // The same month, day and time a year back.
    yearAgo.year -= 1;
    // Stamps order as text; 29 February of a year before lands between 28 February and 1 March.
    const std::string cutoff = backupStamp(yearAgo);

    PruneResult result;
    const std::vector<BackupEntry> backups = listBackups(folder);
    // The kBackupsAlwaysKept newest backups are never pruned, whatever their age.
    for (std::size_t i = kBackupsAlwaysKept; i < backups.size(); ++i) {
        // A backup stays if it is newer than a year or marked kept.
        if (backups[i].stamp >= cutoff || keptMarkOf(backups[i].path).kept) continue;
        std::error_code ec;
        if (fs::remove(backups[i].path, ec)) {
            result.removed.push_back(backups[i].path);
            // Sidecars go only after their backup has gone; errors removing them are not reported.
            for (const fs::path& sidecar : sidecarsOf(backups[i].path)) fs::remove(sidecar, ec);
        } else if (ec) {
            result.errors.push_back("Cannot remove the old backup " + quoted(backups[i].path) + ": " + ec.message());
        }
    }
    return result;
}

}  // namespace qzt
