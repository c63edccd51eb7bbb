// history: every backup in the working folder's backups as an entry, newest
// first, with what changed since the entry before it of the same model and
// band; --keep keeps one from pruning.
#include <QCommandLineParser>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/backup_argument.h"
#include "cli/commands.h"
#include "history/entry_names.h"
#include "history/history_list.h"

namespace qzt::cli {

namespace {

// Works on its own copy. Each char goes to std::tolower as unsigned char, since a negative value
// other than EOF is not a valid argument.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "9160", "QZT-9160", "fm scanner", "FM Scanner UHF" all name the FM Scanner UHF.
bool ofModel(const HistoryEntry& entry, const std::string& model) {
    // Either field containing the lowered text is enough; the caller only asks when a model was
    // given.
    const std::string wanted = lowered(model);
    return lowered(entry.modelNumber).find(wanted) != std::string::npos ||
           lowered(entry.modelAndBand).find(wanted) != std::string::npos;
}

// Starts with the number right-aligned in four columns and the time. A damaged entry ends there
// with its reason. Any other entry gets kind, model and band padded to fixed widths, then the
// channel count, the change summary and the kept mark.
std::string entryLine(const HistoryEntry& entry) {
    char head[96];
    std::snprintf(head, sizeof head, "%4d  %s  ", entry.number, entry.time.c_str());
    std::string line = head;
    if (entry.damaged) return line + "damaged: " + endSentence(entry.damage);
    char middle[160];
    std::snprintf(middle, sizeof middle, "%-32s  %-28s  %2d channel%s  ", entry.kindText.c_str(),
                  entry.modelAndBand.c_str(), entry.channels, entry.channels == 1 ? " " : "s");
    line += middle + entry.summary;
    if (entry.kept.kept) line += entry.kept.note.empty() ? "  [kept]" : "  [kept: " + entry.kept.note + "]";
    return line;
}

// Looks N up among the history entries. A number that finds none is a usage error naming the range
// from 1 to the entry count; otherwise the kept mark on that entry's file is set or cleared.
int keepEntry(const QCommandLineParser& parser, bool keep) {
    const std::string option = keep ? "keep" : "unkeep";
    const std::string given = toStd(parser.value(QString::fromStdString(option)));
    const EntryLookup found = findEntry(historyFolder(), given, true);
    if (!found.entry) {
        return usageError("history", "--" + option + " takes the number of an entry, from 1 (the newest) to " +
                                         std::to_string(found.entries) + "; '" + given + "' is none.");
    }
    const int number = found.number;
    const std::filesystem::path& file = found.entry->path;
    const std::string note = toStd(parser.value("note"));
    // Unkeeping an entry with no mark changes no file and still succeeds, with a note saying so.
    if (!keep && !keptMarkOf(file).kept) {
        std::printf("backup:%d (%s) was not kept, so nothing changed: pruning may take it once it is a year old.\n",
                    number, file.filename().string().c_str());
        return kExitDone;
    }
    const FileResult marked = keep ? markBackupKept(file, note) : unmarkBackupKept(file);
    if (!marked.ok) {
        printError(marked.error);
        return kExitContent;
    }
    // The note shown is read back from the file's mark after marking.
    std::printf("backup:%d (%s) %s\n", number, file.filename().string().c_str(),
                keep ? ("is kept" + (note.empty() ? std::string() : ": " + keptMarkOf(file).note)).c_str()
                     : "is no longer kept");
    return kExitDone;
}

}  // namespace

// Checks the option combinations and dispatches --keep and --unkeep. Otherwise it lists
// readHistory's entries in the order they come, filtered by model and damage, up to the -n limit.
int runHistory(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "history",
                    "Lists the backups in the working folder's backups folder as the radio's history, newest "
                    "first, one line each: its number (backup:N names it to diff, info, write, verify, export and "
                    "import --into; backup:yyyymmdd-hhmmss, its time, names it for good), time, what it is, model "
                    "and band, channels, and what changed since the entry "
                    "before it of the same model and band. Nothing in a configuration tells one radio from "
                    "another of the same model, so that is the entry before it. A file named like a backup that "
                    "cannot be read, or is not whole (cut short, as info finds it), is damaged: left out and "
                    "counted on standard error; --all lists it with the reason.");
    parser.addOption({{"n", "number"}, "List only the N newest entries (of those --model leaves).", "N"});
    parser.addOption({"model", "List only the entries of a model: QZT-9160, 9140, \"FM Scanner\", \"Mini "
                               "Scanner VHF\", ...", "MODEL"});
    parser.addOption({"all", "List damaged entries too, each with what is wrong with it."});
    parser.addOption({"keep", "Keep entry N from pruning (kept entries stay however old), with --note.", "N"});
    parser.addOption({"note", "The short note of a kept entry, shown in the list.", "TEXT"});
    parser.addOption({"unkeep", "Let pruning take entry N again.", "N"});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    if (!parser.positionalArguments().mid(1).isEmpty())
        return usageError("history", "Unexpected argument '" + toStd(parser.positionalArguments().value(1)) + "'.");
    // These checks come before any dispatch, so a conflicting or stray option never marks an
    // entry.
    if (parser.isSet("keep") && parser.isSet("unkeep"))
        return usageError("history", "Give --keep or --unkeep, not both.");
    if (parser.isSet("note") && !parser.isSet("keep"))
        return usageError("history", "--note goes with --keep N: the entry it belongs to.");
    if (parser.isSet("keep")) return keepEntry(parser, true);
    if (parser.isSet("unkeep")) return keepEntry(parser, false);

    // -1 means no limit; -n accepts only whole numbers of 1 or more.
    int limit = -1;
    if (parser.isSet("number")) {
        bool isNumber = false;
        limit = parser.value("number").toInt(&isNumber);
        if (!isNumber || limit < 1) return usageError("history", "-n takes a number of entries from 1 on.");
    }
    const std::string model = toStd(parser.value("model"));
    const bool all = parser.isSet("all");

    // A backups folder that has a problem is an error, not an empty history.
    if (const std::string problem = backupFolderProblem(historyFolder()); !problem.empty()) {
        printError(problem);
        return kExitContent;
    }
    const std::vector<HistoryEntry> entries = readHistory(historyFolder());
    if (entries.empty()) {
        printNote("No backups yet in " + historyFolder().string() +
                  ": every read, write and backup of the radio makes one.");
        return kExitDone;
    }
    std::string out;
    int shown = 0;
    int damagedLeftOut = 0;
    // The limit counts shown lines only, after the model filter and the held-back damaged entries.
    // So "-n 3 --model 9140" gives that model's three newest listable entries.
    for (const HistoryEntry& entry : entries) {
        if (limit >= 0 && shown >= limit) break;
        if (!model.empty() && !ofModel(entry, model)) continue;
        if (entry.damaged && !all) {
            ++damagedLeftOut;
            continue;
        }
        out += printable(entryLine(entry)) + "\n";
        ++shown;
    }
    // All lines go out in one write and are flushed before the notes that follow on standard
    // error.
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    // This note appears only when nothing matched at all. Damaged entries counted as left out have
    // already passed the model filter, so they are of that model.
    if (!model.empty() && shown == 0 && damagedLeftOut == 0) printNote("No entry of model '" + model + "'.");
    if (damagedLeftOut > 0) {
        printNote(std::to_string(damagedLeftOut) +
                  (damagedLeftOut == 1 ? " damaged entry is" : " damaged entries are") +
                  " not listed; --all lists them with what is wrong.");
    }
    return kExitDone;
}

}  // namespace qzt::cli
