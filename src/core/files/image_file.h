#pragma once
// A whole configuration between a file and the image, for front ends that
// load and save without an editor in between.
#include <filesystem>

#include "files/config_file.h"
#include "image/scanner_image.h"

namespace qzt {

// Lines of a file that holds everything a read brings (cells 0..3487).
constexpr int kReadImageLines = kMaxUnpackLines;

// Reads the file into an empty image; fails when the file cannot be read or
// unpacked, or when it holds no valid configuration (first cell not A5).
FileResult loadImageFile(const std::filesystem::path& path, ScannerImage& image);

// Saves the image's filled cells, sixteen a line, at most maxLines lines
// (kMaxSavedLines as Save As does, kReadImageLines for what the radio sent).
FileResult saveImageFile(const std::filesystem::path& path, const ScannerImage& image,
                         int maxLines = kReadImageLines);

}  // namespace qzt
