// read: the radio's memory saved as a configuration file, exactly as read.
#include "cli/command_files.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "files/image_file.h"

namespace qzt::cli {

// With one radio the file is used as named; with several, the suffix is the target's name when a
// port number was given, else the device's file name, as in plan.qzt with /dev/ttyUSB0 becoming
// plan-ttyUSB0.qzt.
std::filesystem::path outputFor(const std::filesystem::path& file, const RadioTarget& target, bool several) {
    if (!several) return file;
    // One file per radio: plan.qzt -> plan-COM1.qzt
    std::filesystem::path named = file.parent_path() / file.stem();
    named += "-" + (target.portNumber ? target.name : std::filesystem::path(target.devicePath).filename().string());
    named += file.extension();
    return named;
}

int runRead(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "read",
                    "Reads the radio's configuration as Read Scanner does and saves every cell it sent as a "
                    "configuration file, so that File > Open File... shows what Read Scanner shows.");
    addRadioOptions(parser);
    parser.addOption({{"o", "output"}, "The configuration file to write (.qzt); - for standard output.", "FILE"});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    std::vector<RadioTarget> targets;
    int code = kExitUsage;
    // On failure radioTargets leaves the exit code to return in code.
    if (!radioTargets(parser, "read", targets, code)) return code;
    if (!parser.isSet("output")) return usageError("read", "No file given: name it with -o FILE.qzt.");
    if (!parser.positionalArguments().mid(1).isEmpty())
        return usageError("read", "Unexpected argument '" + toStd(parser.positionalArguments().value(1)) + "'.");
    const std::filesystem::path output = toStd(parser.value("output"));
    const bool several = targets.size() > 1;
    const bool toStdout = isStandardOutput(output);
    // Several radios cannot share standard output, so this is refused before any radio is touched.
    if (toStdout && several)
        return usageError("read", "Standard output (-o -) takes one radio's configuration: name one radio, or a file.");
    // A file that cannot be saved is found before the radio is read.
    CommandFiles files;
    // Radios are registered with the check as well as the output files, so both take part in one
    // clash check.
    files.radios(parser, targets);
    if (!toStdout)
        for (const RadioTarget& target : targets) files.output(outputFor(output, target, several), "output");
    if (int clash = files.check(); clash >= 0) return clash;

    RadioReport report{"read", toStdout};
    // The function is run for each radio session, and its RadioResult carries the message and exit
    // code for that radio.
    return runOnRadios(parser, targets, [&](RadioSession& session) {
        ScannerImage image;
        RadioResult result = session.read(image);
        // A failed read is returned unchanged and nothing is written for that radio.
        if (result.exitCode != kExitDone) return result;
        if (toStdout) {
            LineBuffer lines;
            FileResult sent = buildLines(image, lines, kReadImageLines);
            if (sent.ok) sent = writeStandardOutput(joinLines(lines));
            if (!sent.ok) return RadioResult::failed(kExitContent, "read, but not written out: " + sent.error);
            return RadioResult::done("read to standard output");
        }
        // The name comes from session.target(), matching the name checked before the radios were
        // read.
        const std::filesystem::path file = outputFor(output, session.target(), several);
        if (FileResult saved = saveImageFile(file, image); !saved.ok)
            return RadioResult::failed(kExitContent, "read, but not saved: " + saved.error);
        return RadioResult::done("read into " + file.string());
    }, report);
}

}  // namespace qzt::cli
