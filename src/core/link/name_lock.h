#pragma once
// Lock files of the older kind, "LCK.." and the device's name (/dev/ left
// out, other slashes as "_"), as Qt's serial port and terminal programs such
// as minicom make them in the usual lock folders. Keyed on the name, so each
// name a device was opened by has its own.
#include <filesystem>
#include <optional>
#include <string>

#include "link/port.h"

namespace qzt {

struct NameLock {
    std::filesystem::path file;
    PortHolder holder;       // from the file: "pid\nprogram\nhost" (Qt) or "   pid program user" (uucp)
    bool stale = false;      // the process that made it has ended
    bool removable = false;  // this user may remove it (the folder allows it)
};

// The first lock file of the device's name that names a process, live or not.
std::optional<NameLock> findNameLock(const std::string& device);

// The running process that holds the device by such a lock, if any.
std::optional<PortHolder> nameLockHolder(const std::string& device);

// Removes a stale lock file, unless it changed hands meanwhile. False when
// it could not be removed.
bool removeStaleNameLock(const NameLock& lock);

}  // namespace qzt
