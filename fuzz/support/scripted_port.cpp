/*
 * The constructor turns the fuzz bytes into a list of answers, and the virtual clock then releases
 * them. Each write schedules the next answer and any answers chained behind it. Reads move the
 * bytes whose time has passed into the received buffer. Faults are counted by write calls, and a
 * vanished device keeps failing every later open, write and read.
 */
#include "support/scripted_port.h"

#include <algorithm>
#include <string>

namespace qzt::fuzz {

namespace {
// Ten bit times per byte at 2400 baud: about 4.17 ms a byte.
constexpr double kByteMs = 10000.0 / 2400.0;
constexpr double kDelayStepMs = 20;
}  // namespace

ScriptedPort::ScriptedPort(const std::uint8_t* data, std::size_t size, const sim::VirtualClock& clock,
                           PortFault fault, int faultWrite)
    : clock_(clock), fault_(fault), faultWrite_(faultWrite) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        Answer answer;
        answer.chained = (data[at] & 0x80) != 0;
        answer.delayMs = (data[at] & 0x7F) * kDelayStepMs;
        // A length byte larger than what is left is cut to the remaining bytes; a lone header byte
        // at the end is dropped by the loop condition.
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        answer.bytes.assign(data + at + 2, data + at + 2 + length);
        script_.push_back(std::move(answer));
        at += 2 + length;
    }
}

void ScriptedPort::open() {
    if (fault_ == PortFault::OpenFails || vanished_) {
        ++failures_;
        throw PortError(portNumber_, "/dev/ttyUSB" + std::to_string(portNumber_ - 1), "No such file or directory");
    }
    open_ = true;
}

void ScriptedPort::schedule(const Answer& answer, double startMs) {
    // An answer starts after its delay, but never before the bytes already scheduled have been
    // sent, so answers never overlap on the line.
    double t = std::max(startMs + answer.delayMs, lineFreeMs_);
    for (std::uint8_t value : answer.bytes) {
        t += kByteMs;
        inFlight_.push_back({t, value});
    }
    lineFreeMs_ = t;
}

void ScriptedPort::deliverDue() {
    while (!inFlight_.empty() && inFlight_.front().atMs <= clock_.now()) {
        received_.push_back(inFlight_.front().value);
        inFlight_.pop_front();
    }
}

std::size_t ScriptedPort::bytesWaiting() {
    if (vanished_) return 0;
    deliverDue();
    return received_.size();
}

Bytes ScriptedPort::takeAll() {
    if (vanished_) return {};
    deliverDue();
    Bytes taken;
    taken.swap(received_);
    return taken;
}

void ScriptedPort::write(const Bytes& bytes) {
    ++writeCalls_;
    const bool failsNow = writeCalls_ == faultWrite_ && fault_ == PortFault::WriteFails;
    // Once set, vanished_ stays set, so the fault write and every write after it fail; with
    // faultWrite_ 0 the first write already vanishes.
    if (writeCalls_ >= faultWrite_ && fault_ == PortFault::DeviceVanishes) vanished_ = true;
    if (failsNow || vanished_) {
        // Part of it may have left; the radio gets no whole command or packet.
        ++failures_;
        throw PortError(portNumber_, "/dev/ttyUSB" + std::to_string(portNumber_ - 1),
                        vanished_ ? "No such device" : "Input/output error");
    }
    writes_.push_back(bytes);
    // When the script is used up, writes still go through but nothing more arrives.
    if (next_ >= script_.size()) return;
    // The answer to this write, then every answer chained to it.
    double start = clock_.now();
    do {
        schedule(script_[next_], start);
        // A chained answer counts its delay from the moment the previous answer's last byte
        // arrives.
        start = lineFreeMs_;
        ++next_;
    } while (next_ < script_.size() && script_[next_].chained);
}

}  // namespace qzt::fuzz
