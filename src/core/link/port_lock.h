#pragma once
// One program per serial device. The lock is keyed on the device itself
// (its device number, else its file system and inode), so every name and
// link that reaches one radio meets the same lock. It is an flock(), which
// the system drops when the holder ends, even by kill -9. The lock file says
// who holds it, so that a refused program can tell the user.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "link/port.h"

namespace qzt {

// What identifies a device whatever its name: "c<major>.<minor>" for a
// character device, "f<dev>.<inode>" for anything else; none when the name
// reaches nothing (through links, which a loop also stops).
std::optional<std::string> deviceKeyOf(const std::string& device);

// Where the lock files are: $VARNELL_LOCK_DIR when set, otherwise /run/lock
// or /var/lock when writable (shared by every user), otherwise the temp folder.
std::filesystem::path portLockFolder();

// This process's part of the lock records: the window declares itself, so a
// refused program can say how to free the port without quitting it.
void declareLockHolderWindow(bool window);

// The name of this process's program as the lock records it.
std::string thisProgramName();

class PortLock;

struct PortLockAttempt {
    std::unique_ptr<PortLock> lock;   // taken
    std::optional<PortHolder> holder;  // held by another (pid 0 when its record is unreadable)
    std::string error;                 // neither: why the lock could not be tried
};

class PortLock {
public:
    // Takes the device's lock without waiting. portNumber is the holder's
    // port number for the record, 0 for a device named by its path.
    static PortLockAttempt take(const std::string& device, int portNumber);
    static PortLockAttempt take(const std::string& device, int portNumber, const std::filesystem::path& folder);

    ~PortLock();  // removes the lock file and releases the lock
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    PortLock(int descriptor, std::filesystem::path file) : descriptor_(descriptor), file_(std::move(file)) {}

    int descriptor_;
    std::filesystem::path file_;
};

// The record of a lock file (tests, and what a refused program reads).
std::optional<PortHolder> parseHolderRecord(const std::string& text);
std::string holderRecord(const PortHolder& holder);

}  // namespace qzt
