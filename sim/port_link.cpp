/*
 * Manages the COMn symbolic link to the pseudo-terminal and the process file beside it that names
 * the serving process. A server records its process, then makes the link. At start it first
 * removes a link whose recorded process is gone. At the end it removes the link only while it
 * still points to its own target. Entries that are not links, and links to anything other than a
 * pseudo-terminal, are refused or left in place.
 */
#include "sim/port_link.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "files/file_reading.h"
#include "files/file_writing.h"

namespace qzt::sim {

namespace fs = std::filesystem;

namespace {

// Decided by the path text alone: any target whose name starts with /dev/pts/.
bool isPseudoTerminal(const fs::path& path) { return path.string().rfind("/dev/pts/", 0) == 0; }

// At most 32 bytes are read; a longer file counts as naming no process.
constexpr FileKind kProcessFile{"process file", 32};

// The process a process file names; 0 when it names none.
pid_t recordedProcess(const fs::path& file) {
    const Result<FileBytes> read = readBoundedFile(file, kProcessFile);
    if (!read.ok || read.value.overLimit) return 0;
    const std::string& text = read.value.bytes;
    long pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    // Digits followed by the end of the file or a newline are accepted: "123\n" gives 123, while
    // "123 ", "-5" or an empty file give 0.
    if (error != std::errc() || pid <= 0 || (end != text.data() + text.size() && *end != '\n')) return 0;
    return static_cast<pid_t>(pid);
}

// Another user's process answers EPERM: it is there all the same.
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

fs::path portProcessFile(const fs::path& linkPath) {
    fs::path file = linkPath;
    file += ".pid";
    return file;
}

PortLinkResult recordPortProcess(const fs::path& linkPath) {
    const FileResult written = replaceFileContents(portProcessFile(linkPath), std::to_string(::getpid()) + "\n");
    return {written.ok, written.ok ? "recorded process " + std::to_string(::getpid()) : written.error};
}

std::string removeStalePortLink(const fs::path& linkPath) {
    const fs::path processFile = portProcessFile(linkPath);
    std::error_code ec;
    // No process file, or one that is not a regular file, means nothing is removed, whatever the
    // link is.
    if (!fs::is_regular_file(fs::symlink_status(processFile, ec))) return {};
    const pid_t pid = recordedProcess(processFile);
    // A pid of 0, from an unreadable or malformed file, counts as a process that is gone.
    if (pid > 0 && isRunning(pid)) return {};
    std::string removed;
    if (fs::is_symlink(fs::symlink_status(linkPath, ec))) {
        const fs::path current = fs::read_symlink(linkPath, ec);
        // Only a link to a pseudo-terminal is removed; the process file is removed in any case.
        if (!ec && isPseudoTerminal(current) && fs::remove(linkPath, ec))
            removed = linkPath.string() + " -> " + current.string() + ", ";
    }
    fs::remove(processFile, ec);
    return removed + processFile.string() + " (process " + std::to_string(pid) + " is gone)";
}

PortLinkResult linkPortDevice(const fs::path& linkPath, const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(linkPath, ec);
    bool replacing = false;
    // symlink_status looks at the link itself, so a link to nothing still counts as existing here.
    if (fs::exists(status)) {
        if (!fs::is_symlink(status))
            return {false, linkPath.string() + " exists and is not a link; not touching it"};
        const fs::path current = fs::read_symlink(linkPath, ec);
        // A link whose target is missing or a pseudo-terminal is replaced; when the link cannot be
        // read, it is replaced too.
        if (!ec && fs::exists(current, ec) && !isPseudoTerminal(current))
            return {false, linkPath.string() + " already points to " + current.string() + "; not touching it"};
        replacing = true;
    }

    // Made beside it and renamed over it, so the name never points nowhere.
    fs::path fresh = linkPath;
    fresh += ".new";
    // A .new entry left over from a run that failed would make create_symlink fail.
    fs::remove(fresh, ec);
    fs::create_symlink(target, fresh, ec);
    if (ec) return {false, "cannot create " + fresh.string() + ": " + ec.message()};
    // rename puts the new link in place of the old one in a single step.
    fs::rename(fresh, linkPath, ec);
    if (ec) {
        fs::remove(fresh, ec);
        return {false, "cannot rename to " + linkPath.string() + ": " + ec.message()};
    }
    return {true, (replacing ? "replaced " : "created ") + linkPath.string() + " -> " + target.string()};
}

bool removePortLink(const fs::path& linkPath, const fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(linkPath, ec))) return false;
    if (fs::read_symlink(linkPath, ec) != target || ec) return false;
    const pid_t recorded = recordedProcess(portProcessFile(linkPath));
    // The process file is removed only when it names this process or no readable one, so a record
    // written by another server survives.
    if (recorded == ::getpid() || recorded == 0) fs::remove(portProcessFile(linkPath), ec);
    return fs::remove(linkPath, ec);
}

}  // namespace qzt::sim
