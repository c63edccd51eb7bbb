#pragma once
// What the user is told about a serial port that let a command down: the
// port, the device it stands for, the system's reason and, where it helps,
// how to get access. Every command that reports a port uses these words.
#include <optional>
#include <string>
#include <vector>

#include "link/port.h"

namespace qzt {

// "Serial port COM3 (/dev/ttyUSB2) cannot be used: No such file or directory"
std::string describePortFailure(const PortError& error);

// Who holds a device: "minicom (process 42)", "the Varnell window (varnell,
// process 7)", "another program" when unknown.
std::string describeHolder(const PortHolder& holder);

// For a device the user may not open: on Linux how to join the dialout group
// when the device belongs to it, otherwise who may use it and whom to ask.
std::vector<std::string> accessAdvice(const std::string& device, const std::optional<DeviceAccess>& access);

// A lock file of the older kind whose maker has ended, and what to do
// when this user may not remove it.
std::string staleLockReason(const std::string& file, const PortHolder& maker);
std::string staleLockAdvice(const std::string& file);
std::vector<std::string> staleLockLines(const std::string& device, const std::string& file, const PortHolder& maker);

// A device the system calls busy (EBUSY) with no holder in sight: in use by
// a program we cannot see, or left exclusive by one that was killed.
std::string leftExclusiveAdvice();
std::vector<std::string> leftExclusiveLines(const std::string& device);

// describePortFailure's line; for a device in use then what to do (for the
// window, how to free the port without quitting it); for a busy device or a
// stale lock, what to do about it; for a refused
// permission, on Linux, how to join the dialout group when the device
// belongs to it, and otherwise who may use the device and whom to ask.
std::vector<std::string> portProblemLines(const PortError& error);

}  // namespace qzt
