#pragma once
// The one way the program replaces a file (configuration files, Config.ini,
// the simulated radio's memory). Readers see the old file or the new one,
// never a part: the bytes go to a temporary file beside the target, synced
// to disk, then renamed over it. What the user had stays as it was meant:
//   - a symbolic link is followed and stays a link to the new file;
//   - a file the user may not write is not replaced: the write fails with
//     the system's reason, as writing it in place would;
//   - the new file keeps the old one's permissions;
//   - where no temporary file can be made (a read-only folder) but the
//     target itself may be written, it is written in place.
// Temporary files left by a writer that was killed are removed by the next
// write into the same folder.
#include <filesystem>
#include <string_view>

#include "files/file_result.h"

namespace qzt {

FileResult replaceFileContents(const std::filesystem::path& path, std::string_view contents);

// Whether replaceFileContents could write the path now, asked without
// changing anything: an existing file is opened for writing and closed, and
// a temporary file is made beside it and removed. The failure is the one
// the write would give.
FileResult checkReplaceable(const std::filesystem::path& path);

// Whether two paths reach one file: the same device and inode once links are
// followed, or, for files not made yet, the same place.
bool sameFile(const std::filesystem::path& first, const std::filesystem::path& second);

// Whether a file name is one of this writer's temporary files.
bool isWriterTemporaryName(std::string_view fileName);

}  // namespace qzt
