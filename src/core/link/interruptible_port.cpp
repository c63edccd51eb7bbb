/*
 * Wraps another port and checks the shared stop-request counter before each read or write,
 * throwing Interrupted when mustStop says so. write also records that bytes went out and counts
 * packets of full size, which mustStop uses to tell an untouched radio from a transfer in flight.
 */
#include "link/interruptible_port.h"

#include "link/packet_table.h"

namespace qzt {

InterruptiblePort::InterruptiblePort(Port& inner, const std::atomic<int>& stopRequests)
    : inner_(inner), stopRequests_(stopRequests) {}

bool InterruptiblePort::mustStop(bool packetFollows) {
    const int requests = stopRequests_.load();
    if (requests == 0) return false;
    if (notice_) {
        // In run-to-end mode a stop is still honoured while nothing has been written.
        if (!anyByteSent_) return true;
        // Each new count calls the notice once; further calls with the same count stay silent.
        if (requests != noticedRequests_) {
            noticedRequests_ = requests;
            notice_();
        }
        return false;
    }
    // Mid-transfer the acknowledgement of the packet in flight is still read.
    return packetsSent_ == 0 || packetFollows;
}

std::size_t InterruptiblePort::bytesWaiting() {
    if (mustStop(false)) throw Interrupted();
    return inner_.bytesWaiting();
}

Bytes InterruptiblePort::takeAll() {
    if (mustStop(false)) throw Interrupted();
    return inner_.takeAll();
}

void InterruptiblePort::write(const Bytes& bytes) {
    const bool packet = bytes.size() == static_cast<std::size_t>(kPacketBytes);
    if (mustStop(packet)) throw Interrupted();
    inner_.write(bytes);
    anyByteSent_ = true;
    if (packet) ++packetsSent_;
}

}  // namespace qzt
