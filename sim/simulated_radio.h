#pragma once
// The radio in its programming mode, as a state machine on a clock of
// milliseconds. Bytes from the tool reach it at given moments; its answers
// are scheduled at the moments they would have crossed the cable, and
// whoever stands for the serial line takes them when they are due.
//
// Memory: configuration C200..CFFF and firmware D000..FFFF, erased (FF)
// until loaded or written; an RF band 0..5 (-1 until set).
//
//   "Z"              -> 06
//   "00" CR          -> 06 (the handshake's fallback)
//   "02" CR          -> 06, then the configuration memory as 68-byte packets
//                       (address, 64 data bytes, CC 0D) with a pause after
//                       each, then FF
//   "03" CR, "04" CR -> 06, then 68-byte packets into the configuration or
//                       firmware memory, each answered 06, until EE
//   "1" digit CR     -> 06 and the band stored (15 for a digit above 5)
//
// EE ends a transfer only when no byte follows it at once: a firmware packet
// for address EE00..EEC0 starts with EE as well.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/port.h"
#include "sim/radio_faults.h"
#include "sim/wire_log.h"

namespace qzt::sim {

constexpr double kByteMs2400 = 10000.0 / 2400.0;  // start bit, 8 data bits, stop bit

constexpr std::uint16_t kConfigStart = 0xC200;
constexpr std::uint32_t kConfigEnd = 0xD000;
constexpr std::uint16_t kFirmwareStart = 0xD000;
constexpr std::uint32_t kFirmwareEnd = 0x10000;
constexpr int kDefaultReadPackets = 55;  // C200..CFBF: every cell of a configuration image

struct RadioTiming {
    double byteMs = kByteMs2400;  // time of one byte on the cable; 0: bytes arrive at once
    bool paceInput = true;        // the tool's bytes also take byteMs each to arrive
    double answerMs = 1;          // the radio's turnaround before it answers
    double streamStartMs = 300;   // after the read's 06, before packet 0
    double packetPauseMs = 150;   // after each packet of a read
    double partialPauseMs = 1500; // after a partial packet (longer than the tool waits for one)
    double endQuietMs = 50;       // EE with nothing after it for this long ends a transfer
    double resetAfterMs = 5000;   // input silence that ends a transfer or a silent spell
};

enum class MemoryArea { Configuration, Firmware };

class SimulatedRadio {
public:
    explicit SimulatedRadio(RadioTiming timing = {});

    const RadioTiming& timing() const { return timing_; }

    void addFault(const Fault& fault) { faults_.push_back(fault); }
    const std::vector<Fault>& faults() const { return faults_; }

    // Memory, addressed as the radio does (C200.., D000..).
    std::uint8_t byteAt(std::uint32_t address) const;
    void setBytes(std::uint32_t address, const Bytes& bytes);
    const Bytes& configMemory() const { return config_; }      // C200..CFFF
    const Bytes& firmwareMemory() const { return firmware_; }  // D000..FFFF
    int band() const { return band_; }
    void setBand(int band) { band_ = band; }
    void setReadPackets(int packets) { readPackets_ = packets; }
    int readPackets() const { return readPackets_; }

    // The tool's bytes, written at atMs; each arrives byteMs after the one
    // before when input is paced.
    void fromTool(const Bytes& bytes, double atMs);
    // Runs the machine up to nowMs: arrived bytes, timeouts.
    void advanceTo(double nowMs);
    // The radio's bytes that have fully arrived at the tool by nowMs.
    Bytes takeDue(double nowMs);
    // The next moment something happens (an answer due, a byte arriving, a
    // timeout); a large value when nothing is pending.
    double nextEventMs() const;

    // Every byte both ways, in time order.
    WireLog wire() const;
    void clearWire() { wire_.clear(); }

    int completedWrites() const { return completedWrites_; }
    int completedFlashes() const { return completedFlashes_; }
    bool idle() const { return state_ == State::Idle && !endPending_; }

    // Notifications for the pseudo-terminal program.
    std::function<void(MemoryArea)> onTransferCompleted;
    std::function<void(int)> onBandChanged;
    std::function<void(const std::string&)> onEvent;

private:
    enum class State { Idle, Silent, Streaming, Receiving };
    struct Timed {
        double atMs;
        std::uint8_t value;
    };

    void processByte(double t, std::uint8_t b);
    void commandByte(double t, std::uint8_t b);
    void dispatch(const std::string& command, double t);
    bool answerCommand(Command command, double t);
    void startStream();
    void packetByte(double t, std::uint8_t b);
    void completePacket(double t);
    void finishTransfer();
    void goSilent(double t, const std::string& why);
    void resetToIdle(const std::string& why);
    double nextTimerMs() const;
    void fireTimer(double t);
    void schedule(const Bytes& bytes, double startMs);
    void answer(const Bytes& bytes, double t);
    void event(const std::string& text);

    bool hasFault(Fault::Kind kind) const;
    const Fault* findFault(Fault::Kind kind, int packet) const;
    const Fault* findFault(Fault::Kind kind, Command command) const;
    double lateMs() const;
    Bytes replyFor(Command command) const;

    RadioTiming timing_;
    std::vector<Fault> faults_;
    Bytes config_;
    Bytes firmware_;
    int band_ = -1;
    int readPackets_ = kDefaultReadPackets;

    State state_ = State::Idle;
    MemoryArea area_ = MemoryArea::Configuration;
    std::string command_;
    Bytes frame_;
    int packetIndex_ = 0;
    std::map<int, int> rejected_;
    bool endPending_ = false;
    double endAtMs_ = 0;
    double lastInputMs_ = 0;
    double busyUntilMs_ = 0;

    std::deque<Timed> input_;
    std::deque<Timed> output_;
    double lastInputArrivalMs_ = 0;
    double outputEndMs_ = 0;
    WireLog wire_;

    int completedWrites_ = 0;
    int completedFlashes_ = 0;
};

}  // namespace qzt::sim
