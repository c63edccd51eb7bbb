#pragma once
// Configuration files: one S1-record-shaped line per sixteen image cells,
// "S113" + address + 32 hex digits + "AA", CR LF after every line. Reading
// takes characters 9..40 only; the line's position decides its cells.
#include <filesystem>
#include <string>
#include <utility>

#include "files/line_buffer.h"
#include "image/scanner_image.h"

namespace qzt {

constexpr int kMaxFileLines = 1000;
constexpr int kMaxUnpackLines = 218;  // the 219th line overruns cell 3500
constexpr int kMaxSavedLines = 201;   // cells 0..3215

struct FileResult {
    bool ok = true;
    std::string error;  // what went wrong, for the user; empty when ok
    static FileResult failure(std::string why) { return {false, std::move(why)}; }
};

// Reads a text file into lines (CR LF or LF endings); more than 1000 fails.
FileResult readLines(const std::filesystem::path& path, LineBuffer& lines);

// Unpacks sixteen cells a line into image. Works on a copy: on failure the
// image is left exactly as it was.
FileResult ExtractPackets16(const LineBuffer& lines, ScannerImage& image);

// Builds the Save As lines from the image, at most maxLines of them (a backup
// of a read takes kMaxUnpackLines, all that Open takes back); refuses a
// filled cell that is not two characters long, since it would shift the rest
// of its line.
FileResult buildLines(const ScannerImage& image, LineBuffer& lines, int maxLines = kMaxSavedLines);

// Writes lines up to the first empty entry, each followed by CR LF, through a
// temporary file in the same folder renamed over the target.
FileResult writeLines(const std::filesystem::path& path, const LineBuffer& lines);

// "default_9140UHF.qzt" etc. for RadioType 1..4; empty for any other.
std::string defaultFileName(int radioType);

}  // namespace qzt
