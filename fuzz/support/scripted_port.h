#pragma once
// A serial port whose far end plays a script of answers taken from fuzz
// bytes, on the virtual clock. Each answer is two header bytes and its body:
//
//   byte 0   bit 7 set: follows the previous answer without waiting for the
//            tool; clear: waits for the tool's next write.
//            bits 0..6: delay before its first byte, in steps of 20 ms.
//   byte 1   number of bytes that follow (cut short by the end of the input)
//
// Bytes arrive one every 10/2400 s, as on the cable, so a poll can see part
// of a packet. The tool's own bytes are kept for the checks.
//
// The port itself may fail as a real one does: it cannot be opened, one
// write fails (a packet half sent), or the device vanishes (an adapter
// pulled out: that write and all after it fail, nothing more arrives, and
// it cannot be opened again).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "link/port.h"
#include "sim/virtual_clock.h"

namespace qzt::fuzz {

enum class PortFault { None, OpenFails, WriteFails, DeviceVanishes };

class ScriptedPort : public qzt::Port {
public:
    // fault happens at the faultWrite-th write (from 1); OpenFails at once.
    ScriptedPort(const std::uint8_t* data, std::size_t size, const sim::VirtualClock& clock,
                 PortFault fault = PortFault::None, int faultWrite = 0);

    void setPortNumber(int portNumber) override { portNumber_ = portNumber; }
    int portNumber() const override { return portNumber_; }
    void open() override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::size_t bytesWaiting() override;
    Bytes takeAll() override;
    void write(const Bytes& bytes) override;

    // The writes that went through whole; a failed one is not among them.
    const std::vector<Bytes>& writes() const { return writes_; }
    int failures() const { return failures_; }

private:
    struct Answer {
        bool chained = false;
        double delayMs = 0;
        Bytes bytes;
    };
    struct Timed {
        double atMs;
        std::uint8_t value;
    };

    void schedule(const Answer& answer, double startMs);
    void deliverDue();

    const sim::VirtualClock& clock_;
    std::vector<Answer> script_;
    std::size_t next_ = 0;
    std::deque<Timed> inFlight_;
    double lineFreeMs_ = 0;
    Bytes received_;
    std::vector<Bytes> writes_;
    int portNumber_ = 1;
    bool open_ = false;
    PortFault fault_;
    int faultWrite_;
    int writeCalls_ = 0;
    bool vanished_ = false;
    int failures_ = 0;
};

}  // namespace qzt::fuzz
