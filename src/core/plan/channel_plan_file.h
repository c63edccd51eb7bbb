#pragma once
// Channel plan files on disk (the CSV and the printable page).
#include <filesystem>
#include <string>
#include <string_view>

#include "files/config_file.h"
#include "files/result.h"

namespace qzt {

constexpr std::uintmax_t kMaxPlanFileBytes = 1024 * 1024;

// Reads a plan's text, at most 1 MiB. Anything but a regular file (a
// folder, a FIFO, a device, a link loop) is refused before it is opened.
Result<std::string> readChannelPlanFile(const std::filesystem::path& path);

// Writes text through the configuration-file writer, so a plan is written as
// carefully as a configuration (a temporary file renamed over the old one).
// Lines end in CR LF; text must hold no empty line and at most 1000 lines,
// which the CSV and the page never do.
FileResult writeChannelPlanFile(const std::filesystem::path& path, std::string_view text);

}  // namespace qzt
