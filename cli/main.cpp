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

}  // namespace

}  // namespace qzt::cli

int main(int argc, char* argv[]) {
    using namespace qzt::cli;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    arguments[0] = "varnell-cli";  // the usage line names the program, not its path
    const QString first = arguments.value(1);
    if (first.isEmpty() || first == "--help" || first == "-h") {
        printOverview();
        return first.isEmpty() ? kExitUsage : kExitDone;
    }
    if (first == "help") {
        if (arguments.size() < 3) {
            printOverview();
            return kExitDone;
        }
        const Command* command = findCommand(arguments[2]);
        if (!command) return usageError("", "Unknown command '" + toStd(arguments[2]) + "'.");
        return command->run({arguments[0], arguments[2], "--help"});
    }
    const Command* command = findCommand(first);
    if (!command) {
        printError("Unknown command '" + toStd(first) + "'. Run 'varnell-cli --help' for the commands.");
        return kExitUsage;
    }
    // Only the serial port needs the application object; the file commands
    // start quicker without it.
    std::unique_ptr<QCoreApplication> app;
    const bool radioSide = std::any_of(arguments.begin(), arguments.end(),
                                       [](const QString& argument) { return argument.startsWith("radio:"); });
    if (command->usesRadio || radioSide) app = std::make_unique<QCoreApplication>(argc, argv);
    // Ctrl+C stops at the next safe point instead of mid-packet.
    installStopSignals();
    return command->run(arguments);
}
