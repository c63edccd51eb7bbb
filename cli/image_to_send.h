#pragma once
// What Write Scanner sends for a configuration file: the file opened, its
// fields decoded into the editor and encoded back in the file's band, with
// the window's refusals.
#include <filesystem>
#include <string>

#include "image/scanner_image.h"

namespace qzt::cli {

struct PreparedImage {
    bool ok = false;
    std::string error;  // why the file cannot be written, naming the file
    ScannerImage image;
};

PreparedImage imageToSend(const std::filesystem::path& file);

}  // namespace qzt::cli
