#pragma once
// A radio named on the command line: a port number ("1"), "COMn", or the
// path of a serial device.
#include <optional>
#include <string>

namespace qzt::cli {

struct RadioTarget {
    int portNumber = 0;      // 1..99, or 0 when a device path is given
    std::string devicePath;  // set when no port number is
    std::string name;        // "COM1" or the path, for messages
};

// None for an empty text, a port number out of 1..99 or a COM name without one.
std::optional<RadioTarget> parseRadioTarget(const std::string& text);

}  // namespace qzt::cli
