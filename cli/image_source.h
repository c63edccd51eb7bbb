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

// The last cell the commands show: the tone of channel number 2399.
constexpr int kLastShownCell = cell::ToneMapLast;

// Why an image from a file cannot be shown as it stands, naming the cell: a
// cell of its lines that is no byte, or lines missing before kLastShownCell.
// Empty when it can.
std::string imageDamage(const ScannerImage& image, const std::string& name);

// A file is loaded and checked with imageDamage; a radio is read.
LoadedSide loadSide(const std::string& text, const QCommandLineParser& parser);

}  // namespace qzt::cli
