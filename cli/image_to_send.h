#pragma once
// What varnell-cli's write sends for a configuration file: exactly the
// file's cells, so that a backup restores what was backed up, after the
// checks the window's write makes (a valid configuration, every cell a byte).
#include <filesystem>
#include <string>

#include "files/result.h"
#include "image/scanner_image.h"

namespace qzt::cli {

// The image, or why the file cannot be written, naming the file.
Result<ScannerImage> imageToSend(const std::filesystem::path& file);

// The band the window would have selected for the image: its own, else the
// one Config.ini in the working folder keeps, else its model's default.
int bandToEncodeIn(const ScannerImage& image);

struct BandChoice {
    int index = 1;
    std::string from;  // where the band came from when the image stores none; empty when it does
};

BandChoice bandChoiceFor(const ScannerImage& image);

}  // namespace qzt::cli
