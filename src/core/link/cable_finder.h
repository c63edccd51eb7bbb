#pragma once
// Which serial device is the cable: what appears among the serial devices
// and COMn links as it is plugged in, which port number stands for it, and
// a COMn link that gives it one. Plain polling, so any front end can drive it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "link/port_check.h"

namespace qzt {

// Every serial device (by-id names, ttyUSB*, ttyACM*) and COMn entry present now.
std::set<std::string> serialEntries(const DevicePlaces& places);

struct AppearedDevice {
    std::string name;    // the entry that appeared
    std::string device;  // what it reaches
    std::string byId;    // its /dev/serial/by-id name, empty when it has none
    int portNumber = 0;  // the port number that stands for it, 0 when none does
    int wouldGet = 0;    // the lowest port number whose COMn entry does not exist
};

AppearedDevice describeAppeared(const std::string& name, const DevicePlaces& places);

// Makes COMn in the working folder a link to the device's by-id name (or to
// the device when it has none) under the lowest free number; never replaces
// an entry. The port number, or 0 with error set.
int makePortLink(const AppearedDevice& appeared, const DevicePlaces& places, std::string& error);

// Watches for a device to appear after start(), and for it to vanish again.
class CableWatcher {
public:
    using Clock = std::chrono::steady_clock;
    explicit CableWatcher(DevicePlaces places) : places_(std::move(places)) {}

    void start();  // what is present now is not the cable
    // Looks again: the device that has appeared since start(), once.
    std::optional<AppearedDevice> poll(Clock::time_point now = Clock::now());
    // Whether the device that appeared is gone again, and how soon after it appeared.
    bool vanished() const { return vanished_; }
    std::chrono::milliseconds shownFor() const { return shownFor_; }

private:
    DevicePlaces places_;
    std::set<std::string> before_;
    std::optional<AppearedDevice> appeared_;
    Clock::time_point appearedAt_{};
    bool vanished_ = false;
    std::chrono::milliseconds shownFor_{0};
};

}  // namespace qzt
