#pragma once
// The files one run reads and writes, checked before any byte goes to a
// radio: no output may be an input or another output, whatever names reach
// them (links, COMn, device paths), and every output must be writable.
#include <QCommandLineParser>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/radio_target.h"

namespace qzt::cli {

class CommandFiles {
public:
    // role names the file in messages: "configuration file", "plan", ...
    void input(const std::filesystem::path& file, const std::string& role);
    // A file replaced whole when the run ends.
    void output(const std::filesystem::path& file, const std::string& role);
    // The radios' devices as inputs, and their traces (--trace) as outputs.
    void radios(const QCommandLineParser& parser, const std::vector<RadioTarget>& targets);

    // Prints the first problem and returns kExitUsage; -1 when there is none.
    int check() const;

private:
    struct Entry {
        std::filesystem::path file;
        std::string role;
        bool streamed = false;  // a trace: written as it goes, may be a device or a pipe
    };
    std::vector<Entry> inputs_;
    std::vector<Entry> outputs_;
};

// The trace of one radio: FILE, or FILE-COMn for each of several. Empty
// without --trace.
std::filesystem::path traceFor(const QCommandLineParser& parser, const RadioTarget& target, bool several);

}  // namespace qzt::cli
