#pragma once
// A file that lives in memory only (memfd), reached by a path as any file
// is: the readers open it like the real thing, without a folder to update
// or a disk to sync on every input.
#include <cstddef>
#include <filesystem>

namespace qzt::fuzz {

// The path of this process's memory file, now holding exactly these bytes.
std::filesystem::path memoryFile(const unsigned char* data, std::size_t size);

}  // namespace qzt::fuzz
