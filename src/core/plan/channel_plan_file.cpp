/*
 * Moves a channel plan's text between memory and disk. Reading goes through the bounded file
 * reader and turns an over-limit read into a message naming the file. Writing splits the text at
 * LF, drops each line's trailing CR, fills a line buffer and hands it to writeLines.
 */
#include "plan/channel_plan_file.h"

#include <memory>

#include "files/file_reading.h"
#include "files/line_buffer.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {
std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

Result<std::string> failure(std::string why) { return Result<std::string>::failure(std::move(why)); }
}  // namespace

Result<std::string> readChannelPlanFile(const fs::path& path) {
    static constexpr FileKind kPlanFile{"channel plan", static_cast<std::size_t>(kMaxPlanFileBytes)};
    Result<FileBytes> read = readBoundedFile(path, kPlanFile);
    if (!read.ok) return failure(read.error);
    if (read.value.overLimit) return failure(quoted(path) + " is too large for a channel plan (more than " +
                                             std::to_string(kMaxPlanFileBytes) + " bytes).");
    return Result<std::string>::success(std::move(read.value.bytes));
}

FileResult writeChannelPlanFile(const fs::path& path, std::string_view text) {
    const auto lines = std::make_unique<LineBuffer>();
    int n = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || n >= kMaxFileLines) {
            return FileResult::failure("Cannot write " + quoted(path) + ": line " + std::to_string(n + 1) +
                                       " cannot be written as a line of a plan file.");
        }
        (*lines)[n++] = std::string(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return writeLines(path, *lines);
}

}  // namespace qzt
