#pragma once
// What a radio operation did, so the front end decides what follows (loading
// a read into the image, the boxes and lines that tell the user).
#include <cstdint>
#include <string>

namespace qzt {

// A block transfer (configuration write or firmware flash).
enum class TransferOutcome {
    Completed,       // every packet acknowledged, end marker EE sent
    Aborted,         // the radio answered "00"
    NoResponse,      // no answer to a packet; the radio waits for the filler bytes
    SyncLost,        // the radio answered "17"
    TooManyRejects,  // one packet refused ("15") more often than we resend it; no filler
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Completed;
    int packetIndex = -1;       // the packet the transfer stopped at; -1 when it completed
    std::uint16_t address = 0;  // that packet's address
    int refusals = 0;           // how often the radio refused that packet ("15")
    std::string reply;          // the radio's answer that ended it, as hex text; empty for none
    int packetsAccepted = 0;    // acknowledged packets: what the radio holds of the transfer

    bool completed() const { return outcome == TransferOutcome::Completed; }
};

enum class ReadOutcome {
    NoHandshake,  // PingRadio got no acknowledgement
    Refused,      // "02" CR not answered with "06"
    ReadError,    // a packet did not arrive whole: nothing to load
    Complete,     // packets up to the end byte FF are in the line buffer
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::NoHandshake;
    int packetIndex = -1;  // ReadError: the packet that did not arrive whole
    std::string reply;     // NoHandshake: the radio's last bytes; Refused, ReadError: what came instead
    int cellsRead = 0;     // Complete: cells 0 .. cellsRead-1 came from the radio

    bool operator==(ReadOutcome other) const { return outcome == other; }
};

enum class WriteOutcome {
    Refused,  // "03" CR not answered with "06": nothing shown, nothing sent
    Completed,
    Aborted,
    NoResponse,
    SyncLost,
    TooManyRejects,
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Refused;
    std::string reply;        // Refused: what came instead of "06"
    TransferResult transfer;  // once the radio took "03" CR

    bool operator==(WriteOutcome other) const { return outcome == other; }
};

}  // namespace qzt
