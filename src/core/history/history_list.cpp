/*
 * Builds the backup history list. Each backup file becomes an entry, numbered newest first. The
 * list is then walked oldest first, so each entry can be compared with the latest earlier entry of
 * the same radio type and band. A map keyed by that pair holds the earlier entry's file identity
 * and, once loaded, its image. A summary cache supplies type, band, channel count and changes when
 * the files match; otherwise the images are loaded and compared. Summaries of identified entries
 * are put back, and the cache is saved once at the end.
 */
#include "history/history_list.h"

#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "files/config_file.h"
#include "files/file_reading.h"
#include "files/whole_image.h"
#include "history/change_summary.h"
#include "history/summary_cache.h"
#include "image/configuration.h"
#include "image/radio_models.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {

// Reads the path's own status without following a link, so a link to a folder is reported as a
// link. When the status cannot be read at all, the last, general reason is given.
std::string notAFileReason(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    const std::string name = "\"" + path.string() + "\"";
    if (fs::is_symlink(status)) return name + " is a symbolic link, not a backup file.";
    if (fs::is_directory(status)) return name + " is a folder, not a backup file.";
    return name + " is not a plain file.";
}

// The model's title, then a space and the band's name, as in "FM Scanner UHF 440-470 MHz". Without
// a band, ", no band" is added; without a model, the text starts "unknown model".
std::string modelAndBandText(int radioType, int bandIndex) {
    const RadioModel* model = radioModelFor(radioType);
    std::string text = model ? radioModelTitle(*model) : std::string("unknown model");
    const Band* band = bandFor(bandIndex);
    return text + (band ? " " + std::string(band->displayName) : std::string(", no band"));
}

// Fills only what the file name and its sidecars give, before any contents are read. Only a sent
// backup has its outcome looked up; the others keep the default.
HistoryEntry entryOf(const BackupEntry& file, int number) {
    HistoryEntry entry;
    entry.number = number;
    entry.path = file.path;
    entry.stamp = file.stamp;
    entry.time = historyTimeText(file.stamp);
    entry.kind = file.kind;
    if (file.kind == BackupKind::Sent) entry.outcome = sentOutcomeOf(file.path);
    entry.kindText = historyKindText(entry.kind, entry.outcome);
    entry.kept = keptMarkOf(file.path);
    // The model taken from the file name, kept for a damaged entry. readHistory overwrites it when
    // the configuration names a known model.
    entry.modelNumber = file.model;
    return entry;
}

// Name, size, time and content hash of a backup; false when it cannot be read.
bool identify(const fs::path& path, FileIdentity& identity) {
    const Result<FileBytes> read = readBoundedFile(path, kConfigurationFile);
    // A file past the configuration size limit counts as unreadable, so it gets no identity and is
    // never looked up in the cache.
    if (!read.ok || read.value.overLimit) return false;
    std::error_code ec;
    const auto modified = fs::last_write_time(path, ec);
    if (ec) return false;
    identity.name = path.filename().string();
    identity.size = read.value.bytes.size();
    // The file clock's raw count, only ever compared with another such count.
    identity.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    identity.hash = contentHash(read.value.bytes);
    return true;
}

}  // namespace

std::string historyKindText(BackupKind kind, SentOutcome outcome) {
    switch (kind) {
    case BackupKind::Read: return "read from the scanner";
    case BackupKind::Sent:
        return outcome == SentOutcome::Incomplete ? "sent; the write did not complete" : "sent to the scanner";
    case BackupKind::Unsaved: return "unsaved edits";
    }
    // Reached only for a value outside the three kinds.
    return "";
}

std::string historyTimeText(const std::string& stamp) {
    // Only a 15-character stamp is reshaped. For example, "20240131-235959" gives 2024, 01 and 31,
    // skips the dash at position 8, then gives 23, 59 and 59. A stamp of any other length is shown
    // as it is.
    if (stamp.size() != 15) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) +
           ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

std::vector<BackupEntry> historyFiles(const fs::path& folder) { return listBackupNames(folder); }

std::vector<HistoryEntry> readHistory(const fs::path& folder) {
    const std::vector<BackupEntry> files = historyFiles(folder);
    std::vector<HistoryEntry> entries;
    entries.reserve(files.size());
    // Index i gets number i+1, so the newest file is 1, and damaged entries are counted too.
    for (std::size_t i = 0; i < files.size(); ++i) entries.push_back(entryOf(files[i], static_cast<int>(i) + 1));

    SummaryCache cache = SummaryCache::load(folder);
    // Oldest first, so the entry before each of a model and band is at hand.
    struct Latest {
        int index = -1;
        FileIdentity file;
        std::unique_ptr<ScannerImage> image;  // read only when a summary had to be computed
    };
    // Holds the latest entry of each (radio type, band index) seen so far in the walk.
    std::map<std::pair<int, int>, Latest> latest;
    // Counts i down from the last index to 0: with three files it visits 2, 1, 0.
    for (std::size_t i = entries.size(); i-- > 0;) {
        HistoryEntry& entry = entries[i];
        // An entry that is no plain file is marked damaged without being read. It stays out of
        // both the cache and the comparison map.
        if (!files[i].regularFile) {
            entry.damaged = true;
            entry.damage = notAFileReason(entry.path);
            continue;
        }
        FileIdentity identity;
        if (!identify(entry.path, identity)) {
            // The reading below says why.
            identity = {};
        }
        // An empty name marks a file that could not be identified: it is never looked up in the
        // cache nor put into it.
        const CachedSummary* cached = identity.name.empty() ? nullptr : cache.find(identity);
        std::unique_ptr<ScannerImage> image;
        // On a cache miss the whole image is read. A failed read makes a damaged entry, which
        // never becomes another entry's entry before.
        if (cached == nullptr) {
            image = std::make_unique<ScannerImage>();
            if (const FileResult loaded = loadWholeImageFile(entry.path, *image); !loaded.ok) {
                entry.damaged = true;
                entry.damage = loaded.error;
                continue;
            }
            const ImageSelections selections = selectionsFromImage(*image);
            entry.radioType = selections.radioType.value_or(0);
            entry.bandIndex = selections.bandIndex.value_or(-1);
            entry.channels = static_cast<int>(decodeConfiguration(*image).channels.size());
        } else {
            entry.radioType = cached->radioType;
            entry.bandIndex = cached->bandIndex;
            entry.channels = cached->channels;
        }
        if (const RadioModel* model = radioModelFor(entry.radioType)) entry.modelNumber = std::string(model->modelNumber);
        entry.modelAndBand = modelAndBandText(entry.radioType, entry.bandIndex);

        const std::pair<int, int> key{entry.radioType, entry.bandIndex};
        Latest* before = nullptr;
        if (const auto found = latest.find(key); found != latest.end()) before = &found->second;
        // A cached change list fits only if it was computed against the same entry before, matched
        // by name and content hash. An entry that is now first of its key needs a cached one with
        // no previous name.
        const bool cacheFits = cached != nullptr && (before == nullptr ? cached->previousName.empty()
                                                                       : cached->previousName == before->file.name &&
                                                                             cached->previousHash == before->file.hash);
        if (cacheFits) {
            entry.changes = cached->changes;
        } else if (before != nullptr) {
            // Both images are loaded only here, when nothing cached fits. A first entry without a
            // fitting cache has no changes to compute and loads nothing more.
            if (!image) {
                image = std::make_unique<ScannerImage>();
                if (!loadWholeImageFile(entry.path, *image).ok) image.reset();
            }
            if (!before->image) {
                before->image = std::make_unique<ScannerImage>();
                // before->index is an index into entries, which has the same order as files.
                if (!loadWholeImageFile(entries[static_cast<std::size_t>(before->index)].path, *before->image).ok)
                    before->image.reset();
            }
            // Changed on disk since it was looked at: no summary rather than a wrong one.
            if (!image || !before->image) {
                entry.damaged = true;
                entry.damage = "\"" + entry.path.string() + "\" changed while it was read; list the history again.";
                continue;
            }
            entry.changes = changeItems(*before->image, *image);
        }
        entry.previous = before ? before->index : -1;
        // Changes stay empty for a first entry, whose summary is the fixed text.
        entry.summary = before ? changeSummary(entry.changes) : kFirstOfItsKind;

        if (!identity.name.empty()) {
            // Stored even when it came from the cache, since the saved cache holds only what is
            // put in this run. An empty previous name and a zero hash mark no entry before.
            CachedSummary summary{identity, entry.radioType, entry.bandIndex, entry.channels, "", 0, entry.changes};
            if (before) {
                summary.previousName = before->file.name;
                summary.previousHash = before->file.hash;
            }
            cache.put(std::move(summary));
        }
        // This entry becomes the entry before for the next newer entry of its key. Assigning the
        // image releases the earlier entry's image, which no later entry needs. The image stays
        // null when the cache fitted; it is then loaded on demand.
        Latest& now = latest[key];
        now.index = static_cast<int>(i);
        now.file = identity;
        now.image = std::move(image);
    }
    // Called once after the walk. Entries of removed or damaged backups were never put, so they
    // fall out of the saved cache.
    cache.save(folder);
    return entries;
}

}  // namespace qzt
