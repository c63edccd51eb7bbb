/*
 * Takes a per-device lock with flock() on a file in a lock folder, named after the device's key so
 * that every path to one device meets one file, and writes the holder's pid, program, window flag
 * and port number into it. take() opens or creates the file without following links and tries a
 * non-blocking exclusive lock. When refused, it reads the current holder's record. When granted,
 * it checks that the file it locked is still the one at that path before writing its own record.
 * The destructor unlinks the file only while it is still that same file, then closes the
 * descriptor, which drops the lock.
 */
#include "link/port_lock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#if __has_include(<sys/sysmacros.h>)
#include <sys/sysmacros.h>
#endif
#include <unistd.h>
#endif

namespace qzt {

namespace fs = std::filesystem;

namespace {

// Process-wide flag set by declareLockHolderWindow and copied into each record take() writes;
// being atomic, setting and reading it from different threads is no data race.
std::atomic<bool> holderIsWindow{false};

#ifndef _WIN32
// True only for an existing directory this user may both add entries to (write) and enter
// (search); a missing path fails stat.
bool writableFolder(const fs::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Reads from offset 0 with pread, so the descriptor's file offset is neither used nor moved; stops
// at end of file, on error, or once more than 4096 bytes are held.
std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(descriptor, buffer, sizeof buffer, at);
        if (n <= 0 || text.size() > 4096) break;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

// Compares device and inode of the open descriptor with what the path names now; lstat does not
// follow a link, so a link put in the file's place, or a removed path, counts as a different file.
bool sameFile(int descriptor, const fs::path& file) {
    struct stat open {}, named {};
    return ::fstat(descriptor, &open) == 0 && ::lstat(file.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Opens the lock file, creating it readable and writable by every user so
// that any user's program can take the lock later. Never through a link nor
// into anything but a plain file: the folder may be shared with everybody.
int openLockFile(const fs::path& file, std::string& error) {
    // Up to ten rounds: open the existing file, or create it exclusively when absent; a create
    // that loses to another program's create (EEXIST) goes round again to open that file.
    for (int attempt = 0; attempt < 10; ++attempt) {
        int descriptor = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0 && errno == ENOENT) {
            descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
            if (descriptor < 0 && errno == EEXIST) continue;  // another program was quicker
            // fchmod sets 0666 outright because the mode given at creation is reduced by the
            // umask.
            if (descriptor >= 0) ::fchmod(descriptor, 0666);
        }
        if (descriptor < 0) {
            error = file.string() + ": " + std::strerror(errno);
            return -1;
        }
        struct stat info {};
        // O_NOFOLLOW refuses only a link at the last step; this refuses a directory, fifo or
        // device already sitting at that name.
        if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(descriptor);
            error = file.string() + ": not a plain file";
            return -1;
        }
        return descriptor;
    }
    error = file.string() + ": keeps appearing and disappearing";
    return -1;
}

// The holder writes its record just after it takes the lock: give it a moment.
PortHolder holderOf(const fs::path& file) {
    // Up to ten tries 20 ms apart, about 200 ms: a record that cannot be opened or parsed, for
    // instance still empty because its holder has only just locked and truncated it, is read
    // again; after the last try the default PortHolder comes back, whose pid take() treats as
    // unreadable.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0) {
            const std::optional<PortHolder> holder = parseHolderRecord(readAll(descriptor));
            ::close(descriptor);
            if (holder) return *holder;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}
#endif

}  // namespace

// stat follows links, so every name of one device yields one key; a character device with major
// 188 and minor 0 gives "c188.0". On failure errno is left as stat set it, and take() reports it.
std::optional<std::string> deviceKeyOf(const std::string& device) {
#ifdef _WIN32
    return device;  // COMn: the system keeps the port to one program itself
#else
    struct stat info {};
    if (device.empty() || ::stat(device.c_str(), &info) != 0) return std::nullopt;
    std::ostringstream key;
    if (S_ISCHR(info.st_mode))
        key << 'c' << major(info.st_rdev) << '.' << minor(info.st_rdev);
    else
        key << 'f' << info.st_dev << '.' << info.st_ino;
    return key.str();
#endif
}

fs::path portLockFolder() {
    // A set, non-empty variable wins even when the folder is not writable; any failure then shows
    // when the lock file is opened.
    if (const char* chosen = std::getenv("VARNELL_LOCK_DIR"); chosen && *chosen) return chosen;
#ifndef _WIN32
    for (const char* shared : {"/run/lock", "/var/lock"})
        if (writableFolder(shared)) return shared;
#endif
    // On error the temp path comes back empty, and the lock file's path is then relative to the
    // working directory.
    std::error_code ignored;
    return fs::temp_directory_path(ignored);
}

void declareLockHolderWindow(bool window) { holderIsWindow = window; }

// On Linux the name is that of the executable /proc/self/exe points to, so a link used to start
// the program does not change it.
std::string thisProgramName() {
#ifdef __linux__
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) return executable.filename().string();
#elif defined(__APPLE__) || defined(__FreeBSD__)
    if (const char* name = ::getprogname()) return name;
#endif
    return "unknown";
}

// One key and value per line: pid 4242, program x, window yes, port 3 give "pid 4242\nprogram
// x\nwindow yes\nport 3\n", which parseHolderRecord reads back.
std::string holderRecord(const PortHolder& holder) {
    return "pid " + std::to_string(holder.pid) + "\nprogram " + holder.program + "\nwindow " +
           (holder.window ? "yes" : "no") + "\nport " + std::to_string(holder.portNumber) + "\n";
}

// Lines without a space and unknown keys are skipped; any window value but "yes" means no. A
// record with no pid line keeps pid at 0 and is refused by the final check.
std::optional<PortHolder> parseHolderRecord(const std::string& text) {
    PortHolder holder;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        char* end = nullptr;
        if (key == "pid") {
            holder.pid = std::strtol(value.c_str(), &end, 10);
            // end must reach the end of the value and the number must be positive: "12x", an empty
            // value or "-3" reject the whole record.
            if (end == value.c_str() || *end != '\0' || holder.pid <= 0) return std::nullopt;
        } else if (key == "program") {
            holder.program = value;
        } else if (key == "window") {
            holder.window = value == "yes";
        } else if (key == "port") {
            holder.portNumber = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        }
    }
    if (holder.pid == 0) return std::nullopt;
    return holder;
}

PortLockAttempt PortLock::take(const std::string& device, int portNumber) {
    return take(device, portNumber, portLockFolder());
}

PortLockAttempt PortLock::take(const std::string& device, int portNumber, const fs::path& folder) {
    PortLockAttempt attempt;
#ifdef _WIN32
    (void)device;
    (void)portNumber;
    (void)folder;
    // On Windows nothing is locked: the returned lock holds descriptor -1 and no file, and the
    // system itself keeps a COM port to one program.
    attempt.lock.reset(new PortLock(-1, {}));
    return attempt;
#else
    const std::optional<std::string> key = deviceKeyOf(device);
    if (!key) {
        attempt.error = device + ": " + std::strerror(errno);
        return attempt;
    }
    // For example folder /run/lock and key c188.0 give /run/lock/varnell-port-c188.0.lock.
    const fs::path file = folder / ("varnell-port-" + *key + ".lock");
    // The holder removes the file as it lets go: a lock taken on a file that
    // has just been removed locks nothing, so such a take starts over.
    for (int round = 0; round < 10; ++round) {
        const int descriptor = openLockFile(file, attempt.error);
        if (descriptor < 0) return attempt;
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting; any other
        // failure is reported as an error.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(descriptor);
            if (why == EWOULDBLOCK) {
                // The holder's record, with pid 0 when unreadable, lets the caller name who holds
                // the device.
                const PortHolder holder = holderOf(file);
                std::error_code ignored;
                // An unreadable record of a file now gone: its holder let go meanwhile.
                if (holder.pid == 0 && !fs::exists(fs::symlink_status(file, ignored))) continue;
                attempt.holder = holder;
                return attempt;
            }
            attempt.error = file.string() + ": " + std::strerror(why);
            return attempt;
        }
        // The file was removed, and maybe recreated, between the open and the flock: the lock sits
        // on an orphan, so start over with the file now at the path.
        if (!sameFile(descriptor, file)) {
            ::close(descriptor);
            continue;
        }
        // The record is written only once the lock is held and the file proven current, which is
        // why holderOf retries a missing or empty record.
        const PortHolder self{static_cast<long>(::getpid()), thisProgramName(), holderIsWindow.load(), portNumber};
        const std::string record = holderRecord(self);
        // Truncating first keeps a longer record left by an earlier holder, whose file was not
        // removed, from leaving trailing lines.
        if (::ftruncate(descriptor, 0) != 0 ||
            ::pwrite(descriptor, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size())) {
            attempt.error = file.string() + ": " + std::strerror(errno);
            ::close(descriptor);
            return attempt;
        }
        attempt.lock.reset(new PortLock(descriptor, file));
        return attempt;
    }
    // Ten rounds each losing the file to a remover end here with an error and no lock.
    attempt.error = file.string() + ": keeps being replaced";
    return attempt;
#endif
}

PortLock::~PortLock() {
#ifndef _WIN32
    if (descriptor_ < 0) return;
    // In a shared folder only the file's owner may remove it; otherwise it
    // stays, unlocked, for the next holder to reuse.
    if (sameFile(descriptor_, file_)) ::unlink(file_.c_str());
    ::close(descriptor_);
#endif
}

}  // namespace qzt
