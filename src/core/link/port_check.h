#pragma once
// Why a serial device can or cannot be used, found without sending a byte:
// the first that holds of missing, not a serial device, no access, held by
// another program, usable; beside it, notes about programs that are known to
// take serial devices away from their users. The folders it looks at are
// parameters so that a fake device tree can stand in for the system's.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/port.h"

namespace qzt {

struct DevicePlaces {
    std::filesystem::path devices = "/dev";  // ttyUSB*, ttyACM*, serial/by-id
    std::filesystem::path working;           // COMn links
    std::filesystem::path proc = "/proc";
    std::vector<std::filesystem::path> udevRules = {"/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
    std::filesystem::path locks;  // our lock files; empty: portLockFolder()

    // The system's folders, or those named by $VARNELL_DEVICE_DIR,
    // $VARNELL_PROC_DIR and $VARNELL_UDEV_RULES_DIR.
    static DevicePlaces fromEnvironment(std::filesystem::path working);
    std::filesystem::path byId() const { return devices / "serial" / "by-id"; }
};

enum class PortState { Missing, NotSerial, NoAccess, InUse, StaleLock, Usable, OpenFails };

// "missing", "not a serial device", "no access", "in use", "stale lock", "present".
std::string portStateWord(PortState state);

struct PortCheck {
    PortState state = PortState::Missing;
    std::string device;
    std::vector<std::string> lines;  // what was found, then what to do
    std::vector<std::string> notes;
    std::optional<PortHolder> holder;
};

// Whether the user may open the device for reading and writing. Root always
// may, so tests give their own answer.
using AccessProbe = std::function<bool(const std::string& device)>;

PortCheck checkPort(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen = {});

// What the check adds to a failed command's own words about its port: the
// check's lines unless they only repeat the error (in use, no access) or
// name this very program, then the notes.
std::vector<std::string> portDiagnosis(const PortError& error, const DevicePlaces& places,
                                       const AccessProbe& mayOpen = {});

// The check without the notes, which hold whatever the port.
PortCheck examinePort(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen = {});

// The state alone, for a list: the same as the check's, so the two agree.
PortState portStateOf(const std::string& device, const DevicePlaces& places, const AccessProbe& mayOpen = {});

// Another program that has the device open or locked by a lock of the older
// kind (our own lock aside), as a command asks just before it opens it.
std::optional<PortHolder> otherUserOf(const std::string& device, const DevicePlaces& places);

// Notes that hold whatever the port: a running modem manager, braille
// daemon rules that claim USB-serial chips.
std::vector<std::string> serialNotes(const DevicePlaces& places);

// The serial devices present now: by-id names, ttyUSB*, ttyACM*, sorted.
std::vector<std::string> serialDevicesPresent(const DevicePlaces& places);

// Who owns the device, its group and mode (through links).
std::optional<DeviceAccess> deviceAccessOfPath(const std::string& device);

}  // namespace qzt
