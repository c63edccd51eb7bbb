#include "cli/image_source.h"

#include <algorithm>

#include "cli/command_files.h"
#include "cli/command_line.h"
#include "files/image_file.h"
#include "image/image_compare.h"

namespace qzt::cli {

namespace {

constexpr int kLineCells = 16;
constexpr std::string_view kRadioPrefix = "radio:";

// Cells of the lines a file holds: up to the first line without a first cell.
int heldCells(const ScannerImage& image) {
    int k = 0;
    while (k < kImageCells && !image[k].empty()) k += kLineCells;
    return std::min(k, kImageCells);
}

}  // namespace

std::string imageDamage(const ScannerImage& image, const std::string& name) {
    const int held = heldCells(image);
    // A write refuses these cells too: each line a file holds must be bytes.
    for (int k = 0; k < held; ++k) {
        if (isWellFormedCell(image[k])) continue;
        const std::string where = "cell " + std::to_string(k) + " (" + cellFieldName(k, image, image) + ")";
        const std::string line = "line " + std::to_string(k / kLineCells + 1);
        if (image[k].size() < 2) return "\"" + name + "\" is cut short: " + line + " ends within " + where + ".";
        return "\"" + name + "\" is damaged: " + where + " on " + line + " holds \"" + image[k] +
               "\" instead of two hexadecimal digits.";
    }
    if (held <= kLastShownCell) {
        return "\"" + name + "\" is cut short: it ends after line " + std::to_string(held / kLineCells) +
               " (cell " + std::to_string(held - 1) + "), so cells " + std::to_string(held) + " to " +
               std::to_string(kLastShownCell) + " (" + cellFieldName(held, image, image) +
               " on) are missing.";
    }
    return "";
}

int loadWholeFile(const std::string& file, ScannerImage& image) {
    if (FileResult loaded = loadImageFile(file, image); !loaded.ok) {
        printError(loaded.error);
        return kExitContent;
    }
    if (const std::string damage = imageDamage(image, file); !damage.empty()) {
        printError(damage + " Use a whole copy of it instead, such as a backup.");
        return kExitContent;
    }
    return kExitDone;
}

bool isRadioSide(const std::string& text) { return text.rfind(kRadioPrefix, 0) == 0; }

int checkSides(const std::vector<std::string>& sides, const QCommandLineParser& parser,
               const std::filesystem::path& page) {
    CommandFiles files;
    std::vector<RadioTarget> radios;
    for (const std::string& side : sides) {
        if (!isRadioSide(side)) {
            files.input(side, "configuration file");
        } else if (const std::optional<RadioTarget> target = parseRadioTarget(side.substr(kRadioPrefix.size()))) {
            radios.push_back(*target);
        }
    }
    files.radios(parser, radios);
    if (!page.empty()) files.output(page, "page");
    return files.check();
}

LoadedSide loadSide(const std::string& text, const QCommandLineParser& parser, bool several) {
    LoadedSide side;
    side.name = text;
    if (!isRadioSide(text)) {
        side.exitCode = loadWholeFile(text, side.image);
        return side;
    }
    const std::optional<RadioTarget> target = parseRadioTarget(text.substr(kRadioPrefix.size()));
    if (!target) {
        printError("'" + text + "' names no serial port: give radio:1, radio:COMn or radio:/dev/ttyUSB0.");
        side.exitCode = kExitUsage;
        return side;
    }
    SessionOptions options;
    options.progress.quiet = parser.isSet("quiet");
    options.trace = traceFor(parser, *target, several);
    try {
        RadioSession session(*target, options);
        RadioResult read = session.read(side.image);
        if (read.exitCode != kExitDone) {
            printError(session.where() + ": " + endSentence(read.summary));
            side.exitCode = read.exitCode;
        }
        if (const std::string problem = session.traceProblem(); !problem.empty()) printNote(problem + ".");
    } catch (const TraceError& error) {
        printError(error.what());
        side.exitCode = kExitUsage;
    }
    return side;
}

}  // namespace qzt::cli
