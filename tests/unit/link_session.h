#pragma once
// The scanner link wired to a simulated radio on a virtual clock, with the
// view recorded: what the unit tests of the link drive. ping, read and write
// run the link with the window's words, as the window does.
#include <functional>
#include <string>
#include <vector>

#include "app/transfer_messages.h"
#include "image/scanner_image.h"
#include "link/hex_text.h"
#include "link/scanner_link.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "support/recording_view.h"

namespace qzt::test {

struct LinkSession {
    sim::SimulatedRadio radio;
    sim::VirtualClock clock;
    sim::MemoryPort port{radio, clock};
    RecordingView view{&clock};
    ScannerLink link{port, clock, view};

    std::string ping() { return pingRadioAndTell(link, view); }
    ReadResult read(LineBuffer& lines, const std::string& caption = "Reading Scanner...") {
        return readScannerAndTell(link, lines, view, caption);
    }
    WriteResult write(const ScannerImage& image, const std::function<void(const ScannerImage&)>& beforeTransfer = {}) {
        return writeScannerAndTell(link, image, beforeTransfer, view);
    }

    Bytes toolBytes() const { return sim::toolBytes(radio.wire()); }
    std::string toolText() const { return sim::toolText(radio.wire()); }
    std::string transcript() const { return sim::transcript(radio.wire()); }
};

// A byte pattern for memory and images: A5 first (a valid image), the rest
// different from its neighbours and from the erased value FF.
inline Bytes patternBytes(std::size_t count, int seed = 0) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + 3 + seed) % 0xF0);
    if (count > 0) bytes[0] = 0xA5;
    return bytes;
}

inline ScannerImage imageOf(const Bytes& bytes) {
    ScannerImage image;
    for (std::size_t k = 0; k < bytes.size() && k < static_cast<std::size_t>(kImageCells); ++k)
        image[static_cast<int>(k)] = hexText(Bytes{bytes[k]});
    return image;
}

// The values the bar was set to, in order; not its range nor its showing.
inline std::vector<int> barValues(const RecordingView& view) {
    std::vector<int> values;
    for (const std::string& line : view.linesStartingWith("bar "))
        if (line.find("..") == std::string::npos && line != "bar shown" && line != "bar hidden")
            values.push_back(std::stoi(line.substr(4)));
    return values;
}

inline std::string hexOf(const std::string& text) { return hexText(Bytes(text.begin(), text.end())); }

}  // namespace qzt::test
