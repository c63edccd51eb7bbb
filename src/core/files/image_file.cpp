/*
 * Loads a whole configuration file into a ScannerImage and saves one back, with a LineBuffer in
 * between: reading goes through readLines and then ExtractPackets16, saving through buildLines and
 * then writeLines.
 */
#include "files/image_file.h"

namespace qzt {

FileResult loadImageFile(const std::filesystem::path& path, ScannerImage& image) {
    LineBuffer lines;
    if (FileResult read = readLines(path, lines); !read.ok) return read;
    ScannerImage loaded;
    if (FileResult unpacked = ExtractPackets16(lines, loaded); !unpacked.ok) {
        return FileResult::failure("\"" + path.string() + "\": " + unpacked.error);
    }
    if (!loaded.isValid()) {
        return FileResult::failure("\"" + path.string() +
                                   "\" holds no scanner configuration (its first byte is not A5).");
    }
    // The caller's image changes only once unpacking and the validity check have both passed, so
    // any failure leaves it as it was.
    image = std::move(loaded);
    return {};
}

FileResult saveImageFile(const std::filesystem::path& path, const ScannerImage& image, int maxLines) {
    LineBuffer lines;
    if (FileResult built = buildLines(image, lines, maxLines); !built.ok) return built;
    return writeLines(path, lines);
}

}  // namespace qzt
