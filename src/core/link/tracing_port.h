#pragma once
// A port that records every byte both ways, for bug reports: one line per
// write or per batch received, with the milliseconds since the trace began
// and the direction ("->" to the radio, "<-" from it).
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "link/port.h"

namespace qzt {

class TracingPort : public Port {
public:
    using Sink = std::function<void(const std::string& line)>;
    TracingPort(Port& inner, Sink sink);

    void setPortNumber(int portNumber) override { inner_.setPortNumber(portNumber); }
    int portNumber() const override { return inner_.portNumber(); }
    void open() override;
    void close() override;
    bool isOpen() const override { return inner_.isOpen(); }
    std::size_t bytesWaiting() override { return inner_.bytesWaiting(); }
    Bytes takeAll() override;
    void write(const Bytes& bytes) override;

private:
    void record(const std::string& direction, const std::string& what);

    Port& inner_;
    Sink sink_;
    std::chrono::steady_clock::time_point start_;
};

// "   1234.567 -> 5A 30 30 0D"
std::string traceLine(double milliseconds, const std::string& direction, const Bytes& bytes);

// Whether a line is one a trace holds: milliseconds with three decimals, then
// "->", "<-", "--" or "!!". Tells an earlier trace by its first line.
bool isTraceLine(std::string_view line);

}  // namespace qzt
