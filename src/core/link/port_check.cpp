#include "link/port_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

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

std::string readSmallFile(const fs::path& file, std::size_t limit = 1 << 20) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool isProcessFolder(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string processName(const fs::path& processFolder) {
    std::string name = readSmallFile(processFolder / "comm", 256);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
    return name;
}

#ifndef _WIN32
// Our own lock on the device: looked at without taking it for longer than a
// moment, and never created.
std::optional<PortHolder> lockHolder(const std::string& device, const fs::path& locks) {
    const std::optional<std::string> key = deviceKeyOf(device);
    if (!key) return std::nullopt;
    const fs::path file = (locks.empty() ? portLockFolder() : locks) / ("varnell-port-" + *key + ".lock");
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::optional<PortHolder> holder;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) {
            ::flock(descriptor, LOCK_UN);
        } else if (errno == EWOULDBLOCK) {
            holder = parseHolderRecord(readSmallFile(file, 4096)).value_or(PortHolder{});
        }
    }
    ::close(descriptor);
    return holder;
}

// Any other process that has the device open, from its open files.
std::optional<PortHolder> openerOf(const std::string& device, const fs::path& proc) {
    std::error_code ec;
    const fs::path target = fs::canonical(device, ec);
    if (ec) return std::nullopt;
    const std::string self = std::to_string(::getpid());
    for (fs::directory_iterator it(proc, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isProcessFolder(*it) || it->path().filename() == self) continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(it->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) != target || linkError) continue;
            PortHolder holder;
            holder.pid = std::strtol(it->path().filename().c_str(), nullptr, 10);
            holder.program = processName(it->path());
            return holder;
        }
    }
    return std::nullopt;
}
#endif

#ifndef _WIN32
// A character device is a terminal only if it says so once open; one the
// user may not open is taken for a serial device.
bool isSerialDevice(const std::string& device, const fs::file_status& status) {
    if (status.type() != fs::file_type::character) return false;
    const int probe = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
        case fs::file_type::character: return "a character device that is not a terminal";
        default: return "not a device";
    }
}

PortCheck missing(const std::string& device, const DevicePlaces& places) {
    PortCheck check;
    check.state = PortState::Missing;
    const std::string reason = missingDeviceReason(device);
    check.lines.push_back(reason == "no such device" ? device + " does not exist."
                                                     : device + " does not exist: " + reason + ".");
    const std::vector<std::string> present = serialDevicesPresent(places);
    if (present.empty()) {
        check.lines.push_back("No USB-serial device is present at all.");
        check.lines.push_back("Plug in the programming cable, or try another USB socket or cable.");
    } else {
        std::string list;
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
        case PortState::Usable:
        case PortState::OpenFails: return "present";
    }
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
    access.mode = info.st_mode & 07777u;
    return access;
#endif
}

std::vector<std::string> serialDevicesPresent(const DevicePlaces& places) {
    std::vector<std::string> found;
    std::error_code ec;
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
            if (std::none_of(std::begin(chips), std::end(chips),
                             [&](const char* chip) { return rules.find(chip) != std::string::npos; }))
                continue;
            notes.push_back("Note: the braille display daemon brltty has udev rules (" + it->path().string() +
                            ") that claim USB-serial chips, so a cable can vanish a second after it is plugged in.");
            notes.push_back("If you use no braille display, remove the brltty package, or disable those rules.");
            return notes;
        }
        ec.clear();
    }
    return notes;
}

PortState portStateOf(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen) {
#ifdef _WIN32
    (void)device;
    (void)places;
    (void)mayOpen;
    return PortState::Usable;
#else
    std::error_code ec;
    const fs::file_status status = fs::status(device, ec);
    if (ec || !fs::exists(status)) return PortState::Missing;
    if (!isSerialDevice(device, status)) return PortState::NotSerial;
    const bool allowed = mayOpen ? mayOpen(device) : ::access(device.c_str(), R_OK | W_OK) == 0;
    if (!allowed) return PortState::NoAccess;
    if (lockHolder(device, places.locks) || nameLockHolder(device)) return PortState::InUse;
    return PortState::Usable;
#endif
}

PortCheck checkPort(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen) {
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
        const bool allowed = !serial || (mayOpen ? mayOpen(device) : ::access(device.c_str(), R_OK | W_OK) == 0);
        std::optional<PortHolder> holder;
        if (serial && allowed) {
            holder = lockHolder(device, places.locks);
            if (!holder) holder = nameLockHolder(fs::canonical(device, ec).string());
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
        } else {
            const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0) {
                ::close(descriptor);
                check.state = PortState::Usable;
                check.lines = {device + " opens, so it is usable.",
                               "No byte was sent, so whether a radio answers is not checked."};
            } else if (errno == EBUSY) {
                check.state = PortState::InUse;
                check.holder = PortHolder{};
                check.lines = {device + " is in use by another program.",
                               "Close that program, or wait for it to finish, then try again."};
            } else {
                check.state = PortState::OpenFails;
                check.lines = {device + " cannot be opened: " + std::strerror(errno) + ".",
                               "Unplug the cable and plug it in again."};
            }
        }
    }
    check.device = device;
    check.notes = serialNotes(places);
    return check;
#endif
}

std::vector<std::string> portDiagnosis(const PortError& error, const DevicePlaces& places, const AccessProbe& mayOpen) {
    if (error.device().empty()) return {};
    PortCheck check = checkPort(error.device(), places, mayOpen);
    std::vector<std::string> lines;
    const bool told = (check.state == PortState::InUse && error.inUse()) ||
                      (check.state == PortState::NoAccess && error.permissionDenied());
#ifndef _WIN32
    const bool self = check.holder && check.holder->pid == static_cast<long>(::getpid());
#else
    const bool self = false;
#endif
    if (!told && !self) lines = std::move(check.lines);
    for (std::string& note : check.notes) lines.push_back(std::move(note));
    return lines;
}

}  // namespace qzt
