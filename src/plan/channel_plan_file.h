#pragma once
// Channel plan files on disk (the CSV and the printable page).
#include <filesystem>
#include <string>
#include <string_view>

#include "files/config_file.h"

namespace qzt {

constexpr std::uintmax_t kMaxPlanFileBytes = 1024 * 1024;

struct PlanFileRead {
    bool ok = true;
    std::string text;
    std::string error;  // what went wrong, for the user; empty when ok
};

// Reads a plan of at most 1 MiB. Anything but a regular file (a folder, a
// FIFO, a device, a link loop) is refused before it is opened.
PlanFileRead readChannelPlanFile(const std::filesystem::path& path);

// Writes text through the configuration-file writer, so a plan is written as
// carefully as a configuration (a temporary file renamed over the old one).
// Lines end in CR LF; text must hold no empty line and at most 1000 lines,
// which the CSV and the page never do.
FileResult writeChannelPlanFile(const std::filesystem::path& path, std::string_view text);

}  // namespace qzt
