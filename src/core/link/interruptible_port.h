#pragma once
// A port that lets the user stop a radio command at a safe point. Once asked
// to stop, it refuses the next packet of a block transfer (the one in flight
// is still acknowledged, so the radio keeps its framing) and, before any
// packet has gone out, any further exchange. It says afterwards whether the
// radio's memory was touched.
#include <atomic>

#include "link/port.h"

namespace qzt {

// Thrown out of the link where the command stopped.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

class InterruptiblePort : public Port {
public:
    InterruptiblePort(Port& inner, const std::atomic<bool>& stopRequested);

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
    void stopUnlessTransferring() const;

    Port& inner_;
    const std::atomic<bool>& stopRequested_;
    int packetsSent_ = 0;
};

}  // namespace qzt
