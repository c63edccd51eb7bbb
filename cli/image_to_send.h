#pragma once
// What Write Scanner sends for a configuration file: the file opened, its
// fields decoded into the editor and encoded back in the file's band, with
// the window's refusals.
#include <filesystem>

#include "files/result.h"
#include "image/scanner_image.h"

namespace qzt::cli {

// The image, or why the file cannot be written, naming the file.
Result<ScannerImage> imageToSend(const std::filesystem::path& file);

// The band the window would have selected for the image: its own, else the
// one Config.ini in the working folder keeps, else its model's default.
int bandToEncodeIn(const ScannerImage& image);

}  // namespace qzt::cli
