#pragma once
// The one rule of whether a configuration file is whole: every line it holds
// is bytes, and its lines reach the tone of channel number 2399, the last
// cell a configuration is shown, compared or written by. Every reader that
// needs the whole of a file uses it: the history and backup:N (a backup cut
// short is a damaged entry, never a configuration), Open Backup, the start-up
// offer of unsaved changes, and varnell-cli's info, diff and export. File >
// Open of any other file keeps reading what a short file holds.
//
//   ScannerImage image;
//   if (FileResult loaded = loadWholeImageFile(backup, image); !loaded.ok) say(loaded.error);
//   // "\"backups/QZT-9160-sent-20260601-001700.qzt\" is cut short: it ends after line 6 (cell 95), ..."
#include <filesystem>
#include <string>

#include "files/file_result.h"
#include "image/scanner_image.h"

namespace qzt {

// Why an image read from the file called name cannot be taken as a whole
// configuration, naming the cell: a cell of its lines that is no byte, or
// lines missing before the last cell shown. Empty when it is whole.
std::string imageDamage(const ScannerImage& image, const std::string& name);

// loadImageFile, then imageDamage: fails with the reason either gives.
FileResult loadWholeImageFile(const std::filesystem::path& path, ScannerImage& image);

// Whether the file can be read and is whole; why not in reason.
bool isWholeConfigurationFile(const std::filesystem::path& path, std::string& reason);

}  // namespace qzt
