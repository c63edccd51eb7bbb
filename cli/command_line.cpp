#include "cli/command_line.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <QThread>
#include <memory>

#include "cli/command_files.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace qzt::cli {

std::string toStd(const QString& text) { return text.toLocal8Bit().toStdString(); }

void describeCommand(QCommandLineParser& parser, const QString& name, const QString& description) {
    parser.setApplicationDescription(description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addPositionalArgument(name, "The command.", name);
}

void addRadioOptions(QCommandLineParser& parser) {
    parser.addOption({{"p", "port"},
                      "The radio's serial port: a number (1), COMn, or a device path. Repeat for several radios "
                      "at once. Default: $VARNELL_PORT.",
                      "PORT"});
    parser.addOption({"trace", "Record every byte both ways, with a millisecond timestamp, in FILE "
                               "(FILE-COMn for each of several radios).",
                      "FILE"});
    parser.addOption({{"q", "quiet"}, "No progress display."});
}

int parseCommand(QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        const QString command = arguments.value(1);
        return usageError(command, toStd(parser.errorText()));
    }
    if (parser.isSet("help")) {
        std::fputs(toStd(parser.helpText()).c_str(), stdout);
        return kExitDone;
    }
    return -1;
}

int usageError(const QString& command, const std::string& text) {
    printError(text);
    printNote("Run 'varnell-cli help " + toStd(command) + "' for the command's options.");
    return kExitUsage;
}

bool radioTargets(const QCommandLineParser& parser, const QString& command, std::vector<RadioTarget>& targets,
                  int& exitCode) {
    QStringList names = parser.values("port");
    if (names.isEmpty()) {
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
        const bool twice = std::any_of(targets.begin(), targets.end(), [&](const RadioTarget& t) {
            return t.portNumber == target->portNumber && t.devicePath == target->devicePath;
        });
        if (twice) {
            exitCode = usageError(command, "Port " + target->name + " is given twice.");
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

int runOnRadios(const QCommandLineParser& parser, const std::vector<RadioTarget>& targets, const RadioJob& job) {
    const bool several = targets.size() > 1;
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
            threads.emplace_back(QThread::create(runOne, i));
            threads.back()->start();
        }
        for (auto& thread : threads) thread->wait();
    } else {
        runOne(0);
    }
    int exitCode = kExitDone;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const RadioResult& result = results[i];
        exitCode = std::max(exitCode, result.exitCode);
        std::lock_guard<std::mutex> guard(outputLock());
        std::FILE* out = result.exitCode == kExitDone ? stdout : stderr;
        std::fprintf(out, "%s: %s\n", describeTarget(targets[i]).c_str(), result.summary.c_str());
    }
    std::fflush(stdout);
    return exitCode;
}

}  // namespace qzt::cli
