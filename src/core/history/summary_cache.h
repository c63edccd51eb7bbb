#pragma once
// What the history computed for each entry, kept beside the backups in
// ".history-summaries" so the next listing need not read and compare every
// configuration again. A summary is used only when the entry's file and the
// entry before it are the very files it was computed from: same name, size,
// time and content hash of the entry, same name and content hash of the one
// before. A stale, damaged or copied cache can only cost time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qzt {

constexpr const char* kSummaryCacheName = ".history-summaries";

// The identity of one backup file's bytes.
struct FileIdentity {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // the file system's own time count
    std::uint64_t hash = 0;     // of its bytes

    bool operator==(const FileIdentity& other) const {
        return name == other.name && size == other.size && modified == other.modified && hash == other.hash;
    }
};

// A 64-bit hash of the bytes (FNV-1a over mixed words).
std::uint64_t contentHash(const std::string& bytes);

struct CachedSummary {
    FileIdentity file;
    int radioType = 0;
    int bandIndex = -1;
    int channels = 0;
    std::string previousName;  // empty: no entry before of its model and band
    std::uint64_t previousHash = 0;
    std::vector<std::string> changes;
};

class SummaryCache {
public:
    // Reads the cache of folder; a missing, foreign or damaged one is empty.
    static SummaryCache load(const std::filesystem::path& folder);

    // The summary of the file, when it was computed from exactly these bytes.
    const CachedSummary* find(const FileIdentity& file) const;

    // Holds the summary for the next save; the cache saved holds only
    // what was put since load, so entries of removed backups fall away.
    void put(CachedSummary summary);

    // Replaces the cache file when what was put differs from what was
    // loaded. A cache that cannot be written is no error: it only costs time.
    void save(const std::filesystem::path& folder) const;

private:
    std::map<std::string, CachedSummary> loaded_;
    std::map<std::string, CachedSummary> kept_;
};

}  // namespace qzt
