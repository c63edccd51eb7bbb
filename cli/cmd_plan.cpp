// export and import: the channel plan in CHIRP's CSV columns, or as a
// printable page.
#include <cstdio>
#include <ctime>

#include "cli/backup_argument.h"
#include "cli/command_files.h"
#include "cli/commands.h"
#include "cli/image_source.h"
#include "cli/image_to_send.h"
#include "cli/standard_output.h"
#include "files/image_file.h"
#include "plan/channel_plan_csv.h"
#include "plan/channel_plan_file.h"
#include "image/send_check.h"
#include "plan/channel_plan_html.h"

namespace qzt::cli {

namespace {

// Gives the local date and minute as "YYYY-MM-DD HH:MM" for the HTML page; the 32-byte buffer
// holds these 16 characters and the terminator.
std::string today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

}  // namespace

// Returns early with any parse, usage, clash or load code; otherwise kExitDone, or kExitContent
// when the plan cannot be written.
int runExport(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "export",
                    "Writes the channel plan of a configuration file: CHIRP's CSV columns (one row per channel "
                    "with frequency and tone, loadable in CHIRP), or with --html a printable page with model, "
                    "band, settings and presets.");
    parser.addPositionalArgument("FILE", "The configuration file (.qzt), or backup:N (an entry of history).");
    parser.addOption({{"o", "output"},
                      "The plan to write (.csv, or .html with --html); - or none for standard output.", "PLAN"});
    parser.addOption({"html", "Write a printable page instead of CSV."});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("export", "Name exactly one configuration file.");
    // The list entry itself is passed, and the list is not const, so a backup:N argument can be
    // replaced by its file before toStd reads it; a non-negative result ends the command.
    if (int code = resolveBackupArgument(positional[0]); code >= 0) return code;
    const std::filesystem::path file = toStd(positional[0]);
    const std::filesystem::path output = parser.isSet("output") ? toStd(parser.value("output")) : "-";
    CommandFiles files;
    files.input(file, "configuration file");
    // Standard output is not registered as an output, so only a real plan file is checked against
    // the configuration file for a clash.
    if (!isStandardOutput(output)) files.output(output, "plan");
    if (int clash = files.check(); clash >= 0) return clash;
    // A plan of what a damaged file could be read of would leave out what it lost.
    ScannerImage image;
    // Any result other than kExitDone from loading is passed on as the command's exit code.
    if (int loaded = loadWholeFile(file.string(), image); loaded != kExitDone) return loaded;
    // Both the HTML page and the CSV are built from the decoded fields together with this band.
    const Band& band = *bandFor(bandToEncodeIn(image));
    const Configuration fields = decodeConfiguration(image);
    std::string text;
    if (parser.isSet("html")) {
        PlanPageFacts facts;
        // The model shown on the page comes from the RadioTypeCode cell of the image.
        facts.model = radioModelForCode(image[cell::RadioTypeCode]);
        facts.fileName = file.filename().string();
        facts.date = today();
        text = channelPlanHtml(fields, band, facts);
    } else {
        PlanExport plan = exportChirpCsv(fields, band);
        // Skipped list entries only produce notes; the export still goes ahead and still ends with
        // kExitDone.
        for (const std::string& entry : plan.skipped)
            printNote("note: channel list entry '" + entry + "' is no channel number; left out");
        text = std::move(plan.text);
    }
    if (isStandardOutput(output)) {
        // CRLF line ends are added only on the standard-output path; the file path hands the text
        // to writeChannelPlanFile unchanged.
        if (FileResult written = writeStandardOutput(withCrLf(text)); !written.ok) {
            printError(written.error);
            return kExitContent;
        }
        return kExitDone;
    }
    if (FileResult written = writeChannelPlanFile(output, text); !written.ok) {
        printError(written.error);
        return kExitContent;
    }
    return kExitDone;
}

// On any import problem nothing is saved and the result is kExitContent; with --keep-going the
// file is saved but rows left out still give kExitContent.
int runImport(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "import",
                    "Reads a channel plan in CHIRP's CSV columns into a configuration file: its channels become "
                    "the channel list and their tones are set. The rows are placed in the file's band; a file "
                    "that stores none gets the band Config.ini selects (else its model's default), and the result "
                    "stores that band. Everything else stays. Every problem is listed "
                    "with its line, and on any problem nothing is written; with --keep-going the rows that fit "
                    "are taken, each row left out is listed with its line and reason, and the exit code is 1 "
                    "when any was left out.");
    parser.addPositionalArgument("PLAN", "The plan (.csv).");
    parser.addOption({"into", "The configuration file whose band and settings the plan goes into; backup:N (an "
                              "entry of history) with -o.", "FILE"});
    parser.addOption({{"o", "output"}, "Where to save the result (default: the --into file); - for standard output.",
                      "OUT"});
    parser.addOption({{"k", "keep-going"},
                      "Take the rows that fit and leave out the others, instead of all or nothing."});
    parser.addOption({"nearest", "Put a frequency off the 12.5 kHz raster on the nearest channel (half way: the "
                                 "channel above), and say so on its line."});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("import", "Name exactly one plan.");
    if (!parser.isSet("into")) return usageError("import", "Name the configuration file with --into.");
    const std::filesystem::path planFile = toStd(positional[0]);
    QString intoArgument = parser.value("into");
    // The backup test runs before resolveBackupArgument rewrites intoArgument, while the text
    // still reads as backup:N.
    if (isBackupArgument(toStd(intoArgument)) && !parser.isSet("output"))
        return usageError("import", toStd(intoArgument) + " is a backup, which is never replaced: name the result "
                                                          "with -o.");
    if (int code = resolveBackupArgument(intoArgument); code >= 0) return code;
    const std::filesystem::path into = toStd(intoArgument);
    // Without -o the output is the --into file itself, so the result replaces the configuration it
    // was read from.
    const std::filesystem::path output = parser.isSet("output") ? std::filesystem::path(toStd(parser.value("output"))) : into;
    // The result replaces the --into file by design; never the plan.
    const bool toStdout = isStandardOutput(output);
    CommandFiles files;
    files.input(planFile, "plan");
    // The plan is the only input registered, so the check stops an output that would overwrite the
    // plan; the --into file may be the output.
    if (!toStdout) files.output(output, "output");
    if (int clash = files.check(); clash >= 0) return clash;

    ScannerImage image;
    // The configuration is loaded before the plan is read; either failure ends the command before
    // any import work.
    if (int loaded = loadWholeFile(into.string(), image); loaded != kExitDone) return loaded;
    const Result<std::string> read = readChannelPlanFile(planFile);
    if (!read.ok) {
        printError(read.error);
        return kExitContent;
    }
    // From the message at the end, from is empty when the file stored its own band and otherwise
    // names where the chosen band came from.
    const BandChoice bandChoice = bandChoiceFor(image);
    const int bandIndex = bandChoice.index;
    const Band& band = *bandFor(bandIndex);
    PlanImportOptions options;
    options.keepGoing = parser.isSet("keep-going");
    options.nearest = parser.isSet("nearest");
    // The plan's path is passed so that each error and note can name its line; the band decides
    // where rows are placed.
    const PlanImport plan = importChirpCsv(read.value, planFile.string(), band, options);
    // On failure both left-out rows and errors are printed; only without --keep-going is the count
    // of errors given.
    if (!plan.ok()) {
        for (const std::string& row : plan.leftOut) printNote(row);
        for (const std::string& error : plan.errors) printNote(error);
        if (options.keepGoing) {
            printError("Nothing was written to " + (toStdout ? std::string("standard output") : output.string()) + ".");
        } else {
            printError(std::to_string(plan.errors.size()) + " problems in " + planFile.string() +
                       "; nothing was written.");
        }
        return kExitContent;
    }
    // Per-row lines and notes are printed only once the plan as a whole was accepted.
    for (const std::string& line : plan.rowsAndNotes) printNote(line);
    Configuration configuration = decodeConfiguration(image);
    // Setting the chosen band in the configuration is what makes the encoding store it, also for a
    // file that stored none.
    configuration.bandIndex = bandIndex;
    applyChannelPlan(plan, configuration);
    // The file's cells are saved by saveImageFile, which checks them itself.
    if (const SendCheck check = encodeToSend(configuration, image, false); !check.ok()) {
        printError("\"" + into.string() + "\": " + check.reason + " Nothing was written.");
        return kExitContent;
    }
    FileResult saved;
    if (toStdout) {
        // For standard output the image is turned into lines in kReadImageLines form and joined,
        // as the read command does.
        LineBuffer lines;
        saved = buildLines(image, lines, kReadImageLines);
        if (saved.ok) saved = writeStandardOutput(joinLines(lines));
    } else {
        saved = saveImageFile(output, image);
    }
    if (!saved.ok) {
        printError(saved.error);
        return kExitContent;
    }
    // The encoding stores the band the rows were placed in, also where the file had none.
    const std::size_t count = plan.channels.size();
    // For example 1 channel from plan.csv saved to out.qzt starts "1 channel from plan.csv in
    // out.qzt, placed in ".
    std::string placed = std::to_string(count) + (count == 1 ? " channel from " : " channels from ") +
                         planFile.string() + (toStdout ? " to standard output" : " in " + output.string()) +
                         ", placed in ";
    if (bandChoice.from.empty()) {
        placed += "its band " + std::string(band.displayName);
    } else {
        placed += "band " + std::string(band.displayName) + ", which " +
                  (toStdout ? std::string("the configuration") : output.string()) + " now stores (" +
                  into.string() + " stored no band; this is " + bandChoice.from + ")";
    }
    // When the configuration itself went to standard output, this summary goes to stderr so it
    // does not mix into the file's text.
    std::fprintf(toStdout ? stderr : stdout, "%s\n", placed.c_str());
    // With --keep-going the result is already saved here; rows left out still make the exit code
    // kExitContent.
    if (!plan.leftOut.empty()) {
        printError(std::to_string(plan.leftOut.size()) + (plan.leftOut.size() == 1 ? " row" : " rows") + " of " +
                   planFile.string() + " left out.");
        return kExitContent;
    }
    return kExitDone;
}

}  // namespace qzt::cli
