/*
 * Collects the files one command reads and writes, and checks them before any port is opened.
 * input and output record named files, and radios adds each radio's device as an input and its
 * --trace file as a streamed output. check then makes three passes in order: no output may look
 * like a backup:N history entry, no output may be an input or an earlier output, and each output
 * must be writable. traceFor is also used by runOnRadios, so the path checked here is the one a
 * session opens.
 */
#include "cli/command_files.h"

#include <cerrno>
#include <cstring>

#include "cli/backup_argument.h"
#include "cli/command_line.h"
#include "cli/trace_file.h"
#include "files/file_reading.h"
#include "files/file_writing.h"
#include "link/port_naming.h"

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qzt::cli {

namespace fs = std::filesystem;

namespace {

std::string withFullStop(std::string text) {
    // Adds a period only when one is missing, so a message always ends in exactly one before the
    // advice; empty text becomes ".".
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

// A trace may be a new file, an earlier trace, a device or a pipe with a reader.
FileResult checkStreamable(const fs::path& file) {
    // Opening for writing succeeds for an existing file, a device or a FIFO with a reader; the
    // descriptor is closed at once and nothing is written. O_NONBLOCK makes a FIFO without a
    // reader fail with ENXIO instead of blocking, and O_NOCTTY keeps a terminal from becoming the
    // controlling terminal.
    if (const std::string problem = traceReplaceProblem(file); !problem.empty()) return FileResult::failure(problem);
#if __has_include(<unistd.h>)
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // ENOENT means the trace does not exist yet; checkReplaceable then judges whether it can be
    // created.
    if (errno != ENOENT) {
        const std::string reason = errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno);
        return FileResult::failure("The trace " + quotedPath(file) + " cannot be written: " + reason);
    }
#endif
    return checkReplaceable(file);
}

}  // namespace

void CommandFiles::input(const fs::path& file, const std::string& role) { inputs_.push_back({file, role}); }

void CommandFiles::output(const fs::path& file, const std::string& role) { outputs_.push_back({file, role}); }

void CommandFiles::radios(const QCommandLineParser& parser, const std::vector<RadioTarget>& targets) {
    const bool several = targets.size() > 1;
    for (const RadioTarget& target : targets) {
        // A numbered port is resolved to its device relative to the current folder, so it can be
        // compared with names given as paths.
        const fs::path device = target.portNumber
                                    ? fs::path(resolvePortDevice(target.portNumber, fs::current_path()).device)
                                    : fs::path(target.devicePath);
        inputs_.push_back({device, "serial port " + target.name});
        const fs::path trace = traceFor(parser, target, several);
        // Only traces are marked streamed, which selects checkStreamable in the third pass of
        // check.
        if (!trace.empty()) outputs_.push_back({trace, "trace", true});
    }
}

int CommandFiles::check() const {
    for (const Entry& output : outputs_) {
        if (!looksLikeBackupArgument(output.file.string())) continue;
        // A written "backup:1" would look like an entry of the history to the next command.
        printError(output.file.string() + " names an entry of the history, which is never replaced: name a file "
                   "for the " + output.role + " (./" + output.file.string() + " for a file of that name).");
        return kExitUsage;
    }
    // Each output is compared with every input and with the outputs before it, so a pair of
    // outputs is reported once, naming the later one.
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        const Entry& output = outputs_[i];
        auto clash = [&](const Entry& other, const std::string& what) {
            printError("The " + output.role + " " + quotedPath(output.file) + " is the same file as the " +
                       other.role + " " + quotedPath(other.file) + what + ": name another file for the " +
                       output.role + ".");
            return kExitUsage;
        };
        for (const Entry& input : inputs_)
            if (sameFile(output.file, input.file)) return clash(input, ", which it would replace");
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(output.file, outputs_[j].file)) return clash(outputs_[j], "");
    }
    for (const Entry& output : outputs_) {
        const FileResult writable = output.streamed ? checkStreamable(output.file) : checkReplaceable(output.file);
        if (!writable.ok) {
            printError(withFullStop(writable.error) + " Name another file for the " + output.role + ".");
            return kExitUsage;
        }
    }
    // -1 means no problem, the same "go on" convention as parseCommand.
    return -1;
}

fs::path traceFor(const QCommandLineParser& parser, const RadioTarget& target, bool several) {
    if (!parser.isSet("trace")) return {};
    fs::path path = toStd(parser.value("trace"));
    if (several) {
        std::string suffix = target.portNumber ? target.name : fs::path(target.devicePath).filename().string();
        // The suffix is appended to the whole name: --trace t.log with port COM3 among several
        // gives t.log-COM3, and with /dev/ttyUSB0 gives t.log-ttyUSB0.
        path += "-" + suffix;
    }
    return path;
}

}  // namespace qzt::cli
