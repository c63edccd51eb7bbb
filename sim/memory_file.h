#pragma once
// The simulated radio's memory on disk. Configuration files are our .qzt
// lines (files/qzt_line.h), CR LF after each; the position of a line decides
// its address, as when the tool opens one.
// Files are read and written as the tool reads and writes its own
// (readLines, replaceFileContents): no FIFO or device is read, and a reader
// never sees half a file.
#include <filesystem>

#include "files/config_file.h"
#include "files/file_result.h"
#include "files/result.h"
#include "link/port.h"

namespace qzt::sim {

// Lines a configuration file of ours holds at most (cells 0..3487): the
// most the tool opens.
constexpr int kSavedConfigLines = kMaxUnpackLines;

// The bytes from C200 on, sixteen a line; at most maxBytes of them.
Result<Bytes> readConfigurationFile(const std::filesystem::path& path, std::size_t maxBytes);

// One line per sixteen bytes from C200 on (a short last line is padded with FF).
FileResult writeConfigurationFile(const std::filesystem::path& path, const Bytes& fromC200);

FileResult writeBinaryFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace qzt::sim
