#include "sim/memory_port.h"

namespace qzt::sim {

// Passes the tool's writes to the simulated radio, stamped with the clock's time, and collects the
// radio's due bytes on every poll. Each clock advance drives the radio through the callback
// registered here. Bytes that come due while the port is closed are taken from the radio and
// dropped. Failures are set up ahead of time: one failed open, or writes that fail once a count is
// reached.
MemoryPort::MemoryPort(SimulatedRadio& radio, VirtualClock& clock) : radio_(radio), clock_(clock) {
    clock_.onAdvance([&radio](double now) { radio.advanceTo(now); });
}

void MemoryPort::open() {
    if (openFailure_) {
        PortError error(portNumber_, "memory port", *openFailure_, openDenied_);
        if (openAccess_) error.setAccess(*openAccess_);
        // Cleared before the throw, so only the next open fails and the one after it succeeds.
        openFailure_.reset();
        throw error;
    }
    // Whatever crossed the line while nobody listened is gone.
    radio_.takeDue(clock_.now());
    received_.clear();
    open_ = true;
    ++opens_;
}

void MemoryPort::pump() {
    const Bytes due = radio_.takeDue(clock_.now());
    if (open_) received_.insert(received_.end(), due.begin(), due.end());
}

std::size_t MemoryPort::bytesWaiting() {
    pump();
    return open_ ? received_.size() : 0;
}

Bytes MemoryPort::takeAll() {
    pump();
    Bytes all;
    all.swap(received_);
    return all;
}

void MemoryPort::write(const Bytes& bytes) {
    if (!open_) throw PortError(portNumber_, "memory port", "port not open");
    // Only writes that went through are counted: with a limit of 2, the third call throws, is not
    // recorded, and so does every call after it.
    if (writeLimit_ && static_cast<int>(writes_.size()) >= *writeLimit_)
        throw PortError(portNumber_, "memory port", writeFailure_);
    pump();
    writes_.push_back(bytes);
    radio_.fromTool(bytes, clock_.now());
}

void MemoryPort::failOpen(std::string reason, bool permissionDenied, std::optional<DeviceAccess> access) {
    openFailure_ = std::move(reason);
    openDenied_ = permissionDenied;
    openAccess_ = std::move(access);
}

void MemoryPort::failWritesAfter(int writes, std::string reason) {
    writeLimit_ = writes;
    writeFailure_ = std::move(reason);
}

}  // namespace qzt::sim
