#pragma once
// How a radio operation ended, so the window decides what follows (loading a
// read into the image, the caption after a write or a flash).

namespace qzt {

// A block transfer (configuration write or firmware flash).
enum class TransferOutcome {
    Completed,       // every packet acknowledged, end marker EE sent
    Aborted,         // the radio answered "00"
    NoResponse,      // no answer to a packet; the filler bytes have gone out
    SyncLost,        // the radio answered "17"
    TooManyRejects,  // one packet refused ("15") more often than we resend it; no filler
};

enum class ReadOutcome {
    NoHandshake,  // PingRadio got no acknowledgement; it has shown its message
    Refused,      // "02" CR not answered with "06": nothing shown
    ReadError,    // a packet did not arrive whole: "Read Error!" shown, nothing to load
    Complete,     // packets up to the end byte FF are in the line buffer
};

enum class WriteOutcome {
    Refused,  // "03" CR not answered with "06": nothing shown, nothing sent
    Completed,
    Aborted,
    NoResponse,
    SyncLost,
    TooManyRejects,
};

}  // namespace qzt
