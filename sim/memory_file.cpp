/*
 * Reads and writes configuration memory as text lines of hex bytes, counted from kConfigStart, and
 * writes firmware as raw bytes. Reading stops at the first empty line or at the end of the line
 * buffer. It refuses a file that would pass maxBytes, a short line, or a pair that is not hex.
 * Writing pads the last line with FF and gives each line the address kConfigStart plus its offset.
 */
#include "sim/memory_file.h"

#include "files/file_writing.h"
#include "files/qzt_line.h"
#include "image/scanner_image.h"
#include "image/sent_cells.h"
#include "link/hex_text.h"
#include "sim/simulated_radio.h"

namespace qzt::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLineBytes = kQztLineBytes;

bool isHex(char c) { return hexDigitValue(c) >= 0; }

Result<Bytes> refused(std::string why) { return Result<Bytes>::failure(std::move(why)); }

}  // namespace

Result<Bytes> readConfigurationFile(const fs::path& path, std::size_t maxBytes) {
    LineBuffer lines;
    if (const FileResult read = readLines(path, lines); !read.ok) return refused(read.error);
    Bytes bytes;
    // An empty line ends the content, as for the tool.
    for (int i = 0; i < kLineBufferSize && !lines[i].empty(); ++i) {
        const std::string& line = lines[i];
        const std::string lineNumber = std::to_string(i + 1);
        // The check comes before a line is added, so lines that exactly fill maxBytes pass: with
        // maxBytes 32, two lines are read and a third is refused.
        if (bytes.size() + kLineBytes > maxBytes)
            return refused(path.string() + ": more lines than the configuration memory holds");
        // The line must reach the column where byte kQztLineBytes would start, so that taking
        // every pair below it stays inside the line.
        if (line.size() < qztByteColumn(kQztLineBytes))
            return refused(path.string() + ": line " + lineNumber + " is too short");
        for (std::size_t j = 0; j < kLineBytes; ++j) {
            const std::string pair = qztByteText(line, static_cast<int>(j));
            if (!isHex(pair[0]) || !isHex(pair[1]))
                return refused(path.string() + ": line " + lineNumber + " holds \"" + pair +
                               "\" where a hex byte belongs");
            bytes.push_back(cellByte(pair));
        }
    }
    return Result<Bytes>::success(std::move(bytes));
}

FileResult writeConfigurationFile(const fs::path& path, const Bytes& fromC200) {
    std::string contents;
    for (std::size_t at = 0; at < fromC200.size(); at += kLineBytes) {
        Bytes line(kLineBytes, 0xFF);
        for (std::size_t j = 0; j < kLineBytes && at + j < fromC200.size(); ++j) line[j] = fromC200[at + j];
        // The address comes only from the position in fromC200: the second line gets kConfigStart
        // plus 16.
        contents += qztLine(static_cast<int>(kConfigStart + at), hexText(line));
        contents += "\r\n";
    }
    return replaceFileContents(path, contents);
}

FileResult writeBinaryFile(const fs::path& path, const Bytes& bytes) {
    return replaceFileContents(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace qzt::sim
