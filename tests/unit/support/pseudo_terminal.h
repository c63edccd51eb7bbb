#pragma once
// A pseudo-terminal for tests that need a real serial-like device without
// hardware: its device path, open for as long as the object lives.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace qzt::fixtures {

class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) device_ = ::ptsname(master_);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Empty when the system gave none.
    const std::string& device() const { return device_; }

private:
    int master_ = -1;
    std::string device_;
};

}  // namespace qzt::fixtures
