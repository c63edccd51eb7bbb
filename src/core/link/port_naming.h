#pragma once
// Which device serial port n stands for. On Windows it is COMn. Elsewhere the
// first that exists of: an entry COMn in the working directory (a link to a
// serial device or to the simulated radio's pseudo-terminal), the n-th USB
// serial adapter /dev/ttyUSB(n-1), the n-th modem-class adapter
// /dev/ttyACM(n-1).
#include <filesystem>
#include <string>

namespace qzt {

// The Serial Port menu offers COM1 to COM6; any other number still resolves.
constexpr int kSerialPortCount = 6;

struct PortDevice {
    std::string device;  // path (or COMn on Windows) to open
    bool present = false;  // false: nothing found; device is the likeliest name to tell the user
};

PortDevice resolvePortDevice(int portNumber, const std::filesystem::path& workingDirectory);

// The same search with the device folder given (tests use a folder of their own).
PortDevice resolvePortDevice(int portNumber, const std::filesystem::path& workingDirectory,
                             const std::filesystem::path& deviceDirectory);

// Why a device that was not found cannot be opened, for the user: a link
// that loops back on itself is told as such, anything else as "no such device".
std::string missingDeviceReason(const std::string& device);

}  // namespace qzt
