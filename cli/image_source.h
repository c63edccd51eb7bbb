#pragma once
// One side of diff or info: a configuration file, or "radio:PORT" read now.
#include <QCommandLineParser>
#include <string>

#include "cli/exit_codes.h"
#include "image/scanner_image.h"

namespace qzt::cli {

struct LoadedSide {
    int exitCode = kExitDone;  // kExitContent for a bad file, kExitRadio for a failed read
    std::string name;          // the file name, or "radio:PORT"
    ScannerImage image;
};

LoadedSide loadSide(const std::string& text, const QCommandLineParser& parser);

}  // namespace qzt::cli
