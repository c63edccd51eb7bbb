#include "cli/image_source.h"

#include "cli/command_line.h"
#include "files/image_file.h"

namespace qzt::cli {

LoadedSide loadSide(const std::string& text, const QCommandLineParser& parser) {
    LoadedSide side;
    side.name = text;
    constexpr std::string_view kRadioPrefix = "radio:";
    if (text.rfind(kRadioPrefix, 0) != 0) {
        if (FileResult loaded = loadImageFile(text, side.image); !loaded.ok) {
            printError(loaded.error);
            side.exitCode = kExitContent;
        }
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
    options.trace = parser.isSet("trace") ? std::filesystem::path(toStd(parser.value("trace"))) : std::filesystem::path();
    RadioSession session(*target, options);
    RadioResult read = session.read(side.image);
    if (read.exitCode != kExitDone) {
        printError(describeTarget(*target) + ": " + read.summary);
        side.exitCode = read.exitCode;
    }
    return side;
}

}  // namespace qzt::cli
