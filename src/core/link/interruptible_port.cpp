#include "link/interruptible_port.h"

#include "link/packet_table.h"

namespace qzt {

InterruptiblePort::InterruptiblePort(Port& inner, const std::atomic<bool>& stopRequested)
    : inner_(inner), stopRequested_(stopRequested) {}

void InterruptiblePort::stopUnlessTransferring() const {
    // Mid-transfer the acknowledgement of the packet in flight is still read.
    if (packetsSent_ == 0 && stopRequested_.load()) throw Interrupted();
}

std::size_t InterruptiblePort::bytesWaiting() {
    stopUnlessTransferring();
    return inner_.bytesWaiting();
}

Bytes InterruptiblePort::takeAll() {
    stopUnlessTransferring();
    return inner_.takeAll();
}

void InterruptiblePort::write(const Bytes& bytes) {
    const bool packet = bytes.size() == static_cast<std::size_t>(kPacketBytes);
    if (stopRequested_.load() && (packet || packetsSent_ == 0)) throw Interrupted();
    inner_.write(bytes);
    if (packet) ++packetsSent_;
}

}  // namespace qzt
