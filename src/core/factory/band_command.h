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

// What the factory window shows while it programs a band.
class FactoryView {
public:
    virtual ~FactoryView() = default;
    virtual void setStatus(const std::string& text) = 0;
    virtual void setWaitPointer(bool wait) = 0;
    virtual void processEvents() = 0;
    virtual void beep() = 0;
};

enum class BandOutcome {
    NoBandSelected,  // nothing sent, the port not even opened
    NoHandshake,     // PingRadio got no acknowledgement and showed its message
    Programmed,      // the radio answered 06
    NoResponse,      // no answer within the wait, or anything but 06
    PortFailed,      // the serial port could not be opened or written
};

// "1" + digit + CR for band 0..5.
std::string bandCommand(int band);

// Programs the band selected in the window (none: nothing selected) over the
// main window's link, reporting in the view's status line only.
BandOutcome programBand(std::optional<int> band, ScannerLink& link, Clock& clock, FactoryView& view);

}  // namespace qzt
