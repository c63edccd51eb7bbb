#pragma once
// Every byte between the tool and the simulated radio, with the moment it
// reached the other side (milliseconds on the radio's clock).
#include <cstdint>
#include <string>
#include <vector>

#include "link/port.h"

namespace qzt::sim {

struct WireByte {
    double atMs = 0;
    bool fromTool = true;
    std::uint8_t value = 0;
};

using WireLog = std::vector<WireByte>;

Bytes toolBytes(const WireLog& log);
Bytes radioBytes(const WireLog& log);

// What the tool sent, two hex digits a byte ("5A30320D"): what tests compare.
std::string toolText(const WireLog& log);

// One line per run of bytes in one direction without a pause of more than
// gapMs: "   300.0 radio 06". For traces and for test failure output.
std::string transcript(const WireLog& log, double gapMs = 20);

}  // namespace qzt::sim
