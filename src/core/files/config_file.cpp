#include "files/config_file.h"
#include "image/radio_models.h"

#include <algorithm>

#include "files/file_writing.h"
#include "files/qzt_line.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {
constexpr int kCellsPerLine = kQztLineBytes;

FileResult tooManyLines(const fs::path& path) {
    return FileResult::failure(quotedPath(path) + " holds more than " + std::to_string(kMaxFileLines) + " lines.");
}
}  // namespace

namespace {

// Calls line(text) for each line of text; stops at the first it refuses.
template <typename Line>
bool forEachLine(std::string_view text, Line line) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (!line(text.substr(at, end - at))) return false;
        // CR LF is one line end; CR or LF alone is one as well.
        at = end;
        if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return true;
}

// Entries past the content are emptied, as in a fresh buffer.
void clearFrom(LineBuffer& lines, int n) {
    for (; n < kLineBufferSize; ++n) lines[n].clear();
}

// Checked whole before lines is touched, so a refused text leaves it as it was.
FileResult checkLines(std::string_view text, const fs::path& path) {
    int n = 0;
    FileResult result;
    forEachLine(text, [&](std::string_view line) {
        if (line.size() > static_cast<size_t>(kMaxLineLength)) {
            result = FileResult::failure("Line " + std::to_string(n + 1) + " of " + quotedPath(path) +
                                         " holds more than " + std::to_string(kMaxLineLength) +
                                         " characters; the lines of a " + kConfigurationFile.description +
                                         " hold " + std::to_string(kWrittenLineLength) + ".");
            return false;
        }
        if (++n > kMaxFileLines) {
            result = tooManyLines(path);
            return false;
        }
        return true;
    });
    return result;
}

}  // namespace

FileResult splitLines(std::string_view text, const fs::path& path, LineBuffer& lines) {
    if (FileResult checked = checkLines(text, path); !checked.ok) return checked;
    int n = 0;
    forEachLine(text, [&](std::string_view line) {
        lines[n++].assign(line);
        return true;
    });
    clearFrom(lines, n);
    return {};
}

FileResult readLines(const fs::path& path, LineBuffer& lines, const FileKind& kind) {
    const Result<FileBytes> read = readBoundedFile(path, kind);
    if (!read.ok) return FileResult::failure(read.error);
    if (FileResult checked = checkLines(read.value.bytes, path); !checked.ok) return checked;
    // The limit holds the most lines of the longest length, so bytes past it
    // are a line past the thousandth.
    if (read.value.overLimit) return tooManyLines(path);
    return splitLines(read.value.bytes, path, lines);
}

FileResult ExtractPackets16(const LineBuffer& lines, ScannerImage& image) {
    // Checked before the first cell changes: a file that overruns the image
    // leaves it as it was. The line that overruns is the 219th.
    const int count = lines.count();
    if (count * kCellsPerLine > kImageCells) {
        return FileResult::failure("Line " + std::to_string(kImageCells / kCellsPerLine + 1) +
                                   " runs past the end of the scanner memory.");
    }
    int c = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        for (int j = 0; j < kCellsPerLine; ++j) image[c++] = qztByteText(line, j);
    }
    return {};
}

FileResult buildLines(const ScannerImage& image, LineBuffer& lines, int maxLines) {
    // The saved lines: up to the first whose first cell is empty, at most maxLines.
    const int lineCount = std::clamp(maxLines, 0, kMaxUnpackLines);
    int count = 0;
    while (count < lineCount && !image[kCellsPerLine * count].empty()) ++count;
    // A short cell would shift the rest of its line; a stray character would
    // be read back as it is, yet never reach a radio as it is.
    for (int k = 0; k < kCellsPerLine * count; ++k)
        if (!isWellFormedCell(image[k])) return FileResult::failure(malformedCellReason(k, image[k]));
    for (int i = 0; i < count; ++i) {
        const int first = kCellsPerLine * i;
        std::string data;
        for (int k = first; k < first + kCellsPerLine; ++k) data += image[k];
        lines[i] = qztLine(kConfigBaseAddress + first, data);
    }
    clearFrom(lines, count);
    return {};
}

std::string joinLines(const LineBuffer& lines) {
    std::string text;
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
    const RadioModel* model = radioModelFor(radioType);
    return model ? std::string(model->defaultFileName) : std::string();
}

}  // namespace qzt
