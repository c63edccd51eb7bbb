#pragma once
// The --trace file: made (or emptied) before any byte goes to the radio and
// written a line at a time. A write that fails ends the trace, never the
// transfer; the run tells of it at its end.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qzt::cli {

// The trace cannot be opened; the run stops before any byte goes out.
class TraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A trace names a side output in passing, so it may replace only an earlier
// trace (known by its first line), an empty file, a device or a pipe. Why
// the file at path may not become the trace; empty when it may.
std::string traceReplaceProblem(const std::filesystem::path& path);

class TraceFile {
public:
    explicit TraceFile(const std::filesystem::path& path);  // throws TraceError
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void write(const std::string& line);

    // Why the trace is incomplete; empty when it holds everything.
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    int linesWritten_ = 0;
    std::string problem_;
};

}  // namespace qzt::cli
