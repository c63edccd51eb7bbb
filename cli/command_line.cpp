/*
 * Holds the steps every command shares: parser setup and help text, parsing with -1 meaning "go
 * on", turning -p names or VARNELL_PORT into distinct radio targets, and running one job per
 * radio. runOnRadios runs each job in its own RadioSession, on a QThread when several radios are
 * named. It gathers the RadioResults in a vector indexed like the targets and prints only after
 * every job has ended. The exit code is the highest code any radio returned.
 */
#include "cli/command_line.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <QThread>
#include <memory>
#include <optional>

#include "link/port_lock.h"
#include "link/port_naming.h"

#include "cli/command_files.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace qzt::cli {

// Converts through the local 8-bit encoding, the one the console and file paths use.
std::string toStd(const QString& text) { return text.toLocal8Bit().toStdString(); }

void describeCommand(QCommandLineParser& parser, const QString& name, const QString& description) {
    parser.setApplicationDescription(description);
    // A single-dash word such as -quiet is read as --quiet, rather than as the letters -q -u
    // -i....
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption: it also offers --help-all for Qt's own options, none of which apply.
    parser.addOption({{"h", "help"}, "Shows this help."});
    // Every command takes it, so a script can give it to any of them.
    parser.addOption({{"q", "quiet"}, "No progress display."});
    // The command's name is registered as the first positional argument so the usage line shows
    // it; callers drop it with mid(1).
    parser.addPositionalArgument(name, "The command.", name);
}

QString commandHelp(const QCommandLineParser& parser, const QString& name) {
    // Qt's usage line names the program as it found it ("<executable_name>"
    // without an application object) and puts the options before the command.
    QStringList lines = parser.helpText().split('\n');
    if (lines.isEmpty()) return {};
    const QString options = " [options] ";
    // Qt's line "Usage: <executable_name> [options] write FILE" leaves rest as "write FILE", which
    // becomes "FILE", giving "Usage: varnell-cli write [options] FILE".
    const qsizetype at = lines[0].indexOf(options);
    QString rest = at < 0 ? QString() : lines[0].mid(at + options.size());
    // The trailing space in the test keeps an argument that merely begins with the command's name
    // from being cut.
    if (rest == name || rest.startsWith(name + " ")) rest = rest.mid(name.size()).trimmed();
    lines[0] = "Usage: varnell-cli " + name + " [options]" + (rest.isEmpty() ? "" : " " + rest);
    // The command's own line among the arguments says nothing.
    lines.removeIf([&](const QString& line) {
        return line.startsWith("  " + name + " ") && line.trimmed().endsWith("The command.");
    });
    // With no other argument, no heading for them.
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
    // Blank lines are trimmed before and after, so an "Arguments:" heading left with no entries is
    // removed.
    if (!lines.isEmpty() && lines.back() == "Arguments:") lines.removeLast();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
    return lines.join('\n') + '\n';
}

void addRadioOptions(QCommandLineParser& parser) {
    parser.addOption({{"p", "port"},
                      "The radio's serial port: a number (1), COMn, or a device path. Repeat for several radios "
                      "at once. Default: $VARNELL_PORT.",
                      "PORT"});
    parser.addOption({"trace", "Record every byte both ways, with a millisecond timestamp, in FILE "
                               "(FILE-COMn for each of several radios).",
                      "FILE"});
}

int parseCommand(QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        // value(1) gives an empty string when no command was given, instead of indexing past the
        // end.
        const QString command = arguments.value(1);
        return usageError(command, toStd(parser.errorText()));
    }
    if (parser.isSet("help")) {
        // Help goes to standard output and exits 0.
        std::fputs(toStd(commandHelp(parser, arguments.value(1))).c_str(), stdout);
        return kExitDone;
    }
    return -1;
}

int usageError(const QString& command, const std::string& text) {
    printError(text);
    printNote("Run 'varnell-cli help " + toStd(command) + "' for the command's options.");
    return kExitUsage;
}

namespace {

std::string deviceOf(const RadioTarget& target) {
    // portNumber 0 marks a target given as a device path.
    if (target.portNumber == 0) return target.devicePath;
    return resolvePortDevice(target.portNumber, std::filesystem::current_path()).device;
}

// The same device through any name or link; a name that reaches nothing
// (it is refused later) is compared as a path.
bool sameDevice(const std::string& a, const std::string& b) {
    const std::optional<std::string> keyA = deviceKeyOf(a);
    const std::optional<std::string> keyB = deviceKeyOf(b);
    // When either name resolves to a device key, both must resolve to the same key; only when
    // neither does are the absolute, normalized paths compared, with errors ignored.
    if (keyA || keyB) return keyA == keyB;
    std::error_code ignored;
    return std::filesystem::absolute(a, ignored).lexically_normal() ==
           std::filesystem::absolute(b, ignored).lexically_normal();
}

}  // namespace

bool radioTargets(const QCommandLineParser& parser, const QString& command, std::vector<RadioTarget>& targets,
                  int& exitCode) {
    QStringList names = parser.values("port");
    if (names.isEmpty()) {
        // The environment is read only when no -p is given at all, so -p always overrides it.
        const QString fromEnvironment = QProcessEnvironment::systemEnvironment().value("VARNELL_PORT");
        if (!fromEnvironment.isEmpty()) names << fromEnvironment;
    }
    if (names.isEmpty()) {
        exitCode = usageError(command, "No radio given: name its serial port with -p (or set VARNELL_PORT).");
        return false;
    }
    for (const QString& name : names) {
        const std::optional<RadioTarget> target = parseRadioTarget(toStd(name));
        if (!target) {
            exitCode = usageError(command, "'" + toStd(name) +
                                               "' is not a serial port: give a number from 1 to 99, COMn or a "
                                               "device path.");
            return false;
        }
        // An exact repeat (same number and path) is reported as given twice before the subtler
        // same-device check.
        const bool twice = std::any_of(targets.begin(), targets.end(), [&](const RadioTarget& t) {
            return t.portNumber == target->portNumber && t.devicePath == target->devicePath;
        });
        if (twice) {
            exitCode = usageError(command, "Port " + target->name + " is given twice.");
            return false;
        }
        // Two names of one device would have two sessions write into one radio.
        const std::string device = deviceOf(*target);
        const auto same = std::find_if(targets.begin(), targets.end(),
                                       [&](const RadioTarget& t) { return sameDevice(deviceOf(t), device); });
        if (same != targets.end()) {
            std::error_code ignored;
            // The message shows the canonical path when it resolves, or else the device name as
            // resolved.
            const std::filesystem::path canonical = std::filesystem::canonical(device, ignored);
            exitCode = usageError(command, "Ports " + same->name + " and " + target->name + " are the same device (" +
                                               (canonical.empty() ? device : canonical.string()) +
                                               "): name each radio once.");
            return false;
        }
        targets.push_back(*target);
    }
    return true;
}

namespace {

bool stderrIsTerminal() {
#if __has_include(<unistd.h>)
    return isatty(STDERR_FILENO) != 0;
#else
    return false;
#endif
}

}  // namespace

int runOnRadios(const QCommandLineParser& parser, const std::vector<RadioTarget>& targets, const RadioJob& job,
                const RadioReport& report) {
    const bool several = targets.size() > 1;
    // The results are sized up front, so each thread writes only its own slot and no lock is
    // needed while jobs run.
    std::vector<RadioResult> results(targets.size());
    auto runOne = [&](std::size_t i) {
        SessionOptions options;
        options.progress.quiet = parser.isSet("quiet");
        // Bars of several radios would overwrite each other on one line.
        options.progress.bar = !several && stderrIsTerminal();
        options.prefix = several ? targets[i].name + ": " : std::string();
        options.trace = traceFor(parser, targets[i], several);
        try {
            RadioSession session(targets[i], options);
            results[i] = job(session);
            results[i].where = session.where();
            if (const std::string problem = session.traceProblem(); !problem.empty())
                results[i].summary += "; " + problem;
        } catch (const TraceError& error) {
            results[i] = RadioResult::failed(kExitUsage, error.what());
        } catch (const std::exception& error) {
            results[i] = RadioResult::failed(kExitRadio, error.what());
        }
    };
    if (several) {
        // QThread rather than std::thread: the serial port's notifiers need one.
        std::vector<std::unique_ptr<QThread>> threads;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Each thread runs runOne with its own index.
            threads.emplace_back(QThread::create(runOne, i));
            threads.back()->start();
        }
        // Every thread is waited for before anything is reported, so results are complete when
        // read.
        for (auto& thread : threads) thread->wait();
    } else {
        runOne(0);
    }
    int exitCode = kExitDone;
    // The report is printed under outputLock, the lock that guards other output.
    std::lock_guard<std::mutex> guard(outputLock());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const RadioResult& result = results[i];
        // The highest code wins: one radio at 0 and one at 4 give 4.
        exitCode = std::max(exitCode, result.exitCode);
        // Success lines go to standard output unless it carries the command's data; failures
        // always go to standard error.
        std::FILE* out = result.exitCode == kExitDone && !report.dataOnStdout ? stdout : stderr;
        // What went wrong is a sentence; what was done is a phrase ("read into x.qzt").
        const std::string summary = result.exitCode == kExitDone ? result.summary : endSentence(result.summary);
        const std::string where = result.where.empty() ? describeTarget(targets[i], {}) : result.where;
        std::fprintf(out, "%s\n", printable(where + ": " + summary).c_str());
    }
    // Standard error is flushed before the summary, so on a shared terminal the per-radio lines
    // come first.
    std::fflush(stderr);
    if (several) {
        std::FILE* out = report.dataOnStdout ? stderr : stdout;
        std::fprintf(out, "%s\n", printable(radiosSummary(targets, results, report.done)).c_str());
    }
    std::fflush(stdout);
    return exitCode;
}

std::string radiosSummary(const std::vector<RadioTarget>& targets, const std::vector<RadioResult>& results,
                          const std::string& done) {
    std::size_t succeeded = 0;
    std::string failed;
    for (std::size_t i = 0; i < targets.size() && i < results.size(); ++i) {
        if (results[i].exitCode == kExitDone) {
            ++succeeded;
        } else {
            failed += (failed.empty() ? "" : ", ") + targets[i].name;
        }
    }
    // 3 targets with 2 successes give "3 radios: 2 written and verified, 1 failed: COM2."; with
    // none succeeded the line reads "3 radios: 3 failed: A, B, C.".
    const std::size_t failures = targets.size() - succeeded;
    std::string line = std::to_string(targets.size()) + " radios: ";
    if (succeeded > 0) line += std::to_string(succeeded) + " " + done;
    if (failures > 0) line += (succeeded > 0 ? ", " : "") + std::to_string(failures) + " failed: " + failed;
    return line + ".";
}

}  // namespace qzt::cli
