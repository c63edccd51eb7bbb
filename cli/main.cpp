// varnell-cli: the radio commands of Varnell for scripts and for several
// radios at once, over the same core and serial adapter as the window.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/stop_signals.h"

namespace qzt::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"read", "save the radio's configuration as a .qzt file", runRead, true},
        {"write", "write a .qzt file to the radio, with backup and read-back", runWrite, true},
        {"verify", "compare the radio with a .qzt file", runVerify, true},
        {"backup", "save the radio's configuration in the backups folder", runBackup, true},
        {"history", "list the backups, newest first, with what changed each time", runHistory},
        {"diff", "compare two configurations (files or radios) by field", runDiff},
        {"info", "show a configuration: model, band, settings, channels, presets", runInfo},
        {"export", "write the channel plan as CHIRP CSV or a printable page", runExport},
        {"import", "read a CHIRP CSV channel plan into a .qzt file", runImport},
        {"flash", "re-flash the scanner firmware from a flash file", runFlash, true},
        {"band", "program the scanner's RF band (factory function)", runBand, true},
        {"ports", "list the serial ports and the devices they stand for", runPorts},
    };
    return all;
}

namespace {

void printOverview() {
    std::printf("usage: varnell-cli COMMAND [options]\n\n"
                "Reads, writes, verifies and compares the configuration of QZT-9140 and QZT-9160\n"
                "scanner radios, and keeps channel plans, from the command line.\n\nCommands:\n");
    for (const Command& command : commands()) std::printf("  %-8s %s\n", command.name, command.summary);
    std::printf("\n'varnell-cli help COMMAND' or 'varnell-cli COMMAND --help' describes a command.\n"
                "Exit status: 0 done (or the same), 1 content problem or differences, 2 wrong usage,\n"
                "3 port or radio failure (or stopped by Ctrl+C), 4 written but verify found differences.\n");
}

const Command* findCommand(const QString& name) {
    for (const Command& command : commands())
        if (name == command.name) return &command;
    return nullptr;
}

int unknownCommand(const QString& name) {
    printError("Unknown command '" + toStd(name) + "'. Run 'varnell-cli --help' for the commands.");
    return kExitUsage;
}

// The options of any command that take a value, so that "-p 1" before the
// command is read as one option.
bool takesValue(const QString& argument) {
    if (argument.contains('=')) return false;
    QString name = argument;
    while (name.startsWith('-')) name.remove(0, 1);
    static const QStringList valued = {"p", "port", "trace", "o", "output", "dir", "into", "n", "number",
                                       "model", "keep", "note", "unkeep"};
    return valued.contains(name);
}

// Options given before the command go after it, where its parser reads them:
// "-q verify FILE" is "verify -q FILE". Index 1 is then the command (or
// empty when there is none).
QStringList commandFirst(const QStringList& arguments) {
    QStringList leading;
    int i = 1;
    while (i < arguments.size() && arguments[i].startsWith('-') && arguments[i] != "-") {
        if (arguments[i] == "--") {
            ++i;
            break;
        }
        leading << arguments[i];
        if (takesValue(arguments[i]) && i + 1 < arguments.size()) leading << arguments[++i];
        ++i;
    }
    if (leading.isEmpty()) return arguments;
    QStringList ordered = {arguments[0], arguments.value(i)};
    ordered += leading;
    ordered += arguments.mid(i + 1);
    return ordered;
}

}  // namespace

}  // namespace qzt::cli

int main(int argc, char* argv[]) {
    using namespace qzt::cli;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    arguments[0] = "varnell-cli";  // the usage line names the program, not its path
    if (arguments.contains("--version") && !findCommand(commandFirst(arguments).value(1))) {
        std::printf("varnell-cli %s\n", VARNELL_VERSION);
        return kExitDone;
    }
    if (arguments.size() > 1 && (arguments[1] == "--help" || arguments[1] == "-h")) {
        printOverview();
        return kExitDone;
    }
    arguments = commandFirst(arguments);
    const QString first = arguments.value(1);
    if (first.isEmpty()) {
        printOverview();
        return arguments.contains("--help") || arguments.contains("-h") ? kExitDone : kExitUsage;
    }
    if (first == "help") {
        if (arguments.size() < 3) {
            printOverview();
            return kExitDone;
        }
        const Command* command = findCommand(arguments[2]);
        if (!command) return unknownCommand(arguments[2]);
        return command->run({arguments[0], arguments[2], "--help"});
    }
    const Command* command = findCommand(first);
    if (!command) return unknownCommand(first);
    // Only the serial port needs the application object; the file commands
    // start quicker without it.
    std::unique_ptr<QCoreApplication> app;
    const bool radioSide = std::any_of(arguments.begin(), arguments.end(),
                                       [](const QString& argument) { return argument.startsWith("radio:"); });
    const bool reachesRadio = command->usesRadio || radioSide;
    if (reachesRadio) app = std::make_unique<QCoreApplication>(argc, argv);
    // Ctrl+C stops a radio at the next safe point instead of mid-packet; a
    // command over files ends at once.
    installStopSignals(reachesRadio);
    return command->run(arguments);
}
