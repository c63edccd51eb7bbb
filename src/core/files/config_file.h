#pragma once
// Configuration files: one .qzt line (files/qzt_line.h) per sixteen image
// cells, CR LF after every line.
#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_reading.h"
#include "files/file_result.h"
#include "files/line_buffer.h"
#include "files/qzt_line.h"
#include "image/scanner_image.h"

namespace qzt {

constexpr int kMaxFileLines = 1000;
constexpr int kMaxUnpackLines = 218;  // the 219th line overruns cell 3500
constexpr int kMaxSavedLines = 201;   // cells 0..3215
// A written line has 42 characters; a few more are let through (a byte order
// mark, trailing blanks), nothing like a line of another kind of file.
constexpr int kWrittenLineLength = kQztLineLength;
constexpr int kMaxLineLength = kWrittenLineLength + 8;

// A file of .qzt lines: what it is, the most bytes read from disk, and where
// its bytes belong: line k's at firstAddress + 16k, as its address field says.
struct LineFileKind : FileKind {
    int firstAddress;
};

// 1000 lines of the longest length, each with CR LF: the most read from disk.
inline constexpr LineFileKind kConfigurationFile{{"configuration file", kMaxFileLines * (kMaxLineLength + 2)},
                                                 kConfigBaseAddress};

// Cuts text into lines at CR LF, LF or CR alone. More than 1000 lines, or a
// line longer than kMaxLineLength, fails naming the file and leaves lines as
// they were.
FileResult splitLines(std::string_view text, const std::filesystem::path& path, LineBuffer& lines);

// A line is placed by its position, not by its address field; but once some
// line's field states the address its place calls for, the fields are taken
// to number the lines, and a line whose field states another (one missing,
// doubled or out of order before it) is refused by its number. Lines that all
// state one address (a placeholder), or none their own, are placed by
// position alone. A line too short to hold the field is left to the checks
// of its cells. Only lines before the first empty one count.
FileResult checkLineAddresses(const LineBuffer& lines, const std::filesystem::path& path,
                              const LineFileKind& kind = kConfigurationFile);

// Reads a file of such lines (configuration files, the flash file) through
// readBoundedFile, splitLines and checkLineAddresses; on failure lines are
// left as they were.
FileResult readLines(const std::filesystem::path& path, LineBuffer& lines,
                     const LineFileKind& kind = kConfigurationFile);
// The same without checkLineAddresses, for a caller that tells a file that
// cannot be read from one whose lines are damaged.
FileResult readLinesByPosition(const std::filesystem::path& path, LineBuffer& lines,
                               const LineFileKind& kind = kConfigurationFile);

// Unpacks sixteen cells a line into image. Works on a copy: on failure the
// image is left exactly as it was.
FileResult ExtractPackets16(const LineBuffer& lines, ScannerImage& image);

// Builds the Save As lines from the image, at most maxLines of them (a backup
// of a read takes kMaxUnpackLines, all that Open takes back); refuses a cell
// of a built line that is not two hexadecimal digits (malformedCellReason).
FileResult buildLines(const ScannerImage& image, LineBuffer& lines, int maxLines = kMaxSavedLines);

// The lines up to the first empty entry, each followed by CR LF.
std::string joinLines(const LineBuffer& lines);

// Writes joinLines through replaceFileContents: all or nothing.
FileResult writeLines(const std::filesystem::path& path, const LineBuffer& lines);

// "default_9140UHF.qzt" etc. for RadioType 1..4; empty for any other.
std::string defaultFileName(int radioType);

}  // namespace qzt
