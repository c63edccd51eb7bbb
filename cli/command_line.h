#pragma once
// What every command shares: -q and --help, the radio options (-p, --trace), running a
// job on each named radio at once, and the usage errors.
#include <QCommandLineParser>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "cli/radio_session.h"

namespace qzt::cli {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);  // arguments[0] is "varnell-cli", [1] the command
    bool usesRadio = false;  // may open a serial port
};

const std::vector<Command>& commands();

// Sets up the parser for a command: its description, the options every
// command takes (--help, -q), and the positional arguments' syntax for the
// usage line. Options may stand anywhere among the arguments.
void describeCommand(QCommandLineParser& parser, const QString& name, const QString& description);

// The command's help, its usage line "Usage: varnell-cli read [options] ...".
QString commandHelp(const QCommandLineParser& parser, const QString& name);

// Adds -p/--port and --trace.
void addRadioOptions(QCommandLineParser& parser);

// Parses; on --help prints the command's help and returns 0, on an error
// prints it and returns kExitUsage; otherwise returns -1 and the caller goes on.
int parseCommand(QCommandLineParser& parser, const QStringList& arguments);

// Prints a usage error for the command and returns kExitUsage.
int usageError(const QString& command, const std::string& text);

// The radios of -p (or VARNELL_PORT); a usage error when none or one is wrong.
bool radioTargets(const QCommandLineParser& parser, const QString& command, std::vector<RadioTarget>& targets,
                  int& exitCode);

using RadioJob = std::function<RadioResult(RadioSession& session)>;

// How the end of a run is told.
struct RadioReport {
    std::string done = "done";     // what a radio whose job succeeded is: "written and verified"
    bool dataOnStdout = false;     // standard output carries the command's data: every line to stderr
};

// Runs the job on every radio, each on its own thread and port, then prints
// one line per radio and, for several, one line that sums them up. Returns
// the highest exit code.
int runOnRadios(const QCommandLineParser& parser, const std::vector<RadioTarget>& targets, const RadioJob& job,
                const RadioReport& report = {});

// The line that sums up several radios: "3 radios: 2 written and verified, 1 failed: COM2."
std::string radiosSummary(const std::vector<RadioTarget>& targets, const std::vector<RadioResult>& results,
                          const std::string& done);

std::string toStd(const QString& text);

}  // namespace qzt::cli
