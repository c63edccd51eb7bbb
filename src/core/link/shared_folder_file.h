#pragma once
// Small files in folders every user shares (the lock folders): read only
// when they are plain files, never through a link and without waiting on a
// FIFO, and only up to a few kilobytes, since anyone may have put them there.
#include <cstddef>
#include <filesystem>
#include <string>

namespace qzt {

// The first maxBytes bytes of the file, or "" when it is no plain file or cannot be read.
std::string readSharedFolderFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace qzt
