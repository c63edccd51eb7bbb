/*
 * Wraps another port and passes every call through, writing one timestamped line to the sink for
 * each write, each non-empty batch taken, each open or close and each failed open or write. Times
 * are milliseconds on the steady clock since construction. isTraceLine recognises the same layout,
 * so an earlier trace can be told from other text.
 */
#include "link/tracing_port.h"

#include <cstdio>

#include "image/scanner_image.h"

namespace qzt {

TracingPort::TracingPort(Port& inner, Sink sink)
    : inner_(inner), sink_(std::move(sink)), start_(std::chrono::steady_clock::now()) {}

std::string traceLine(double milliseconds, const std::string& direction, const Bytes& bytes) {
    char stamp[32];
    // %11.3f pads to eleven characters with three decimals, so 1234.5678 becomes "   1234.568".
    std::snprintf(stamp, sizeof stamp, "%11.3f", milliseconds);
    std::string line = std::string(stamp) + " " + direction;
    for (std::uint8_t b : bytes) line += " " + hexByte(b);
    return line;
}

bool isTraceLine(std::string_view line) {
    auto digits = [&](std::size_t from) {
        std::size_t to = from;
        while (to < line.size() && line[to] >= '0' && line[to] <= '9') ++to;
        return to - from;
    };
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return false;
    const std::size_t whole = digits(at);
    // The whole digits must be followed by a dot, then exactly three decimals, as %11.3f writes
    // them.
    if (whole == 0 || at + whole >= line.size() || line[at + whole] != '.') return false;
    at += whole + 1;
    if (digits(at) != 3) return false;
    at += 3;
    const std::string_view rest = line.substr(at);
    for (const std::string_view direction : {" ->", " <-", " --", " !!"}) {
        // The direction must end the line or be followed by a space, so " ->x" is rejected.
        if (rest.substr(0, 3) == direction && (rest.size() == 3 || rest[3] == ' ')) return true;
    }
    return false;
}

void TracingPort::record(const std::string& direction, const std::string& what) {
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start_;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%11.3f", since.count());
    sink_(std::string(stamp) + " " + direction + " " + what);
}

void TracingPort::open() {
    try {
        inner_.open();
    } catch (const PortError& error) {
        record("!!", "open failed: " + error.reason());
        throw;
    }
    record("--", "open");
}

void TracingPort::close() {
    // Closing a port that is already closed leaves no line.
    if (inner_.isOpen()) record("--", "close");
    inner_.close();
}

Bytes TracingPort::takeAll() {
    Bytes bytes = inner_.takeAll();
    // Polls that find nothing leave no line, so the trace holds only bytes that actually came.
    if (!bytes.empty()) {
        const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start_;
        sink_(traceLine(since.count(), "<-", bytes));
    }
    return bytes;
}

void TracingPort::write(const Bytes& bytes) {
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start_;
    // Logged before the write, so a failing write shows what was attempted, followed by its "!!"
    // line.
    sink_(traceLine(since.count(), "->", bytes));
    try {
        inner_.write(bytes);
    } catch (const PortError& error) {
        record("!!", "write failed: " + error.reason());
        throw;
    }
}

}  // namespace qzt
