/*
 * Diagnoses a serial device before use or after an open has failed. examinePort runs the checks in
 * order: existence, whether the device is a terminal, access, then who holds it (this program's
 * own lock, an LCK.. name lock, or any process with the device open). After that come a stale lock
 * this user cannot remove and finally a real non-blocking open. The first check that fails decides
 * the state and the advice lines. checkPort adds notes about ModemManager and brltty, and
 * portDiagnosis drops the lines that repeat what a PortError already said.
 */
#include "link/port_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "link/name_lock.h"
#include "link/port_lock.h"
#include "link/port_naming.h"
#include "link/port_problem.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qzt {

namespace fs = std::filesystem;

namespace {

// Returns at most limit bytes, and the empty text for anything that is not a regular file; /proc
// files report a size of 0, so this reads up to the limit rather than by size.
std::string readSmallFile(const fs::path& file, std::size_t limit = 1 << 20) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    // Allocates the whole limit, then trims to what was actually read (gcount).
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool isProcessFolder(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names are process folders under /proc; entries such as self are skipped.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string firstLine(std::string text) {
    // Cuts at the first newline or NUL (the two-character string holds the NUL); cmdline separates
    // arguments with NUL, so this yields the first argument.
    const std::size_t end = text.find_first_of(std::string("\n\0", 2));
    if (end != std::string::npos) text.resize(end);
    return text;
}

// The kernel's name of a process (comm) is cut to 15 characters; the whole
// name is that of its executable or of its first argument, whichever the
// cut name begins.
std::string processName(const fs::path& processFolder) {
    const std::string cut = firstLine(readSmallFile(processFolder / "comm", 256));
    constexpr std::size_t kCommLength = 15;
    // A name shorter than 15 characters cannot have been cut, so "ModemManager" (12) is returned
    // as it is.
    if (cut.size() < kCommLength) return cut;
    std::error_code ec;
    std::string executable = fs::read_symlink(processFolder / "exe", ec).filename().string();
    // readlink of exe appends " (deleted)" once the executable has been removed or replaced.
    if (const std::size_t deleted = executable.find(" (deleted)"); deleted != std::string::npos) executable.resize(deleted);
    const std::string argument = fs::path(firstLine(readSmallFile(processFolder / "cmdline", 4096))).filename().string();
    for (const std::string& whole : {executable, argument})
        if (whole.size() > cut.size() && whole.compare(0, cut.size(), cut) == 0) return whole;
    return cut;
}

#ifndef _WIN32
// Our own lock on the device: looked at without taking it for longer than a
// moment, and never created.
std::optional<PortHolder> lockHolder(const std::string& device, const fs::path& locks) {
    const std::optional<std::string> key = deviceKeyOf(device);
    if (!key) return std::nullopt;
    const fs::path file = (locks.empty() ? portLockFolder() : locks) / ("varnell-port-" + *key + ".lock");
    // O_NOFOLLOW refuses a symlink put in place of the file, and O_NONBLOCK keeps the open from
    // waiting on a FIFO; the S_ISREG check below rejects anything else.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::optional<PortHolder> holder;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        // A non-blocking shared lock succeeds only while nobody holds an exclusive one, and it is
        // released at once. EWOULDBLOCK means some process holds it; an unreadable record still
        // counts, as an empty PortHolder.
        if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) {
            ::flock(descriptor, LOCK_UN);
        } else if (errno == EWOULDBLOCK) {
            holder = parseHolderRecord(readSmallFile(file, 4096)).value_or(PortHolder{});
        }
    }
    ::close(descriptor);
    return holder;
}

// The number of a pseudo-terminal's device (/dev/pts/N), or -1.
int terminalIndexOf(const fs::path& device) {
    const std::string number = device.filename().string();
    // /dev/pts/3 gives 3; /dev/ttyUSB0 or /dev/pts/x gives -1.
    if (device.parent_path().filename() != "pts" || number.empty() ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::atoi(number.c_str());
}

// Whether the process holds the master side of pseudo-terminal index: a
// descriptor of ptmx whose fdinfo names the index.
bool holdsMaster(const fs::path& processFolder, int index) {
    std::error_code ec;
    for (fs::directory_iterator fd(processFolder / "fd", ec), end; !ec && fd != end; fd.increment(ec)) {
        std::error_code linkError;
        // Looks only at descriptors that point to something named ptmx.
        if (fs::read_symlink(fd->path(), linkError).filename() != "ptmx" || linkError) continue;
        std::istringstream info(readSmallFile(processFolder / "fdinfo" / fd->path().filename(), 4096));
        for (std::string line; std::getline(info, line);) {
            if (line.rfind("tty-index:", 0) != 0) continue;
            // The fdinfo line is "tty-index:" and then the number; atoi skips the whitespace after
            // the colon.
            if (std::atoi(line.c_str() + 10) == index) return true;
        }
    }
    return false;
}

// Any other process that has the device open, from its open files. The
// process at a pseudo-terminal's other end (the simulated radio) is the
// device itself, not a user of it, even when it keeps the device open too.
std::optional<PortHolder> openerOf(const std::string& device, const fs::path& proc) {
    std::error_code ec;
    // Compares canonical paths, since the descriptor links in /proc point to the resolved device.
    const fs::path target = fs::canonical(device, ec);
    if (ec) return std::nullopt;
    const int terminal = terminalIndexOf(target);
    const std::string self = std::to_string(::getpid());
    for (fs::directory_iterator it(proc, ec), end; !ec && it != end; it.increment(ec)) {
        // This process itself is skipped, so its own open descriptor is never reported.
        if (!isProcessFolder(*it) || it->path().filename() == self) continue;
        std::error_code fdError;
        // A process whose fd folder cannot be read, such as one of another user, is passed over.
        for (fs::directory_iterator fd(it->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) != target || linkError) continue;
            // A process that also holds the master side of this pseudo-terminal is its far end,
            // and the rest of its descriptors are not looked at.
            if (terminal >= 0 && holdsMaster(it->path(), terminal)) break;
            PortHolder holder;
            // The pid is the process folder's name.
            holder.pid = std::strtol(it->path().filename().c_str(), nullptr, 10);
            holder.program = processName(it->path());
            return holder;
        }
    }
    return std::nullopt;
}

// A lock of the older kind, made for the name the device was given or for
// the name it resolves to.
std::optional<NameLock> nameLockOf(const std::string& device) {
    std::optional<NameLock> lock = findNameLock(device);
    // The resolved name is tried only when the given name has no live lock. A lock found there
    // replaces none, and a live one replaces a stale one, but a stale one never replaces another
    // stale one.
    if (!lock || lock->stale) {
        std::error_code ec;
        const fs::path canonical = fs::canonical(device, ec);
        if (!ec && canonical != device)
            if (std::optional<NameLock> other = findNameLock(canonical.string()); other && (!lock || !other->stale))
                lock = other;
    }
    return lock;
}
#endif

#ifndef _WIN32
// A character device is a terminal only if it says so once open; one the
// user may not open is taken for a serial device.
bool isSerialDevice(const std::string& device, const fs::file_status& status) {
    if (status.type() != fs::file_type::character) return false;
    const int probe = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // An open that fails, for example for lack of permission, does not prove the device is no
    // terminal, so it is taken as serial and the access check decides.
    if (probe < 0) return true;
    const bool terminal = ::isatty(probe) == 1;
    ::close(probe);
    return terminal;
}
#endif

std::string kindOf(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::regular: return "a regular file";
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block: return "a block device";
        // Reached only for character devices that isatty rejected.
        case fs::file_type::character: return "a character device that is not a terminal";
        default: return "not a device";
    }
}

PortCheck missing(const std::string& device, const DevicePlaces& places) {
    PortCheck check;
    check.state = PortState::Missing;
    const std::string reason = missingDeviceReason(device);
    // missingDeviceReason's plain "no such device" is not repeated after "does not exist".
    check.lines.push_back(reason == "no such device" ? device + " does not exist."
                                                     : device + " does not exist: " + reason + ".");
    const std::vector<std::string> present = serialDevicesPresent(places);
    if (present.empty()) {
        check.lines.push_back("No USB-serial device is present at all.");
        check.lines.push_back("Plug in the programming cable, or try another USB socket or cable.");
    } else {
        std::string list;
        // Joins the names with ", ", in the order serialDevicesPresent gives.
        for (const std::string& name : present) list += (list.empty() ? "" : ", ") + name;
        check.lines.push_back("These serial devices are present: " + list + ".");
        check.lines.push_back("Choose the port that stands for the cable, or run varnell-cli ports --wait and plug it in.");
    }
    return check;
}

}  // namespace

DevicePlaces DevicePlaces::fromEnvironment(fs::path working) {
    DevicePlaces places;
    places.working = std::move(working);
    // Each variable replaces its place only when it is set and not empty; otherwise the
    // DevicePlaces defaults stay.
    if (const char* dir = std::getenv("VARNELL_DEVICE_DIR"); dir && *dir) places.devices = dir;
    if (const char* dir = std::getenv("VARNELL_PROC_DIR"); dir && *dir) places.proc = dir;
    if (const char* dir = std::getenv("VARNELL_UDEV_RULES_DIR"); dir && *dir) places.udevRules = {dir};
    return places;
}

std::string portStateWord(PortState state) {
    switch (state) {
        case PortState::Missing: return "missing";
        case PortState::NotSerial: return "not a serial device";
        case PortState::NoAccess: return "no access";
        case PortState::InUse: return "in use";
        case PortState::StaleLock: return "stale lock";
        // Usable and OpenFails both read "present": the device exists and passed the earlier
        // checks.
        case PortState::Usable:
        case PortState::OpenFails: return "present";
    }
    // Reached only for a value outside the enumerators.
    return "present";
}

std::optional<DeviceAccess> deviceAccessOfPath(const std::string& device) {
#ifdef _WIN32
    (void)device;
    return std::nullopt;
#else
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0) return std::nullopt;
    DeviceAccess access;
    const struct passwd* user = ::getpwuid(info.st_uid);
    access.owner = user ? user->pw_name : std::to_string(info.st_uid);
    const struct group* group = ::getgrgid(info.st_gid);
    access.group = group ? group->gr_name : std::to_string(info.st_gid);
    // Keeps the permission bits with setuid, setgid and sticky and drops the file type, so
    // crw-rw---- gives 0660.
    access.mode = info.st_mode & 07777u;
    return access;
#endif
}

std::vector<std::string> serialDevicesPresent(const DevicePlaces& places) {
    std::vector<std::string> found;
    std::error_code ec;
    // Sorted by-id names come first, then the sorted ttyUSB and ttyACM devices, so a device with a
    // by-id link is listed under both names.
    for (fs::directory_iterator it(places.byId(), ec), end; !ec && it != end; it.increment(ec))
        found.push_back(it->path().string());
    std::sort(found.begin(), found.end());
    std::vector<std::string> ttys;
    for (fs::directory_iterator it(places.devices, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) ttys.push_back(it->path().string());
    }
    std::sort(ttys.begin(), ttys.end());
    found.insert(found.end(), ttys.begin(), ttys.end());
    return found;
}

std::vector<std::string> serialNotes(const DevicePlaces& places) {
    std::vector<std::string> notes;
    std::error_code ec;
    for (fs::directory_iterator it(places.proc, ec), end; !ec && it != end; it.increment(ec)) {
        // Only the first ModemManager process found adds the two notes.
        if (!isProcessFolder(*it) || processName(it->path()) != "ModemManager") continue;
        notes.push_back("Note: ModemManager is running and probes every new serial device for a few seconds after "
                        "it appears.");
        notes.push_back("Wait a few seconds after plugging in the cable, or make it leave the device alone with a "
                        "udev rule that sets ENV{ID_MM_DEVICE_IGNORE}=\"1\" for it, or stop it with: sudo systemctl "
                        "stop ModemManager");
        break;
    }
    // The braille daemon's rules claim the common USB-serial chips (CP210x,
    // FTDI, CH340, Prolific), so a programming cable vanishes once plugged in.
    static const char* const chips[] = {"10c4", "0403", "1a86", "067b"};
    for (const fs::path& folder : places.udevRules) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename().string().find("brltty") == std::string::npos) continue;
            const std::string rules = readSmallFile(it->path());
            // A brltty rules file that mentions none of these IDs is passed over.
            if (std::none_of(std::begin(chips), std::end(chips),
                             [&](const char* chip) { return rules.find(chip) != std::string::npos; }))
                continue;
            notes.push_back("Note: the braille display daemon brltty has udev rules (" + it->path().string() +
                            ") that claim USB-serial chips, so a cable can vanish a second after it is plugged in.");
            notes.push_back("If you use no braille display, remove the brltty package, or disable those rules.");
            // The first matching rules file ends the search, so the brltty notes appear once.
            return notes;
        }
        // Clears the error so that a failed rules folder does not stop the scan of the next one.
        ec.clear();
    }
    return notes;
}

PortState portStateOf(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen) {
    return examinePort(device, places, mayOpen).state;
}

std::optional<PortHolder> otherUserOf(const std::string& device, const DevicePlaces& places) {
#ifdef _WIN32
    (void)device;
    (void)places;
    return std::nullopt;
#else
    // A live name lock names the holder first; otherwise any other process that has the device
    // open.
    if (const std::optional<NameLock> lock = nameLockOf(device); lock && !lock->stale) return lock->holder;
    return openerOf(device, places.proc);
#endif
}

PortCheck examinePort(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen) {
    PortCheck check;
#ifdef _WIN32
    (void)places;
    (void)mayOpen;
    check.state = PortState::Usable;
    check.device = device;
    return check;
#else
    std::error_code ec;
    const fs::file_status status = fs::status(device, ec);
    if (ec || !fs::exists(status)) {
        check = missing(device, places);
    } else {
        const bool serial = isSerialDevice(device, status);
        // Access is not checked for a non-serial entry; mayOpen, when given, replaces the
        // read-write access() test.
        const bool allowed = !serial || (mayOpen ? mayOpen(device) : ::access(device.c_str(), R_OK | W_OK) == 0);
        std::optional<PortHolder> holder;
        std::optional<NameLock> nameLock;
        // Holders are looked for only on a serial device this user may open: this program's own
        // lock first, then a live name lock, then any opener.
        if (serial && allowed) {
            holder = lockHolder(device, places.locks);
            // The name lock is kept even when stale, since the branches below use it.
            if (!holder) nameLock = nameLockOf(device);
            if (!holder && nameLock && !nameLock->stale) holder = nameLock->holder;
            if (!holder) holder = openerOf(device, places.proc);
        }
        if (!serial) {
            check.state = PortState::NotSerial;
            check.lines = {device + " is not a serial device: it is " + kindOf(status) + ".",
                           "Choose the port that stands for the programming cable, or link COMn in the working "
                           "folder to the cable's device."};
        } else if (!allowed) {
            check.state = PortState::NoAccess;
            check.lines = {"You may not open " + device + "."};
            for (std::string& line : accessAdvice(device, deviceAccessOfPath(device)))
                check.lines.push_back(std::move(line));
        } else if (holder) {
            check.state = PortState::InUse;
            check.holder = holder;
            check.lines = {device + " is in use by " + describeHolder(*holder) + ".",
                           "Close that program, or wait for it to finish, then try again."};
        } else if (nameLock && !nameLock->removable) {
            check.state = PortState::StaleLock;
            check.lines = staleLockLines(device, nameLock->file.string(), nameLock->holder);
        } else {
            // The real open decides: O_NONBLOCK keeps it from waiting on the carrier line, and
            // O_NOCTTY keeps the device from becoming the controlling terminal.
            const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0) {
                ::close(descriptor);
                check.state = PortState::Usable;
                check.lines = {device + " opens, so it is usable.",
                               "No byte was sent, so whether a radio answers is not checked."};
                // Qt's serial port removes such a file itself where the folder lets it.
                if (nameLock)
                    check.lines.push_back("Its lock " + nameLock->file.string() + " is stale (" +
                                          describeHolder(nameLock->holder) +
                                          " has ended): the next command takes it over.");
            } else if (errno == EBUSY) {
                check.state = PortState::InUse;
                check.holder = PortHolder{};
                check.lines = leftExclusiveLines(device);
            } else {
                check.state = PortState::OpenFails;
                check.lines = {device + " cannot be opened: " + std::strerror(errno) + ".",
                               "Unplug the cable and plug it in again."};
            }
        }
    }
    // The device is set on every path, including a missing one.
    check.device = device;
    return check;
#endif
}

PortCheck checkPort(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen) {
    PortCheck check = examinePort(device, places, mayOpen);
#ifndef _WIN32
    check.notes = serialNotes(places);
#endif
    return check;
}

std::vector<std::string> portDiagnosis(const PortError& error, const DevicePlaces& places, const AccessProbe& mayOpen) {
    // A PortError that names no device gives nothing to check.
    if (error.device().empty()) return {};
    PortCheck check = checkPort(error.device(), places, mayOpen);
    std::vector<std::string> lines;
    // told: the error already says what the check found, so the check's lines would repeat it.
    const bool told = (check.state == PortState::InUse && (error.inUse() || error.deviceBusy())) ||
                      (check.state == PortState::StaleLock && !error.staleLockFile().empty()) ||
                      (check.state == PortState::NoAccess && error.permissionDenied());
#ifndef _WIN32
    // self: the holder found is this process, so the in-use lines would name the program itself.
    const bool self = check.holder && check.holder->pid == static_cast<long>(::getpid());
#else
    const bool self = false;
#endif
    if (!told && !self) lines = std::move(check.lines);
    // The notes are always added, even when the check's lines are dropped.
    for (std::string& note : check.notes) lines.push_back(std::move(note));
    return lines;
}

}  // namespace qzt
