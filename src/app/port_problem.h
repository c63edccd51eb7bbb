#pragma once
// What the user is told about a serial port that cannot be used: which
// device the port number stands for, the system's reason and, where it
// helps, how to get access.
#include <string>
#include <vector>

#include "link/port.h"

namespace qzt {

// "COM4 stands for /dev/ttyUSB3: No such file or directory", followed on
// Linux, for a refused permission, by how to join the dialout group.
std::vector<std::string> portProblemLines(const PortError& error);

}  // namespace qzt
