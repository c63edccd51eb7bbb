/*
 * Loads and saves configuration files for the scanner image. loadImageFile reads the lines,
 * unpacks them into a fresh image and accepts that image only when cell 0 holds "A5".
 * saveImageFile builds the standard lines, adds further record lines from filled cells up to
 * maxLines, trims the buffer to maxLines and writes it.
 */
#include "files/image_file.h"

namespace qzt {

namespace {
constexpr int kCellsPerLine = 16;
}

FileResult loadImageFile(const std::filesystem::path& path, ScannerImage& image) {
    LineBuffer lines;
    if (FileResult read = readLines(path, lines); !read.ok) return read;
    // A fresh image leaves cells that the file does not cover empty, instead of carrying over
    // cells from the current image.
    ScannerImage loaded;
    if (FileResult unpacked = ExtractPackets16(lines, loaded); !unpacked.ok) {
        return FileResult::failure("\"" + path.string() + "\": " + unpacked.error);
    }
    if (!loaded.isValid()) {
        return FileResult::failure("\"" + path.string() +
                                   "\" holds no scanner configuration (its first byte is not A5).");
    }
    image = std::move(loaded);
    return {};
}

FileResult saveImageFile(const std::filesystem::path& path, const ScannerImage& image, int maxLines) {
    LineBuffer lines;
    // buildLines stops at the Save As extent; the rest of a read is added here
    // with the same record shape.
    if (FileResult built = buildLines(image, lines); !built.ok) return built;
    int n = lines.count();
    for (; n < maxLines && n < kMaxUnpackLines; ++n) {
        const int first = kCellsPerLine * n;
        if (first + kCellsPerLine - 1 > kLastCell || image[first].empty()) break;
        std::string line = "S113" + hexWord(kConfigBaseAddress + first);
        for (int k = first; k < first + kCellsPerLine; ++k) {
            if (image[k].size() != 2 || hexDigitValue(image[k][0]) < 0 || hexDigitValue(image[k][1]) < 0) {
                return FileResult::failure("Cell " + std::to_string(k) + " holds \"" + image[k] +
                                           "\" instead of two hexadecimal digits.");
            }
            line += image[k];
        }
        lines[n] = line + "AA";
    }
    // Clearing the entry after the last line makes writeLines stop there.
    if (n < maxLines && n < kLineBufferSize) lines[n].clear();
    // Fewer lines than buildLines made when the caller asks for less.
    for (int i = maxLines; i < kLineBufferSize && !lines[i].empty(); ++i) lines[i].clear();
    return writeLines(path, lines);
}

}  // namespace qzt
