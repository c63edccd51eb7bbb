/*
 * Looks for LCK.. lock files of a device name in the usual lock folders, reads the holder's pid
 * and program from them, and tells live locks from stale ones by probing the pid. findNameLock
 * turns the device path into the file name, returns the first live lock it meets and otherwise the
 * first stale one. nameLockHolder keeps only a live lock, and removeStaleNameLock reads the file
 * again before unlinking it. On Windows these functions find nothing and remove nothing.
 */
#include "link/name_lock.h"

#include "link/shared_folder_file.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qzt {

namespace fs = std::filesystem;

// At most this many bytes of a lock file are read.
constexpr std::size_t kLockTextLimit = 4096;

#ifndef _WIN32
namespace {

// "pid\nprogram\nhost" (Qt) or "      pid program user" (uucp, minicom).
std::optional<PortHolder> holderIn(const std::string& text) {
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    std::istringstream words(first);
    std::string pidText, program;
    words >> pidText >> program;
    char* end = nullptr;
    const long pid = std::strtol(pidText.c_str(), &end, 10);
    // Rejects a first word that is empty, has anything after the digits or is not positive, such
    // as "12x" or "0", so a file naming no process is ignored.
    if (pidText.empty() || *end != '\0' || pid <= 0) return std::nullopt;
    PortHolder holder;
    holder.pid = pid;
    // Qt's format has only the pid on the first line, so the program comes from the second line;
    // in the uucp format it is the second word of the first line.
    holder.program = program.empty() ? second : program;
    return holder;
}

// Signal 0 sends nothing; only ESRCH means there is no such process, so a process of another user
// (EPERM) counts as alive.
bool processGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// In a folder with the sticky bit (/run/lock) only the file's or the
// folder's owner may remove a file.
bool mayRemove(const fs::path& file) {
    const fs::path folder = file.parent_path();
    struct stat folderInfo {}, fileInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || ::lstat(file.c_str(), &fileInfo) != 0) return false;
    // Removing a file needs write and search permission on its folder in any case.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    const uid_t me = ::geteuid();
    // Without the sticky bit, folder permission is enough; with it, only root, the file's owner or
    // the folder's owner may remove the file.
    return !(folderInfo.st_mode & S_ISVTX) || me == 0 || fileInfo.st_uid == me || folderInfo.st_uid == me;
}

}  // namespace
#endif

std::optional<NameLock> findNameLock(const std::string& device) {
#ifdef _WIN32
    (void)device;
    return std::nullopt;
#else
    // /dev/ttyUSB0 gives LCK..ttyUSB0, and /dev/serial/by-id/x gives LCK..serial_by-id_x.
    std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
    for (char& c : name)
        if (c == '/') c = '_';
    std::error_code ignored;
    const std::vector<fs::path> folders = {"/var/lock",  "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                           "/tmp",       "/var/tmp",   "/var/lock/lockdev", "/run/lock",
                                           fs::temp_directory_path(ignored)};
    std::optional<NameLock> stale;
    for (const fs::path& folder : folders) {
        const fs::path file = folder / ("LCK.." + name);
        const std::optional<PortHolder> holder = holderIn(readSharedFolderFile(file, kLockTextLimit));
        // A missing, unreadable or malformed file names no holder and is passed over.
        if (!holder) continue;
        NameLock lock{file, *holder, processGone(holder->pid), false};
        // A live lock is returned at once; a stale one is remembered while the search goes on.
        if (!lock.stale) return lock;  // a live holder counts before any stale file
        lock.removable = mayRemove(file);
        // Only the first stale file found is kept.
        if (!stale) stale = lock;
    }
    return stale;
#endif
}

std::optional<PortHolder> nameLockHolder(const std::string& device) {
    const std::optional<NameLock> lock = findNameLock(device);
    if (!lock || lock->stale) return std::nullopt;
    return lock->holder;
}

bool removeStaleNameLock(const NameLock& lock) {
#ifdef _WIN32
    (void)lock;
    return false;
#else
    // Another program may have replaced it with a live lock meanwhile.
    const std::optional<PortHolder> now = holderIn(readSharedFolderFile(lock.file, kLockTextLimit));
    // Gives up if the file is gone, now names another pid, or that pid is running again.
    if (!now || now->pid != lock.holder.pid || !processGone(now->pid)) return false;
    return ::unlink(lock.file.c_str()) == 0;
#endif
}

}  // namespace qzt
