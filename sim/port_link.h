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

// Removes linkPath if it is still our link to target, and its process file.
bool removePortLink(const std::filesystem::path& linkPath, const std::filesystem::path& target);

// "COMn.pid" beside the link "COMn": the process of the radio serving it,
// so that a link outliving its radio (kill -9) can be told and removed
// before its pseudo-terminal number goes to another program.
std::filesystem::path portProcessFile(const std::filesystem::path& linkPath);

// Records this process as the one serving linkPath.
PortLinkResult recordPortProcess(const std::filesystem::path& linkPath);

// When the process file names a process that is gone, removes it and the
// link, if that is one to a pseudo-terminal (what a simulated radio makes).
// Returns what it removed, empty when nothing.
std::string removeStalePortLink(const std::filesystem::path& linkPath);

}  // namespace qzt::sim
