#pragma once
// A read that ended early, stopped by the user or failed half way, leaves
// the radio sending the rest of its memory for a while, and a handshake
// meanwhile goes unanswered. A note beside the port's lock, keyed on the
// device like the lock, tells a later command of any program why the radio
// does not answer yet.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qzt {

// The radio sends its configuration memory C200..CFBF: 55 packets.
constexpr int kRadioReadPackets = 55;
// A packet of 68 bytes at 2400 baud takes 283 ms on the cable; with the
// radio's pause after it, about this long, when the read has not shown its pace.
constexpr int kReadPacketPeriodMs = 435;

// How far a read got before it stopped.
struct ReadProgress {
    bool commandSent = false;  // "02" CR went out, not refused: the radio may be sending
    int packetsReceived = 0;
    int msPerPacket = 0;  // the pace the packets came at; 0 before two came
};

// How long the radio goes on sending after a read stopped there; 0 when it
// was never asked to send, or has sent all.
int radioSendingMsLeft(const ReadProgress& progress);
int radioPacketsLeft(const ReadProgress& progress);

// How a read ended before the radio's end byte.
enum class ReadEnd {
    Stopped,  // by the user
    Failed,   // a packet that did not come whole or in time, or a port that failed mid-transfer
};

struct StoppedRead {
    std::int64_t untilMs = 0;  // system clock, milliseconds since 1970
    int packetsLeft = 0;
    ReadEnd end = ReadEnd::Stopped;
};

// The note a read that ended at nowMs, as far as progress says it got,
// leaves; none when the radio was never asked to send or has sent all.
std::optional<StoppedRead> unfinishedRead(const ReadProgress& progress, ReadEnd end, std::int64_t nowMs);

// The note's file for a device in the lock folder; none when the device
// cannot be found.
std::optional<std::filesystem::path> stoppedReadFile(const std::string& device, const std::filesystem::path& folder);

// Leaves the note; a folder or file that will not take it is let be, since
// the note only improves a later message.
void noteStoppedRead(const std::string& device, const std::filesystem::path& folder, const StoppedRead& stopped);

// The note of a read whose radio is still sending at nowMs.
std::optional<StoppedRead> stoppedReadOf(const std::string& device, const std::filesystem::path& folder,
                                         std::int64_t nowMs);

// Milliseconds since 1970 by the system clock, which every program shares.
std::int64_t systemNowMs();

}  // namespace qzt
