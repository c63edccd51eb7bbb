// info: what a configuration holds, in the words of the window.
#include "cli/backup_argument.h"
#include "cli/commands.h"
#include "cli/image_source.h"
#include "cli/standard_output.h"
#include "files/file_writing.h"
#include "image/info_page.h"

namespace qzt::cli {

int runInfo(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "info",
                    "Shows a configuration (a file, or radio:PORT read now): model, band, settings, every "
                    "channel with its frequency, synthesizer word and tone, and the FM presets.");
    parser.addPositionalArgument("SOURCE", "A configuration file, backup:N (an entry of history), or radio:PORT.");
    parser.addOption({"trace", "Record the bytes of a radio in FILE.", "FILE"});
    parser.addOption({{"o", "output"}, "The file to write the page to; - (the default) is standard output.", "FILE"});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    // The first positional argument is dropped, so only what follows it counts as SOURCE and
    // exactly one is required.
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("info", "Name one configuration.");
    const std::filesystem::path output = parser.isSet("output") ? toStd(parser.value("output")) : "-";
    // When the page goes to standard output this path stays empty, so checkSides has no page file
    // to compare the source against.
    const std::filesystem::path pageFile = isStandardOutput(output) ? std::filesystem::path() : output;
    const ConfigurationArgument source = resolveConfigurationArgument(toStd(positional[0]));
    if (source.exitCode >= 0) return source.exitCode;
    // The clash check runs before loadSide, so a source that is also the page file stops the
    // command before anything is loaded.
    if (int clash = checkSides({source.file}, parser, pageFile); clash >= 0) return clash;
    LoadedSide side = loadSide(source.file, parser);
    if (side.exitCode != kExitDone) return side.exitCode;
    // When the argument resolves to a file of a different name, the title shows both; for example
    // a name N resolving to /dir/f.qzt becomes "N (f.qzt)".
    if (source.name != source.file)
        side.name = source.name + " (" + std::filesystem::path(source.file).filename().string() + ")";
    const InfoPage page = configurationInfo(side.image, side.name);
    const FileResult written =
        isStandardOutput(output) ? writeStandardOutput(page.text) : replaceFileContents(output, page.text);
    if (!written.ok) {
        printError(written.error);
        return kExitContent;
    }
    // The page has already been written in full; damaged values only add this message and turn the
    // exit code into kExitContent.
    if (page.damagedValues > 0) {
        printError("\"" + side.name + "\" holds " + std::to_string(page.damagedValues) +
                   (page.damagedValues == 1 ? " value" : " values") +
                   " that no field can hold; the page shows them as damaged and lists their cells at its end.");
        return kExitContent;
    }
    return kExitDone;
}

}  // namespace qzt::cli
