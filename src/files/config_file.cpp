#include "files/config_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define QZT_HAVE_FSYNC 1
#endif

namespace qzt {

namespace fs = std::filesystem;

namespace {
constexpr char kRecordStart[] = "S113";
constexpr char kRecordEnd[] = "AA";
constexpr int kCellsPerLine = 16;
// Characters 9..40 of a line, counted from 1, hold its sixteen cells.
constexpr size_t kFirstCellColumn = 8;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string systemReason(int error) { return std::generic_category().message(error); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// A name beside the target that no other file has; fopen's "x" refuses to
// open one that appeared meanwhile.
FileHandle createTemporaryBeside(const fs::path& target, fs::path& temporary, int& error) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(entropy() % 1000000u);
        errno = 0;
        FileHandle file(std::fopen(temporary.string().c_str(), "wbx"));
        if (file) return file;
        error = errno;
        if (error != EEXIST) return nullptr;
    }
    return nullptr;
}
}  // namespace

FileResult readLines(const fs::path& path, LineBuffer& lines) {
    errno = 0;
    FileHandle file(std::fopen(path.string().c_str(), "rb"));
    if (!file) return FileResult::failure("Cannot open " + quoted(path) + ": " + systemReason(errno));

    LineBuffer read;
    int n = 0;
    std::string line;
    bool lineOpen = false;
    int c = 0;
    while ((c = std::fgetc(file.get())) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            lineOpen = true;
            continue;
        }
        if (n >= kMaxFileLines) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        read[n++] = std::move(line);
        line.clear();
        lineOpen = false;
    }
    if (std::ferror(file.get())) {
        return FileResult::failure("Cannot read " + quoted(path) + ": " + systemReason(errno));
    }
    if (c != EOF) {
        return FileResult::failure(quoted(path) + " holds more than " +
                                   std::to_string(kMaxFileLines) + " lines.");
    }
    if (lineOpen) {  // the last line had no line end
        if (n >= kMaxFileLines) {
            return FileResult::failure(quoted(path) + " holds more than " +
                                       std::to_string(kMaxFileLines) + " lines.");
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        read[n++] = std::move(line);
    }
    lines = std::move(read);
    return {};
}

FileResult ExtractPackets16(const LineBuffer& lines, ScannerImage& image) {
    ScannerImage unpacked = image;
    int c = 0;
    for (int i = 0; i < kLineBufferSize; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) break;
        for (int j = 0; j < kCellsPerLine; ++j) {
            if (c > kLastCell) {
                return FileResult::failure("Line " + std::to_string(i + 1) +
                                           " runs past the end of the scanner memory.");
            }
            const size_t column = kFirstCellColumn + 2 * static_cast<size_t>(j);
            unpacked[c++] = column < line.size() ? line.substr(column, 2) : std::string();
        }
    }
    image = std::move(unpacked);
    return {};
}

FileResult buildLines(const ScannerImage& image, LineBuffer& lines, int maxLines) {
    LineBuffer built;
    const int lineCount = std::clamp(maxLines, 0, kMaxUnpackLines);
    int i = 0;
    for (; i < lineCount; ++i) {
        const int first = kCellsPerLine * i;
        if (image[first].empty()) break;
        std::string line = kRecordStart + hexWord(kConfigBaseAddress + first);
        for (int k = first; k < first + kCellsPerLine; ++k) {
            if (image[k].size() != 2) {
                return FileResult::failure(
                    "Cell " + std::to_string(k) + " holds \"" + image[k] +
                    "\" instead of two hexadecimal digits; saving it would shift the rest of its "
                    "line. Load a valid configuration first.");
            }
            line += image[k];
        }
        line += kRecordEnd;
        built[i] = std::move(line);
    }
    lines = std::move(built);
    return {};
}

FileResult writeLines(const fs::path& path, const LineBuffer& lines) {
    fs::path temporary;
    int error = 0;
    FileHandle file = createTemporaryBeside(path, temporary, error);
    if (!file) return FileResult::failure("Cannot create " + quoted(path) + ": " + systemReason(error));

    // The target stays as it was; only the temporary file goes.
    auto fail = [&](const std::string& what, const std::string& why) {
        file.reset();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileResult::failure(what + " " + quoted(path) + ": " + why);
    };

    for (int n = 0; n < kLineBufferSize && !lines[n].empty(); ++n) {
        const std::string& line = lines[n];
        errno = 0;
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size() ||
            std::fwrite("\r\n", 1, 2, file.get()) != 2) {
            return fail("Cannot write", systemReason(errno));
        }
    }
    errno = 0;
    if (std::fflush(file.get()) != 0) return fail("Cannot write", systemReason(errno));
#ifdef QZT_HAVE_FSYNC
    // The rename must not publish a file whose contents are still in flight.
    if (fsync(fileno(file.get())) != 0) return fail("Cannot write", systemReason(errno));
#endif
    errno = 0;
    if (std::fclose(file.release()) != 0) return fail("Cannot write", systemReason(errno));

    // Keep the permissions of a file being replaced.
    std::error_code ec;
    const fs::file_status previous = fs::status(path, ec);
    if (!ec && fs::is_regular_file(previous)) fs::permissions(temporary, previous.permissions(), ec);

    fs::rename(temporary, path, ec);
    if (ec) return fail("Cannot replace", ec.message());
    return {};
}

std::string defaultFileName(int radioType) {
    switch (radioType) {
        case 1: return "default_9140UHF.qzt";
        case 2: return "default_9140VHF.qzt";
        case 3: return "default_9160UHF.qzt";
        case 4: return "default_9160VHF.qzt";
        default: return {};
    }
}

}  // namespace qzt
