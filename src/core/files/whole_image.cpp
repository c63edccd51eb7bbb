#include "files/whole_image.h"

#include <algorithm>
#include <memory>

#include "files/image_file.h"
#include "image/image_compare.h"

namespace qzt {

namespace {

constexpr int kLineCells = 16;
// The tone of channel number 2399.
constexpr int kLastShownCell = cell::ToneMapLast;

// Cells of the lines a file holds: up to the first line without a first cell.
int heldCells(const ScannerImage& image) {
    int k = 0;
    while (k < kImageCells && !image[k].empty()) k += kLineCells;
    return std::min(k, kImageCells);
}

}  // namespace

std::string imageDamage(const ScannerImage& image, const std::string& name) {
    const int held = heldCells(image);
    // A write refuses these cells too: each line a file holds must be bytes.
    for (int k = 0; k < held; ++k) {
        if (isWellFormedCell(image[k])) continue;
        const std::string where = "cell " + std::to_string(k) + " (" + cellFieldName(k, image, image) + ")";
        const std::string line = "line " + std::to_string(k / kLineCells + 1);
        if (image[k].size() < 2) return "\"" + name + "\" is cut short: " + line + " ends within " + where + ".";
        return "\"" + name + "\" is damaged: " + where + " on " + line + " holds \"" + image[k] +
               "\" instead of two hexadecimal digits.";
    }
    if (held <= kLastShownCell) {
        return "\"" + name + "\" is cut short: it ends after line " + std::to_string(held / kLineCells) +
               " (cell " + std::to_string(held - 1) + "), so cells " + std::to_string(held) + " to " +
               std::to_string(kLastShownCell) + " (" + cellFieldName(held, image, image) + " on) are missing.";
    }
    return "";
}

FileResult loadWholeImageFile(const std::filesystem::path& path, ScannerImage& image) {
    // Read aside: a file refused leaves the image as it was.
    auto loaded = std::make_unique<ScannerImage>();
    if (FileResult read = loadImageFile(path, *loaded); !read.ok) return read;
    if (std::string damage = imageDamage(*loaded, path.string()); !damage.empty())
        return FileResult::failure(std::move(damage));
    image = std::move(*loaded);
    return {};
}

bool isWholeConfigurationFile(const std::filesystem::path& path, std::string& reason) {
    auto image = std::make_unique<ScannerImage>();
    const FileResult loaded = loadWholeImageFile(path, *image);
    reason = loaded.ok ? std::string() : loaded.error;
    return loaded.ok;
}

}  // namespace qzt
