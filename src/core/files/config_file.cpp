#include "files/config_file.h"
#include "image/radio_models.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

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
        // A plain scan: find_first_of tests every byte against its set, at
        // several times the cost, and each start reads a whole file this way.
        size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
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

namespace {

constexpr std::size_t kAddressColumn = 4;  // characters 5..8
constexpr std::size_t kAddressLength = 4;

// The four hex digits of the address field, or nothing.
std::optional<int> addressOf(std::string_view field) {
    if (field.size() != kAddressLength) return std::nullopt;
    int value = 0;
    for (const char c : field) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// As a message shows a field: control and other bytes as \xNN.
std::string shownField(std::string_view field) {
    std::string shown;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x" + hexByte(byte);
        }
    }
    return shown;
}

}  // namespace

FileResult checkLineAddresses(const LineBuffer& lines, const fs::path& path, const LineFileKind& kind) {
    const int count = lines.count();
    std::vector<std::string_view> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        fields.push_back(line.size() < kAddressColumn + kAddressLength
                             ? std::string_view()
                             : std::string_view(line).substr(kAddressColumn, kAddressLength));
    }
    const auto expected = [&](int i) { return (kind.firstAddress + kQztLineBytes * i) & 0xFFFF; };
    const auto placed = [&](int i) { return addressOf(fields[static_cast<std::size_t>(i)]) == expected(i); };

    std::string_view placeholder;
    bool oneAddress = true;
    bool numbered = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view field = fields[static_cast<std::size_t>(i)];
        if (field.empty()) continue;
        if (placeholder.empty()) placeholder = field;
        oneAddress = oneAddress && field == placeholder;
        numbered = numbered || placed(i);
    }
    if (oneAddress || !numbered) return {};
    for (int i = 0; i < count; ++i) {
        const std::string_view field = fields[static_cast<std::size_t>(i)];
        if (field.empty() || placed(i)) continue;
        const std::string carried = addressOf(field) ? "the address " + std::string(field)
                                                     : "\"" + shownField(field) + "\"";
        return FileResult::failure("Line " + std::to_string(i + 1) + " of " + quotedPath(path) + " carries " +
                                   carried + " where the address " + hexWord(expected(i)) +
                                   " belongs: a line of this " + kind.description +
                                   " is missing, doubled or out of order. Use a whole copy of the file instead.");
    }
    return {};
}

FileResult readLines(const fs::path& path, LineBuffer& lines, const LineFileKind& kind) {
    const auto read = std::make_unique<LineBuffer>();
    if (FileResult byPosition = readLinesByPosition(path, *read, kind); !byPosition.ok) return byPosition;
    if (FileResult placed = checkLineAddresses(*read, path, kind); !placed.ok) return placed;
    lines = std::move(*read);
    return {};
}

FileResult readLinesByPosition(const fs::path& path, LineBuffer& lines, const LineFileKind& kind) {
    const Result<FileBytes> read = readBoundedFile(path, kind);
    if (!read.ok) return FileResult::failure(read.error);
    if (FileResult checked = checkLines(read.value.bytes, path); !checked.ok) return checked;
    // The limit holds the most lines of the longest length, so bytes past it
    // are a line past the thousandth.
    if (read.value.overLimit) return tooManyLines(path);
    const auto split = std::make_unique<LineBuffer>();
    if (FileResult splitted = splitLines(read.value.bytes, path, *split); !splitted.ok) return splitted;
    lines = std::move(*split);
    return {};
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
