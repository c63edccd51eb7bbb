// diff: two configurations compared field by field (or cell by cell).
#include <cstdio>

#include "cli/backup_argument.h"
#include "cli/commands.h"
#include "cli/image_source.h"
#include "image/image_compare.h"

namespace qzt::cli {

// Returns kExitDone when the compared cells match and kExitContent when they differ. Otherwise it
// returns the code of the first step that fails: parsing, resolving, the side check or loading.
int runDiff(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "diff",
                    "Compares two configurations, each a file or radio:PORT (read now), over the cells both "
                    "would send in a write: channels added and removed, tones, settings, presets, band. "
                    "Exit 0 when they are the same, 1 when they differ.");
    parser.addPositionalArgument("A", "A configuration file, backup:N (an entry of history), or radio:PORT.");
    parser.addPositionalArgument("B", "A configuration file, backup:N, or radio:PORT.");
    parser.addOption({"cells", "List the differing cells with their addresses and bytes."});
    parser.addOption({"trace", "Record the bytes of a radio side in FILE (FILE-COMn for each of two radios).", "FILE"});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    // mid(1) drops the leading positional, the command's own word, so exactly the two sides must
    // remain.
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 2) return usageError("diff", "Name two configurations to compare.");

    // Both sides are resolved before anything loads, so a bad backup name fails before any radio
    // is read.
    const ConfigurationArgument first = resolveConfigurationArgument(toStd(positional[0]));
    if (first.exitCode >= 0) return first.exitCode;
    const ConfigurationArgument second = resolveConfigurationArgument(toStd(positional[1]));
    if (second.exitCode >= 0) return second.exitCode;
    const std::vector<std::string> sides = {first.file, second.file};
    if (int clash = checkSides(sides, parser); clash >= 0) return clash;
    // loadSide is told when both sides are radios, the case in which --trace names a file for each
    // port.
    const bool twoRadios = isRadioSide(sides[0]) && isRadioSide(sides[1]);
    LoadedSide a = loadSide(sides[0], parser, twoRadios);
    if (a.exitCode != kExitDone) return a.exitCode;
    LoadedSide b = loadSide(sides[1], parser, twoRadios);
    if (b.exitCode != kExitDone) return b.exitCode;
    // The names come from resolution, so output shows "backup:2" rather than the backup's file
    // path.
    a.name = first.name;
    b.name = second.name;

    // Only the cells both images would send are compared, their count taken from the two images
    // together.
    const ImageComparison comparison = compareImages(a.image, b.image, commonSentCellCount(a.image, b.image));
    if (comparison.same()) {
        std::printf("same: %d cells compared\n", comparison.comparedCells);
        return kExitDone;
    }
    if (parser.isSet("cells")) {
        for (const CellDifference& difference : comparison.cells)
            std::printf("%s\n", cellDifferenceLine(difference, a.name, b.name, true).c_str());
    } else {
        // Field lines label each side "in " plus its name; --cells lines take the bare names
        // instead.
        const std::string inA = "in " + a.name;
        const std::string inB = "in " + b.name;
        for (const FieldDifference& difference : comparison.fields)
            std::printf("%s\n", fieldDifferenceLine(difference, inA, inB).c_str());
    }
    return kExitContent;
}

}  // namespace qzt::cli
