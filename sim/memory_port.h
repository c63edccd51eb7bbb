#pragma once
// A serial port wired straight to a simulated radio on a virtual clock: what
// the tool writes reaches the radio at the clock's time, and the radio's
// bytes wait here once their moment has come.
#include <optional>
#include <string>
#include <vector>

#include "link/port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"

namespace qzt::sim {

class MemoryPort : public qzt::Port {
public:
    MemoryPort(SimulatedRadio& radio, VirtualClock& clock);

    void setPortNumber(int portNumber) override { portNumber_ = portNumber; }
    int portNumber() const override { return portNumber_; }
    void open() override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::size_t bytesWaiting() override;
    Bytes takeAll() override;
    void write(const Bytes& bytes) override;

    // The next open() throws PortError with this reason (and, for a refused
    // permission, who may use the device).
    void failOpen(std::string reason, bool permissionDenied = false,
                  std::optional<DeviceAccess> access = std::nullopt);
    // Writes throw PortError from the (n+1)-th on.
    void failWritesAfter(int writes, std::string reason);

    // Each write call, in order.
    const std::vector<Bytes>& writes() const { return writes_; }
    int opens() const { return opens_; }

private:
    void pump();

    SimulatedRadio& radio_;
    VirtualClock& clock_;
    int portNumber_ = 1;
    bool open_ = false;
    int opens_ = 0;
    Bytes received_;
    std::vector<Bytes> writes_;
    std::optional<std::string> openFailure_;
    bool openDenied_ = false;
    std::optional<DeviceAccess> openAccess_;
    std::optional<int> writeLimit_;
    std::string writeFailure_;
};

}  // namespace qzt::sim
