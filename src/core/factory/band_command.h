#pragma once
// The factory band command: "1", the band number as one digit, CR (band 3
// goes out as 31 33 0D); the radio answers 06 when it takes the band. Band
// numbers are those of the Frequency Band menu: 0 140-170, 1 440-470,
// 2 420-450, 3 450-480, 4 480-510, 5 210-240 MHz.
#include <optional>
#include <string>

#include "image/channel_math.h"

namespace qzt {

class Clock;
class ScannerLink;

constexpr int kBandAnswerMs = 500;  // one wait, then one look at the answer

// What the factory window shows while it programs a band: the status line
// says so and the pointer waits. The front end ends the wait when it has
// told the outcome.
class FactoryView {
public:
    virtual ~FactoryView() = default;
    virtual void setStatus(const std::string& text) = 0;
    virtual void setWaitPointer(bool wait) = 0;
    virtual void processEvents() = 0;
};

enum class BandOutcome {
    NoBandSelected,  // nothing sent, the port not even opened
    NoHandshake,     // PingRadio got no acknowledgement
    Programmed,      // the radio answered 06
    NoResponse,      // no answer within the wait, or anything but 06
    PortFailed,      // the serial port could not be opened or written
};

struct BandResult {
    BandOutcome outcome = BandOutcome::NoBandSelected;
    std::string reply;        // the radio's answer to the handshake or to the band command
    std::string portFailure;  // PortFailed: the port named with what it said

    bool operator==(BandOutcome other) const { return outcome == other; }
};

// "1" + digit + CR for band 0..5.
std::string bandCommand(int band);

// Programs the band selected in the window (none: nothing selected) over the
// main window's link.
BandResult programBand(std::optional<int> band, ScannerLink& link, Clock& clock, FactoryView& view);

}  // namespace qzt
