/*
 * Keeps per-backup history results in a text file of one header line and one tab-separated line
 * per backup. The order of calls is load, then find and put for each entry, then save. load parses
 * the file into loaded_; find answers only when name, size, time and hash all match. put gathers
 * the results of this run in kept_, and save rewrites the file only when kept_ differs from
 * loaded_. contentHash supplies the hash both sides compare.
 */
#include "history/summary_cache.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "files/file_reading.h"
#include "files/file_writing.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {

// 2: backups cut short are damaged entries, and unused cells one item.
constexpr const char* kHeader = "varnell history summaries 2";
// Fields of a line are split by tabs, and the items of the change list by the unit separator.
// Neither may appear inside a stored text.
constexpr char kField = '\t';
constexpr char kItem = '\x1f';
// A thousand entries of long summaries fit many times over.
constexpr FileKind kCacheKind{"history summaries", 64u * 1024u * 1024u};

// Always gives at least one part. An empty text gives one empty part; "a", tab, tab, "b" gives
// "a", an empty part and "b". A text ending in the separator gives an empty last part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

template <class Number>
bool number(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" and "" both fail, and so does a minus sign for an
    // unsigned field.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool storable(const std::string& text) {
    static constexpr char kSeparators[] = {'\t', '\r', '\n', kItem, '\0'};
    return text.find_first_of(kSeparators) == std::string::npos;
}

// The fields, in order: name, size, modified, hash, radio type, band index, channels, previous
// name, previous hash, change count and items.
bool parseLine(std::string_view line, CachedSummary& summary) {
    const std::vector<std::string_view> fields = split(line, kField);
    if (fields.size() != 11) return false;
    summary.file.name = std::string(fields[0]);
    summary.previousName = std::string(fields[7]);
    if (!number(fields[1], summary.file.size) || !number(fields[2], summary.file.modified) ||
        !number(fields[3], summary.file.hash) || !number(fields[4], summary.radioType) ||
        !number(fields[5], summary.bandIndex) || !number(fields[6], summary.channels) ||
        !number(fields[8], summary.previousHash))
        return false;
    summary.changes.clear();
    if (!fields[10].empty())
        for (std::string_view item : split(fields[10], kItem)) summary.changes.emplace_back(item);
    // The count must equal the number of items read, so a line cut short inside its items is
    // rejected; a nameless line is rejected too.
    return fields[9] == std::to_string(summary.changes.size()) && !summary.file.name.empty();
}

std::string lineOf(const CachedSummary& s) {
    std::string line = s.file.name + kField + std::to_string(s.file.size) + kField + std::to_string(s.file.modified) +
                       kField + std::to_string(s.file.hash) + kField + std::to_string(s.radioType) + kField +
                       std::to_string(s.bandIndex) + kField + std::to_string(s.channels) + kField + s.previousName +
                       kField + std::to_string(s.previousHash) + kField + std::to_string(s.changes.size()) + kField;
    // Items are joined by the separator with none trailing, which parseLine's split reads back one
    // for one.
    for (std::size_t i = 0; i < s.changes.size(); ++i) line += (i == 0 ? "" : std::string(1, kItem)) + s.changes[i];
    return line + "\n";
}

bool sameSummary(const CachedSummary& a, const CachedSummary& b) {
    return a.file == b.file && a.radioType == b.radioType && a.bandIndex == b.bandIndex && a.channels == b.channels &&
           a.previousName == b.previousName && a.previousHash == b.previousHash && a.changes == b.changes;
}

}  // namespace

std::uint64_t contentHash(const std::string& bytes) {
    // FNV-1a over eight bytes at a time, each word mixed before it goes in:
    // a thousand files of 10 kB are hashed in a few milliseconds.
    std::uint64_t hash = 0xcbf29ce484222325ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        word ^= word >> 29;
        word *= 0xbf58476d1ce4e5b9ull;
        hash = (hash ^ word) * 0x100000001b3ull;
    }
    for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
    return hash ^ (hash >> 31);
}

SummaryCache SummaryCache::load(const fs::path& folder) {
    SummaryCache cache;
    const fs::path path = folder / kSummaryCacheName;
    std::error_code ec;
    // A link under the cache's name is not ours to believe.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return cache;
    const Result<FileBytes> read = readBoundedFile(path, kCacheKind);
    if (!read.ok || read.value.overLimit) return cache;
    const std::vector<std::string_view> lines = split(read.value.bytes, '\n');
    // A missing or different header discards the whole file, so lines of another layout are never
    // parsed.
    if (lines.empty() || lines[0] != kHeader) return cache;
    // The empty part after the final newline fails parseLine and is skipped, as is any malformed
    // line. Of two lines with the same name, the later one wins.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CachedSummary summary;
        if (parseLine(lines[i], summary)) cache.loaded_[summary.file.name] = std::move(summary);
    }
    return cache;
}

const CachedSummary* SummaryCache::find(const FileIdentity& file) const {
    const auto found = loaded_.find(file.name);
    // The name only finds the candidate; size, time and hash must match as well.
    return found != loaded_.end() && found->second.file == file ? &found->second : nullptr;
}

void SummaryCache::put(CachedSummary summary) {
    // A text holding a tab, a line break or the item separator would break the line layout. Such a
    // summary is dropped, and the entry is simply recomputed next time.
    if (!storable(summary.file.name) || !storable(summary.previousName)) return;
    for (const std::string& item : summary.changes)
        if (!storable(item)) return;
    // A second put for the same name replaces the first.
    kept_[summary.file.name] = std::move(summary);
}

void SummaryCache::save(const fs::path& folder) const {
    // The file counts as unchanged only when both maps hold the same names with equal summaries.
    // For example, one removed backup leaves kept_ one entry smaller, so the file is rewritten.
    bool same = kept_.size() == loaded_.size();
    for (auto it = kept_.begin(); same && it != kept_.end(); ++it) {
        const auto was = loaded_.find(it->first);
        same = was != loaded_.end() && sameSummary(was->second, it->second);
    }
    if (same) return;
    const fs::path path = folder / kSummaryCacheName;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // A folder or link under the cache's name is left alone, and nothing is saved.
    if (fs::exists(status) && !fs::is_regular_file(status)) return;
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [name, summary] : kept_) text += lineOf(summary);
    replaceFileContents(path, text);
}

}  // namespace qzt
