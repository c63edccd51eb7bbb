/*
 * Opens the --trace file only after checking that any regular file already there starts with a
 * trace line, then writes it one line at a time. The constructor calls traceReplaceProblem first,
 * so a refusal or a failed open throws TraceError before anything is created or emptied. After the
 * first failed write, problem_ is set and later writes do nothing.
 */
#include "cli/trace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "files/file_reading.h"
#include "link/tracing_port.h"

namespace qzt::cli {

std::string traceReplaceProblem(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A new name, a link loop or a folder is the writability check's to tell.
    if (ec || !std::filesystem::is_regular_file(status)) return "";
    // The first line of a trace is short; a longer one is no trace either.
    static constexpr FileKind kTraceStart{"trace", 256};
    const Result<FileBytes> start = readBoundedFile(path, kTraceStart);
    if (!start.ok) return "The trace " + quotedPath(path) + " exists and cannot be read to tell whether it is an "
                          "earlier trace: " + start.error;
    // An empty file may be replaced.
    if (start.value.bytes.empty()) return "";
    std::string_view first(start.value.bytes);
    const std::size_t end = first.find('\n');
    // With no newline inside bytes that went over the limit, the first line is too long for a
    // trace, so an empty line is checked in its place.
    if (end == std::string_view::npos && start.value.overLimit) first = {};
    first = first.substr(0, end);
    if (isTraceLine(first)) return "";
    return "The trace " + quotedPath(path) + " is an existing file that is not an earlier trace, and a trace "
           "replaces only an earlier trace";
}

TraceFile::TraceFile(const std::filesystem::path& path) : path_(path) {
    if (const std::string problem = traceReplaceProblem(path); !problem.empty())
        throw TraceError(problem + ". Nothing was sent to the scanner.");
#ifdef _WIN32
    fd_ = ::_open(path.string().c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
#else
    // Not blocking on the open: a pipe without a reader would hold the run forever.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    // Once the file is open, blocking writes are restored, so a slow reader is waited for rather
    // than failing a write on a full pipe.
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
#endif
    if (fd_ < 0) {
        // ENXIO is what a non-blocking open for writing gives on a pipe that has no reader.
        const std::string reason = errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno);
        throw TraceError("The trace " + quotedPath(path) + " cannot be written: " + reason +
                         ". Nothing was sent to the scanner.");
    }
}

TraceFile::~TraceFile() {
#ifdef _WIN32
    if (fd_ >= 0) ::_close(fd_);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
}

void TraceFile::write(const std::string& line) {
    if (!problem_.empty()) return;
    const std::string text = line + '\n';
    std::size_t done = 0;
    while (done < text.size()) {
#ifdef _WIN32
        const int n = ::_write(fd_, text.data() + done, static_cast<unsigned>(text.size() - done));
#else
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // An interrupted write is retried, and a short write continues from done.
        if (n < 0 && errno == EINTR) continue;
#endif
        // A write of zero bytes sets no errno of its own, so it is reported as EIO.
        if (n <= 0) {
            problem_ = "the trace " + quotedPath(path_) + " is incomplete, it stopped after " +
                       std::to_string(linesWritten_) + " lines: " + std::strerror(n < 0 ? errno : EIO);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    ++linesWritten_;
}

}  // namespace qzt::cli
