/*
 * Splits the logged bytes by direction and formats them either as hex text or as a transcript of
 * timed runs, one line per run.
 */
#include "sim/wire_log.h"

#include <cstdio>

#include "link/hex_text.h"

namespace qzt::sim {

namespace {

Bytes bytesFrom(const WireLog& log, bool fromTool) {
    Bytes bytes;
    for (const WireByte& b : log)
        if (b.fromTool == fromTool) bytes.push_back(b.value);
    return bytes;
}

}  // namespace

Bytes toolBytes(const WireLog& log) { return bytesFrom(log, true); }

Bytes radioBytes(const WireLog& log) { return bytesFrom(log, false); }

std::string toolText(const WireLog& log) { return hexText(toolBytes(log)); }

std::string transcript(const WireLog& log, double gapMs) {
    std::string text;
    const WireByte* previous = nullptr;
    char buffer[48];
    for (const WireByte& b : log) {
        // A run starts at the first byte, on a change of direction, or after a gap longer than
        // gapMs; with gapMs 20, radio bytes at 300.0 and 321.0 land on two lines.
        const bool newRun = !previous || previous->fromTool != b.fromTool || b.atMs - previous->atMs > gapMs;
        if (newRun) {
            if (previous) text += '\n';
            std::snprintf(buffer, sizeof buffer, "%10.1f %-5s", b.atMs, b.fromTool ? "tool" : "radio");
            text += buffer;
        }
        std::snprintf(buffer, sizeof buffer, " %02X", b.value);
        text += buffer;
        previous = &b;
    }
    if (previous) text += '\n';
    return text;
}

}  // namespace qzt::sim
