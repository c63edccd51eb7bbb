#pragma once
// The commands of varnell-cli, one file each (or one file for a close pair).
#include <QStringList>
#include <filesystem>

#include "cli/command_line.h"

namespace qzt::cli {

int runRead(const QStringList& arguments);
int runFlash(const QStringList& arguments);
int runBand(const QStringList& arguments);
int runPorts(const QStringList& arguments);

// FILE for one radio, FILE with "-COMn" before its extension for each of several.
std::filesystem::path outputFor(const std::filesystem::path& file, const RadioTarget& target, bool several);

}  // namespace qzt::cli
