#include "cli/trace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "files/file_reading.h"

namespace qzt::cli {

TraceFile::TraceFile(const std::filesystem::path& path) : path_(path) {
#ifdef _WIN32
    fd_ = ::_open(path.string().c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
#else
    // Not blocking on the open: a pipe without a reader would hold the run forever.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
#endif
    if (fd_ < 0) {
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
        if (n < 0 && errno == EINTR) continue;
#endif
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
