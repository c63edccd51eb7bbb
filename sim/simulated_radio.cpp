/*
 * Simulates the radio as a discrete-event machine driven by the caller's clock. Tool bytes enter
 * through fromTool with arrival times; takeDue and advanceTo then handle queued input bytes and
 * timers in time order up to the given time, feed them to a state machine (idle, receiving a write
 * or flash, streaming a read, silent), and return the answer bytes that are due. Answers are
 * placed on an output queue, one after another, so bytes never overlap; nextEventMs tells the
 * caller when the next thing happens. Faults are looked up at each command and at each packet, and
 * every byte in either direction is kept in a wire log.
 */
#include "sim/simulated_radio.h"

#include <algorithm>
#include <limits>

#include "image/number_reading.h"
#include "link/hex_text.h"

namespace qzt::sim {

namespace {

// Infinity stands for "no such event": it loses every std::min, and advanceTo stops once both
// input and timers are at infinity for any finite time.
constexpr double kNever = std::numeric_limits<double>::infinity();
// The radio's own copy of the protocol's bytes, not link/protocol_bytes.h:
// the simulated radio is an independent check of the program, so a wrong
// byte on the program's side fails a test instead of agreeing with itself.
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kReject = 0x15;
constexpr std::uint8_t kSyncLost = 0x17;
constexpr std::uint8_t kAbort = 0x00;
constexpr std::uint8_t kEndOfData = 0xFF;
constexpr std::uint8_t kEndMarker = 0xEE;
// A write or flash packet: two address bytes, 64 data bytes and the trailer CC 0D.
constexpr std::size_t kPacketBytes = 68;
constexpr std::uint32_t kBlockBytes = 64;
// A line command longer than this is dropped as noise.
constexpr std::size_t kLongestCommand = 8;

std::string addressText(std::uint32_t address) {
    // Only the low 16 bits are shown: 0xC240 gives the bytes C2 40.
    return hexText(Bytes{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)});
}

}  // namespace

SimulatedRadio::SimulatedRadio(RadioTiming timing)
    : timing_(timing), config_(kConfigEnd - kConfigStart, 0xFF), firmware_(kFirmwareEnd - kFirmwareStart, 0xFF) {}

std::uint8_t SimulatedRadio::byteAt(std::uint32_t address) const {
    // An address in neither area reads as erased, FF.
    if (address >= kConfigStart && address < kConfigEnd) return config_[address - kConfigStart];
    if (address >= kFirmwareStart && address < kFirmwareEnd) return firmware_[address - kFirmwareStart];
    return 0xFF;
}

// Bytes outside both areas are dropped but the address still advances, so a run crossing an area's
// end stores only the part inside.
void SimulatedRadio::setBytes(std::uint32_t address, const Bytes& bytes) {
    for (std::uint8_t b : bytes) {
        if (address >= kConfigStart && address < kConfigEnd) config_[address - kConfigStart] = b;
        else if (address >= kFirmwareStart && address < kFirmwareEnd) firmware_[address - kFirmwareStart] = b;
        ++address;
    }
}

// ---- the wire ----

void SimulatedRadio::fromTool(const Bytes& bytes, double atMs) {
    for (std::uint8_t b : bytes) {
        // A byte never arrives before the one before it; with pacing each adds byteMs, so three
        // bytes sent at 0 with 4.17 ms a byte arrive at 4.17, 8.34 and 12.51.
        double arrival = std::max(atMs, lastInputArrivalMs_);
        if (timing_.paceInput) arrival += timing_.byteMs;
        lastInputArrivalMs_ = arrival;
        input_.push_back({arrival, b});
        wire_.push_back({arrival, true, b});
    }
}

void SimulatedRadio::advanceTo(double nowMs) {
    // Input and timers are taken strictly in time order, with a timer winning a tie; the next
    // timer is recomputed each round because handling one byte can start, move or cancel timers.
    for (;;) {
        const double inputAt = input_.empty() ? kNever : input_.front().atMs;
        const double timerAt = nextTimerMs();
        if (std::min(inputAt, timerAt) > nowMs) break;
        if (timerAt <= inputAt) {
            fireTimer(timerAt);
        } else {
            const Timed next = input_.front();
            input_.pop_front();
            processByte(next.atMs, next.value);
        }
    }
}

// Output goes to the wire log only when taken, stamped with its scheduled time.
Bytes SimulatedRadio::takeDue(double nowMs) {
    advanceTo(nowMs);
    Bytes due;
    while (!output_.empty() && output_.front().atMs <= nowMs) {
        due.push_back(output_.front().value);
        wire_.push_back({output_.front().atMs, false, output_.front().value});
        output_.pop_front();
    }
    return due;
}

// Infinity when nothing at all is pending; output counts too, so the caller wakes to collect it.
double SimulatedRadio::nextEventMs() const {
    double next = nextTimerMs();
    if (!input_.empty()) next = std::min(next, input_.front().atMs);
    if (!output_.empty()) next = std::min(next, output_.front().atMs);
    return next;
}

WireLog SimulatedRadio::wire() const {
    WireLog log = wire_;
    // Input is logged when received and output when taken, so the log is sorted by time; the
    // stable sort keeps bytes with equal times in their logged order.
    std::stable_sort(log.begin(), log.end(), [](const WireByte& a, const WireByte& b) { return a.atMs < b.atMs; });
    return log;
}

// New bytes start after everything already scheduled, and each byte's time is the end of its own
// transfer: with byteMs 4.17, two bytes from 10 land at 14.17 and 18.34; with byteMs 0 all land at
// the start.
void SimulatedRadio::schedule(const Bytes& bytes, double startMs) {
    double t = std::max(startMs, outputEndMs_);
    for (std::uint8_t b : bytes) {
        t += timing_.byteMs;
        output_.push_back({t, b});
    }
    outputEndMs_ = std::max(outputEndMs_, t);
}

// Several late faults add up, through lateMs.
void SimulatedRadio::answer(const Bytes& bytes, double t) { schedule(bytes, t + timing_.answerMs + lateMs()); }

void SimulatedRadio::event(const std::string& text) {
    if (onEvent) onEvent(text);
}

// ---- faults ----

bool SimulatedRadio::hasFault(Fault::Kind kind) const {
    return std::any_of(faults_.begin(), faults_.end(), [kind](const Fault& f) { return f.kind == kind; });
}

const Fault* SimulatedRadio::findFault(Fault::Kind kind, int packet) const {
    for (const Fault& f : faults_)
        if (f.kind == kind && f.packet == packet) return &f;
    return nullptr;
}

const Fault* SimulatedRadio::findFault(Fault::Kind kind, Command command) const {
    for (const Fault& f : faults_)
        if (f.kind == kind && f.command == command) return &f;
    return nullptr;
}

double SimulatedRadio::lateMs() const {
    double late = 0;
    for (const Fault& f : faults_)
        if (f.kind == Fault::Kind::Late) late += f.ms;
    return late;
}

Bytes SimulatedRadio::replyFor(Command command) const {
    // The first Reply fault for this command wins; without one the answer is a single 06.
    if (const Fault* f = findFault(Fault::Kind::Reply, command)) return f->bytes;
    return {kAck};
}

// ---- the machine ----

double SimulatedRadio::nextTimerMs() const {
    double next = kNever;
    // Three timers: the end of a streamed read, the quiet time after an EE, and the reset that
    // ends a write, a silent spell or a half-typed command after resetAfterMs with no input.
    if (state_ == State::Streaming) next = std::min(next, busyUntilMs_);
    if (endPending_) next = std::min(next, endAtMs_);
    if (state_ == State::Receiving || state_ == State::Silent || !command_.empty())
        next = std::min(next, lastInputMs_ + timing_.resetAfterMs);
    return next;
}

void SimulatedRadio::fireTimer(double t) {
    // The checks follow the same order as the timers' priority: a pending end first, then a
    // finished stream, and otherwise it was the reset timer that fired.
    if (endPending_ && endAtMs_ <= t) {
        finishTransfer();
    } else if (state_ == State::Streaming && busyUntilMs_ <= t) {
        state_ = State::Idle;
        event("read sent");
    } else {
        resetToIdle(state_ == State::Silent ? "silent spell over" : "transfer timed out");
    }
}

void SimulatedRadio::processByte(double t, std::uint8_t b) {
    // Input time is recorded even when the byte is ignored, so bytes sent to a silent radio keep
    // extending its silent spell.
    lastInputMs_ = t;
    switch (state_) {
    case State::Silent:
    case State::Streaming: return;  // deaf, or busy sending
    case State::Idle: commandByte(t, b); return;
    case State::Receiving: packetByte(t, b); return;
    }
}

void SimulatedRadio::commandByte(double t, std::uint8_t b) {
    // Z counts as the handshake only as the first byte of a line; inside a line it is an ordinary
    // character. With FallbackOnly it is dropped entirely, not even buffered.
    if (b == 'Z' && command_.empty()) {
        if (hasFault(Fault::Kind::FallbackOnly)) return;
        answerCommand(Command::Handshake, t);
        return;
    }
    if (b == '\r') {
        const std::string command = command_;
        command_.clear();
        dispatch(command, t);
        return;
    }
    // Filler bytes and line noise drop a half-typed command.
    if (b < 0x20 || b > 0x7E || command_.size() >= kLongestCommand) {
        command_.clear();
        return;
    }
    command_.push_back(static_cast<char>(b));
}

// True only when the answer starts with 06, so a Reply fault that replaces the acknowledgement
// also keeps the read, write, flash or band change from starting.
bool SimulatedRadio::answerCommand(Command command, double t) {
    // The radio goes silent before answering, so the command itself gets no reply.
    if (findFault(Fault::Kind::SilentAfter, command)) {
        goSilent(t, "silent after " + commandName(command));
        return false;
    }
    const Bytes reply = replyFor(command);
    answer(reply, t);
    return !reply.empty() && reply[0] == kAck;
}

void SimulatedRadio::dispatch(const std::string& command, double t) {
    if (command == "00") {
        answerCommand(Command::Fallback, t);
    } else if (command == "02") {
        if (answerCommand(Command::Read, t)) startStream();
    } else if (command == "03" || command == "04") {
        const bool flash = command == "04";
        // Each write or flash starts with fresh per-transfer state: packet numbers from 0, no
        // partial frame, no reject counts, no pending end.
        if (!answerCommand(flash ? Command::Flash : Command::Write, t)) return;
        state_ = State::Receiving;
        area_ = flash ? MemoryArea::Firmware : MemoryArea::Configuration;
        packetIndex_ = 0;
        frame_.clear();
        rejected_.clear();
        endPending_ = false;
        // Flash memory is erased before it is programmed.
        if (flash) std::fill(firmware_.begin(), firmware_.end(), 0xFF);
        event(flash ? "receiving firmware" : "receiving configuration");
    } else if (command.size() == 2 && command[0] == '1' && isDecimalDigit(command[1])) {
        const int band = command[1] - '0';
        if (band > 5) {
            answer({kReject}, t);
            return;
        }
        if (!answerCommand(Command::Band, t)) return;
        const bool changed = band != band_;
        band_ = band;
        if (changed && onBandChanged) onBandChanged(band_);
    } else {
        event("ignored command \"" + command + "\"");
    }
}

void SimulatedRadio::startStream() {
    // The read starts after any answer still being sent, e.g. the 06 to "02", plus streamStartMs.
    double start = outputEndMs_ + timing_.streamStartMs;
    bool whole = true;
    for (int p = 0; p < readPackets_; ++p) {
        // A SilentFrom fault ends the read before that packet and leaves out the closing FF.
        if (findFault(Fault::Kind::SilentFrom, p)) {
            event("read stops at packet " + std::to_string(p));
            whole = false;
            break;
        }
        // Packet p carries the 64 bytes from kConfigStart + 64 × p, with its address in front and
        // CC 0D behind, the same layout a write packet has.
        const std::uint32_t address = kConfigStart + static_cast<std::uint32_t>(p) * kBlockBytes;
        Bytes packet{static_cast<std::uint8_t>((address >> 8) & 0xFF), static_cast<std::uint8_t>(address & 0xFF)};
        for (std::uint32_t i = 0; i < kBlockBytes; ++i) packet.push_back(byteAt(address + i));
        packet.push_back(0xCC);
        packet.push_back(0x0D);
        double pause = timing_.packetPauseMs;
        if (const Fault* partial = findFault(Fault::Kind::Partial, p)) {
            // A partial packet keeps only its first count bytes, then waits partialPauseMs instead
            // of the usual pause.
            packet.resize(static_cast<std::size_t>(partial->count));
            pause = timing_.partialPauseMs;
        }
        schedule(packet, start);
        start = outputEndMs_ + pause;
    }
    if (whole) schedule({kEndOfData}, start);
    state_ = State::Streaming;
    // The radio ignores input until its last byte has been sent; the timer then returns it to
    // idle.
    busyUntilMs_ = outputEndMs_;
    // The count reported is readPackets_ even when a SilentFrom fault stopped the read early.
    event("sending " + std::to_string(readPackets_) + " packets");
}

void SimulatedRadio::packetByte(double t, std::uint8_t b) {
    // An EE at the start of a frame may end the transfer: it is held and the transfer ends only if
    // endQuietMs pass with no further byte.
    if (frame_.empty() && b == kEndMarker && !endPending_) {
        endPending_ = true;
        endAtMs_ = t + timing_.endQuietMs;
        return;
    }
    if (endPending_) {
        // Something followed at once: the EE began a packet.
        endPending_ = false;
        frame_.push_back(kEndMarker);
    }
    frame_.push_back(b);
    if (frame_.size() == kPacketBytes) completePacket(t);
}

void SimulatedRadio::completePacket(double t) {
    // Only acknowledged packets advance packetIndex_, so a resent packet keeps its number and
    // faults keyed to it apply again.
    const int k = packetIndex_;
    const std::uint32_t address = (static_cast<std::uint32_t>(frame_[0]) << 8) | frame_[1];
    const bool trailerOk = frame_[66] == 0xCC && frame_[67] == 0x0D;
    // The whole 64-byte block must fit in the area the transfer targets: a configuration packet
    // addressed into firmware is refused.
    const bool addressOk = area_ == MemoryArea::Configuration
                               ? address >= kConfigStart && address + kBlockBytes <= kConfigEnd
                               : address >= kFirmwareStart && address + kBlockBytes <= kFirmwareEnd;
    Bytes data(frame_.begin() + 2, frame_.begin() + 66);
    frame_.clear();

    // The checks run in a fixed order: silence, abort, lost sync (fault or bad trailer), reject
    // fault, bad address, then the reply; only the first that applies answers.
    if (findFault(Fault::Kind::SilentFrom, k)) {
        goSilent(t, "silent from packet " + std::to_string(k));
        return;
    }
    if (findFault(Fault::Kind::Abort, k)) {
        answer({kAbort}, t);
        resetToIdle("aborted at packet " + std::to_string(k));
        return;
    }
    if (findFault(Fault::Kind::SyncLost, k) || !trailerOk) {
        answer({kSyncLost}, t);
        resetToIdle("sync lost at packet " + std::to_string(k));
        return;
    }
    // Rejects are counted per packet number, so "reject:3:2" refuses the first two copies of
    // packet 3 and accepts the third.
    if (const Fault* reject = findFault(Fault::Kind::Reject, k); reject && rejected_[k] < reject->count) {
        ++rejected_[k];
        answer({kReject}, t);
        return;
    }
    if (!addressOk) {
        event("rejected packet for address " + addressText(address));
        answer({kReject}, t);
        return;
    }
    const Bytes reply = replyFor(Command::Packet);
    answer(reply, t);
    // The data is stored only when the reply starts with 06; a replaced reply such as 06 06 still
    // counts as an acknowledgement.
    if (!reply.empty() && reply[0] == kAck) {
        if (const Fault* corrupt = findFault(Fault::Kind::Corrupt, k); corrupt && area_ == MemoryArea::Configuration) {
            // Corrupt acts only on configuration writes and flips the lowest bit of one data byte
            // after the acknowledgement has been scheduled.
            data[static_cast<std::size_t>(corrupt->offset)] ^= 0x01;
            event("stored packet " + std::to_string(k) + " with data byte " + std::to_string(corrupt->offset) +
                  " wrong");
        }
        setBytes(address, data);
        ++packetIndex_;
    }
}

void SimulatedRadio::finishTransfer() {
    endPending_ = false;
    state_ = State::Idle;
    // packetIndex_ here is the number of packets acknowledged in this transfer.
    if (area_ == MemoryArea::Configuration) ++completedWrites_;
    else ++completedFlashes_;
    event(std::string(area_ == MemoryArea::Configuration ? "configuration" : "firmware") + " written: " +
          std::to_string(packetIndex_) + " packets");
    if (onTransferCompleted) onTransferCompleted(area_);
}

void SimulatedRadio::goSilent(double t, const std::string& why) {
    state_ = State::Silent;
    // Entering silence restarts the reset timer, so the spell lasts resetAfterMs from now or from
    // the last input after it.
    lastInputMs_ = t;
    frame_.clear();
    endPending_ = false;
    event(why);
}

// Scheduled output is kept, so an answer already queued, such as the 00 of an abort, still goes
// out after the reset.
void SimulatedRadio::resetToIdle(const std::string& why) {
    state_ = State::Idle;
    frame_.clear();
    command_.clear();
    endPending_ = false;
    event(why);
}

}  // namespace qzt::sim
