#pragma once
// The one way the program reads a file: opened without waiting on anyone (a
// FIFO would otherwise block until a writer comes), refused unless it is a
// regular file after following links, and read only up to what its format
// can hold, so /dev/zero or a huge file cannot fill the memory.
#include <cstddef>
#include <filesystem>
#include <string>

#include "files/result.h"

namespace qzt {

// What a file is to the user, for the messages, and the most bytes its
// format can hold.
struct FileKind {
    const char* description;  // "configuration file", "settings file", ...
    std::size_t maxBytes;
};

struct FileBytes {
    std::string bytes;       // at most kind.maxBytes of them
    bool overLimit = false;  // the file holds more than kind.maxBytes
};

// Reads the file; an error names the path, what it is and why it was
// refused. A file larger than the limit is not an error here: its first
// maxBytes bytes come back with overLimit set, so a caller can say which
// line broke the format.
Result<FileBytes> readBoundedFile(const std::filesystem::path& path, const FileKind& kind);

// "the settings file "/x/Config.ini" holds more than 1024 bytes, ..." for a
// caller that refuses an over-limit file as a whole.
std::string tooLargeMessage(const std::filesystem::path& path, const FileKind& kind);

// The path in double quotes, as every file message shows it.
std::string quotedPath(const std::filesystem::path& path);

}  // namespace qzt
