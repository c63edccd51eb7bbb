/*
 * Reads and writes channel plan text files. Reading checks the status and size before opening and
 * checks the size again after reading the whole file. Writing splits the text at LF, drops a CR
 * before each LF, and passes the lines to writeLines, which ends each one in CR LF.
 */
#include "plan/channel_plan_file.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "files/line_buffer.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {
std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

PlanFileRead failure(std::string why) { return {false, {}, std::move(why)}; }
}  // namespace

PlanFileRead readChannelPlanFile(const fs::path& path) {
    std::error_code ec;
    // fs::status follows links; a link loop or a missing target comes back in ec.
    const fs::file_status status = fs::status(path, ec);
    if (ec) return failure("Cannot open " + quoted(path) + ": " + ec.message());
    if (!fs::is_regular_file(status)) return failure("Cannot open " + quoted(path) + ": it is not a regular file.");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return failure("Cannot open " + quoted(path) + ": " + ec.message());
    if (size > kMaxPlanFileBytes) {
        return failure(quoted(path) + " is too large for a channel plan (" + std::to_string(size) + " bytes).");
    }

    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("Cannot open " + quoted(path) + ".");
    PlanFileRead read;
    read.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return failure("Cannot read " + quoted(path) + ".");
    // The file can grow between the size check and the read, so the bytes actually read are
    // checked again.
    if (read.text.size() > kMaxPlanFileBytes) return failure(quoted(path) + " is too large for a channel plan.");
    return read;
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
        // npos marks a last line with no LF, which consumes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return writeLines(path, *lines);
}

}  // namespace qzt
