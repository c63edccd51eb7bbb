#pragma once
// The entry COMn that makes the simulated radio the tool's serial port n:
// a symbolic link to the pseudo-terminal's device in the chosen folder.
#include <filesystem>
#include <string>

namespace qzt::sim {

struct PortLinkResult {
    bool ok = true;
    std::string message;  // what was done, or why not
};

// Makes linkPath a symbolic link to target. An existing link to a
// pseudo-terminal, or to nothing any more, is one a simulated radio left and
// is replaced; a file, a folder or a link to anything else (a real adapter)
// belongs to the user and is refused.
PortLinkResult linkPortDevice(const std::filesystem::path& linkPath, const std::filesystem::path& target);

// Removes linkPath if it is still our link to target.
bool removePortLink(const std::filesystem::path& linkPath, const std::filesystem::path& target);

}  // namespace qzt::sim
