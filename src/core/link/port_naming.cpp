/*
 * Maps a port number to a device path by checking a COMn entry in the working directory, then
 * ttyUSB(n-1) and ttyACM(n-1) in the device folder, and words why a named device cannot be found.
 */
#include "link/port_naming.h"

#include <system_error>
#include <vector>

namespace qzt {

namespace fs = std::filesystem;

PortDevice resolvePortDevice(int portNumber, const fs::path& workingDirectory) {
    return resolvePortDevice(portNumber, workingDirectory, "/dev");
}

PortDevice resolvePortDevice(int portNumber, const fs::path& workingDirectory, const fs::path& deviceDirectory) {
    const std::string comName = "COM" + std::to_string(portNumber);
#ifdef _WIN32
    (void)workingDirectory;
    (void)deviceDirectory;
    return {comName, true};
#else
    // Ports count from 1, device indexes from 0: port 3 looks for ttyUSB2 and ttyACM2.
    const std::string index = std::to_string(portNumber - 1);
    const fs::path comEntry = workingDirectory / comName;
    const std::vector<fs::path> candidates = {comEntry, deviceDirectory / ("ttyUSB" + index),
                                              deviceDirectory / ("ttyACM" + index)};
    std::error_code ec;
    for (const fs::path& candidate : candidates) {
        // exists follows links, so a COMn link counts only while its target exists; errors count
        // as absent.
        if (fs::exists(candidate, ec)) return {candidate.string(), true};
    }
    // A COMn link whose target is gone (a simulated radio that has stopped)
    // is what the user set up, so name it; otherwise the usual USB adapter.
    if (fs::is_symlink(fs::symlink_status(comEntry, ec))) return {comEntry.string(), false};
    // With nothing found, port 1 reports /dev/ttyUSB0, not present.
    return {candidates[1].string(), false};
#endif
}

std::string missingDeviceReason(const std::string& device) {
    std::error_code ec;
    (void)fs::status(device, ec);
    // Only status's error matters: a link loop gives its own reason, anything else the plain one.
    if (ec == std::errc::too_many_symbolic_link_levels)
        return "it is a link loop (a symbolic link that leads back to itself), so it reaches no device; "
               "remove the link or point it at the serial device";
    return "no such device";
}

}  // namespace qzt
