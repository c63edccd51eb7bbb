#include "link/port_problem.h"

namespace qzt {

std::string describePortFailure(const PortError& error) {
    return "Serial port COM" + std::to_string(error.portNumber()) + " (" + error.device() +
           ") cannot be used: " + error.reason();
}

std::vector<std::string> portProblemLines(const PortError& error) {
    std::vector<std::string> lines = {describePortFailure(error)};
#if defined(__linux__)
    if (error.permissionDenied()) {
        // Serial devices belong to the dialout group on Debian and its kin.
        lines.push_back("To get access, run:  sudo usermod -aG dialout $USER");
        lines.push_back("then log out and log in again.");
    }
#endif
    return lines;
}

}  // namespace qzt
