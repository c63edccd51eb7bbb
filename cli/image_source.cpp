/*
 * Turns one command-line side, a configuration file or "radio:" followed by a port, into a loaded
 * image with an exit code. checkSides checks every file, radio trace and output page before
 * anything is read. loadSide then either loads a file through loadWholeFile, which refuses
 * unreadable or partial copies, or opens a RadioSession on the parsed target and reads the radio's
 * memory. Errors are printed here, so callers act only on the returned exit code.
 */
#include "cli/image_source.h"

#include "cli/command_files.h"
#include "cli/command_line.h"
#include "files/image_file.h"
#include "files/whole_image.h"

namespace qzt::cli {

namespace {

// The prefix is matched only at the start of the text and cut off before the port is parsed, so
// "radio:COM3" gives "COM3".
constexpr std::string_view kRadioPrefix = "radio:";

}  // namespace

int loadWholeFile(const std::string& file, ScannerImage& image) {
    if (FileResult loaded = loadImageFile(file, image); !loaded.ok) {
        printError(loaded.error);
        return kExitContent;
    }
    // A file that loads can still be partial; the damage text is printed with advice and gets the
    // same exit code as an unreadable file.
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
    // several is passed on so that each radio of a run with more than one gets its own trace.
    options.trace = traceFor(parser, *target, several);
    try {
        RadioSession session(*target, options);
        RadioResult read = session.read(side.image);
        // A failed read keeps the read's own exit code, and the session's port and device lead the
        // message.
        if (read.exitCode != kExitDone) {
            printError(session.where() + ": " + endSentence(read.summary));
            side.exitCode = read.exitCode;
        }
        // A trace problem is only a note, printed even after a good read, and leaves the exit code
        // as it is.
        if (const std::string problem = session.traceProblem(); !problem.empty()) printNote(problem + ".");
    } catch (const TraceError& error) {
        printError(error.what());
        side.exitCode = kExitUsage;
    }
    return side;
}

}  // namespace qzt::cli
