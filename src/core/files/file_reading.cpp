/*
 * Reads a whole file, up to a FileKind's byte limit, and refuses anything that is not a regular
 * file with a message naming what it is. On Windows it checks the status and then reads through an
 * ifstream. Elsewhere it stats the name before opening, opens without blocking, checks the open
 * descriptor again and reads in growing chunks. Both versions ask for one byte past maxBytes to
 * set overLimit and return at most maxBytes bytes. quotedPath and tooLargeMessage build the
 * messages callers show.
 */
#include "files/file_reading.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qzt {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::generic_category().message(error); }

Result<FileBytes> refused(std::string why) { return Result<FileBytes>::failure(std::move(why)); }

// what names the kind of object found, for example "a folder".
std::string notRegular(const fs::path& path, const FileKind& kind, const std::string& what) {
    return quotedPath(path) + " is " + what + ", not a regular file; a " + kind.description +
           " is read only from a regular file.";
}

}  // namespace

std::string quotedPath(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string tooLargeMessage(const fs::path& path, const FileKind& kind) {
    return quotedPath(path) + " holds more than " + std::to_string(kind.maxBytes) + " bytes, more than a " +
           kind.description + " can hold.";
}

#ifdef _WIN32

Result<FileBytes> readBoundedFile(const fs::path& path, const FileKind& kind) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return refused("Cannot open " + quotedPath(path) + ": " + ec.message());
    if (!fs::is_regular_file(status)) return refused(notRegular(path, kind, "something else"));
    std::ifstream in(path, std::ios::binary);
    if (!in) return refused("Cannot open " + quotedPath(path) + ": " + reason(errno));
    FileBytes read;
    // Asks for one byte past the limit, so a gcount above maxBytes marks a file that exceeds it.
    read.bytes.resize(kind.maxBytes + 1);
    in.read(read.bytes.data(), static_cast<std::streamsize>(read.bytes.size()));
    // Only bad() refuses: a file shorter than the buffer sets eof and fail, which is the normal
    // end.
    if (in.bad()) return refused("Cannot read " + quotedPath(path) + ": " + reason(errno));
    const auto filled = static_cast<std::size_t>(in.gcount());
    read.overLimit = filled > kind.maxBytes;
    read.bytes.resize(std::min(filled, kind.maxBytes));
    return Result<FileBytes>::success(std::move(read));
}

#else

namespace {

std::string typeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Closes the descriptor on every return path once open succeeded.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Result<FileBytes> readBoundedFile(const fs::path& path, const FileKind& kind) {
    // Looked at before opening, so no device is ever opened: opening some,
    // a serial port among them, does something.
    struct stat info {};
    // stat follows links, so a link to a regular file is read, and a link to a device is refused
    // before it is opened.
    if (::stat(path.c_str(), &info) != 0) return refused("Cannot open " + quotedPath(path) + ": " + reason(errno));
    if (!S_ISREG(info.st_mode)) return refused(notRegular(path, kind, typeName(info.st_mode)));

    // Without waiting: should a FIFO have taken the name meanwhile, open()
    // would otherwise block until some other program opened it for writing.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return refused("Cannot open " + quotedPath(path) + ": " + reason(errno));
    // fstat checks what was actually opened, since another object may have taken the name between
    // stat and open.
    if (::fstat(file.fd, &info) != 0) return refused("Cannot read " + quotedPath(path) + ": " + reason(errno));
    if (!S_ISREG(info.st_mode)) return refused(notRegular(path, kind, typeName(info.st_mode)));
    const int flags = ::fcntl(file.fd, F_GETFL);
    // Blocking reads are restored; if F_GETFL fails, the flag stays set.
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);

    // One byte past the limit tells a file that exceeds it. The size the
    // file states is only a first guess: files under /proc state 0.
    const std::size_t wanted = kind.maxBytes + 1;
    const std::size_t stated = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    FileBytes read;
    // With a correct size the buffer holds the whole file plus one byte. For example, 100 stated
    // bytes give 101, and the second read returns 0.
    read.bytes.resize(std::min(stated + 1, wanted));
    std::size_t filled = 0;
    while (filled < wanted) {
        // A /proc file stating 0 starts with 1 byte and grows to 66, then 196, and so on, capped
        // at maxBytes + 1.
        if (filled == read.bytes.size()) read.bytes.resize(std::min(2 * filled + 64, wanted));
        const ssize_t n = ::read(file.fd, read.bytes.data() + filled, read.bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused("Cannot read " + quotedPath(path) + ": " + reason(errno));
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    read.overLimit = filled > kind.maxBytes;
    // The byte read past the limit is dropped; overLimit records it.
    read.bytes.resize(std::min(filled, kind.maxBytes));
    return Result<FileBytes>::success(std::move(read));
}

#endif

}  // namespace qzt
