#pragma once
// A port that lets the user stop a radio command at a safe point. Once asked
// to stop, it refuses the next packet of a block transfer (the one in flight
// is still acknowledged, so the radio keeps its framing) and, before any
// packet has gone out, any further exchange. It says afterwards whether the
// radio's memory was touched.
//
// A transfer that must not be stopped half way (a firmware flash) runs to its
// end instead: each request then only calls a notice, from within the next
// call on the port, so the notice never runs in a signal handler.
#include <atomic>
#include <functional>

#include "link/port.h"

namespace qzt {

// Thrown out of the link where the command stopped.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

class InterruptiblePort : public Port {
public:
    // stopRequests counts the requests to stop; any at all means stop.
    InterruptiblePort(Port& inner, const std::atomic<int>& stopRequests);

    // From now on a request stops the command only while no byte has gone
    // out; after that every new request calls notice and the command goes on.
    void runToEnd(std::function<void()> notice) { notice_ = std::move(notice); }

    void setPortNumber(int portNumber) override { inner_.setPortNumber(portNumber); }
    int portNumber() const override { return inner_.portNumber(); }
    void open() override { inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    std::size_t bytesWaiting() override;
    Bytes takeAll() override;
    void write(const Bytes& bytes) override;

    // Packets of a block transfer that went out since the last reset.
    int packetsSent() const { return packetsSent_; }
    void resetCount() { packetsSent_ = 0; }

private:
    // Whether to stop before this call; packetFollows when it would send one.
    bool mustStop(bool packetFollows);

    Port& inner_;
    const std::atomic<int>& stopRequests_;
    std::function<void()> notice_;
    int noticedRequests_ = 0;
    bool anyByteSent_ = false;
    int packetsSent_ = 0;
};

}  // namespace qzt
