#pragma once
// One line for the user about a serial port that let a command down: the
// port, the device it stands for and the system's reason.
#include <string>

#include "link/port.h"

namespace qzt {

// "Serial port COM3 (/dev/ttyUSB2) cannot be used: No such file or directory"
std::string describePortFailure(const PortError& error);

}  // namespace qzt
