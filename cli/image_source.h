#pragma once
// One side of diff or info: a configuration file, or "radio:PORT" read now.
#include <QCommandLineParser>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "image/scanner_image.h"

namespace qzt::cli {

struct LoadedSide {
    int exitCode = kExitDone;  // kExitContent for a bad file, kExitRadio for a failed read
    std::string name;          // the file name, or "radio:PORT"
    ScannerImage image;
};

// Loads a configuration file for a command that shows, compares or builds on
// what it holds: a file that cannot be read, or that is not whole
// (files/whole_image.h), is refused with a printed error. kExitDone, else
// kExitContent.
int loadWholeFile(const std::string& file, ScannerImage& image);

// "radio:PORT" rather than a file.
bool isRadioSide(const std::string& text);

// A file is loaded as loadWholeFile does; a radio is read.
// several: the run reads more than one radio, each into its own trace.
LoadedSide loadSide(const std::string& text, const QCommandLineParser& parser, bool several = false);

// Checks the sides' files, the trace of each radio side and the page the
// command writes (none: empty) before any is read; kExitUsage after printing
// what is wrong, else -1.
int checkSides(const std::vector<std::string>& sides, const QCommandLineParser& parser,
               const std::filesystem::path& page = {});

}  // namespace qzt::cli
