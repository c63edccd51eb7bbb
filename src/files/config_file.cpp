/*
 * Converts between configuration text files and the scanner image. Reading runs readLines, which
 * calls splitLines, and then ExtractPackets16, which copies two characters at a time from
 * characters 9..40 of each line into consecutive cells. Writing runs buildLines, which wraps each
 * sixteen cells in a "S113" + address … "AA" record, and then writeLines, which joins the lines
 * and hands them to replaceFileContents. Each step fills a local buffer and assigns it to its
 * output only on success, so a failure leaves the caller's lines or image as they were.
 */
#include "files/config_file.h"

#include <algorithm>

#include "files/file_writing.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {
constexpr char kRecordStart[] = "S113";
constexpr char kRecordEnd[] = "AA";
constexpr int kCellsPerLine = 16;
// Characters 9..40 of a line, counted from 1, hold its sixteen cells.
constexpr size_t kFirstCellColumn = 8;

FileResult tooManyLines(const fs::path& path) {
    return FileResult::failure(quotedPath(path) + " holds more than " + std::to_string(kMaxFileLines) + " lines.");
}
}  // namespace

FileResult splitLines(std::string_view text, const fs::path& path, LineBuffer& lines) {
    LineBuffer read;
    int n = 0;
    size_t at = 0;
    while (at < text.size()) {
        // find_first_of gives npos when no line end follows; min clamps it to text.size(), so a
        // last line without a line end runs to the end of the text.
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (end - at > static_cast<size_t>(kMaxLineLength)) {
            return FileResult::failure("Line " + std::to_string(n + 1) + " of " + quotedPath(path) +
                                       " holds more than " + std::to_string(kMaxLineLength) +
                                       " characters; the lines of a " + kConfigurationFile.description +
                                       " hold " + std::to_string(kWrittenLineLength) + ".");
        }
        // The length check runs first, so an over-long 1001st line is reported for its length; an
        // empty line still counts toward the limit.
        if (n >= kMaxFileLines) return tooManyLines(path);
        read[n++] = std::string(text.substr(at, end - at));
        // CR LF is one line end; CR or LF alone is one as well.
        at = end;
        // For "A\r\nB", end is 1 and the CR LF match moves at to 3. "A\n\rB" gives LF and CR as
        // two line ends, with an empty line between them.
        if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    lines = std::move(read);
    return {};
}

FileResult readLines(const fs::path& path, LineBuffer& lines, const FileKind& kind) {
    const FileRead read = readBoundedFile(path, kind);
    if (!read.ok) return FileResult::failure(read.error);
    LineBuffer split;
    if (FileResult result = splitLines(read.bytes, path, split); !result.ok) return result;
    // The limit holds the most lines of the longest length, so bytes past it
    // are a line past the thousandth.
    if (read.overLimit) return tooManyLines(path);
    lines = std::move(split);
    return {};
}

FileResult ExtractPackets16(const LineBuffer& lines, ScannerImage& image) {
    // Cells past the last unpacked one keep whatever the given image held.
    ScannerImage unpacked = image;
    int c = 0;
    for (int i = 0; i < kLineBufferSize; ++i) {
        const std::string& line = lines[i];
        // An empty line ends unpacking, so lines after it are ignored.
        if (line.empty()) break;
        for (int j = 0; j < kCellsPerLine; ++j) {
            if (c > kLastCell) {
                return FileResult::failure("Line " + std::to_string(i + 1) +
                                           " runs past the end of the scanner memory.");
            }
            const size_t column = kFirstCellColumn + 2 * static_cast<size_t>(j);
            // A short line leaves the missing cells empty. A line that ends mid-cell gives that
            // cell one character.
            unpacked[c++] = column < line.size() ? line.substr(column, 2) : std::string();
        }
    }
    image = std::move(unpacked);
    return {};
}

FileResult buildLines(const ScannerImage& image, LineBuffer& lines, int maxLines) {
    LineBuffer built;
    // Negative maxLines builds nothing. The upper bound of 218 lines covers cells 0..3487.
    const int lineCount = std::clamp(maxLines, 0, kMaxUnpackLines);
    int i = 0;
    for (; i < lineCount; ++i) {
        const int first = kCellsPerLine * i;
        // Only a line's first cell decides whether the line is built; an empty cell later in the
        // line fails the well-formed check.
        if (image[first].empty()) break;
        std::string line = kRecordStart + hexWord(kConfigBaseAddress + first);
        for (int k = first; k < first + kCellsPerLine; ++k) {
            // A short cell would shift the rest of its line; a stray character
            // would be read back as it is, yet never reach a radio as it is.
            if (!isWellFormedCell(image[k])) return FileResult::failure(malformedCellReason(k, image[k]));
            line += image[k];
        }
        line += kRecordEnd;
        built[i] = std::move(line);
    }
    lines = std::move(built);
    return {};
}

std::string joinLines(const LineBuffer& lines) {
    std::string text;
    // Output stops at the first empty entry, so lines after a gap are not written.
    for (int n = 0; n < kLineBufferSize && !lines[n].empty(); ++n) {
        text += lines[n];
        text += "\r\n";
    }
    return text;
}

FileResult writeLines(const fs::path& path, const LineBuffer& lines) {
    return replaceFileContents(path, joinLines(lines));
}

std::string defaultFileName(int radioType) {
    switch (radioType) {
        case 1: return "default_9140UHF.qzt";
        case 2: return "default_9140VHF.qzt";
        case 3: return "default_9160UHF.qzt";
        case 4: return "default_9160VHF.qzt";
        // Radio types other than 1..4 get an empty name.
        default: return {};
    }
}

}  // namespace qzt
