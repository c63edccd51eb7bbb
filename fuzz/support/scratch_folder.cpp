/*
 * Makes one temporary folder per process and reads and writes whole files inside it. The folder
 * goes under /dev/shm when that is a writable directory, and under the system's temporary
 * directory otherwise.
 */
#include "support/scratch_folder.h"

#include <system_error>

#include <unistd.h>

#include "shared/temp_folder.h"
#include "support/fuzz_check.h"

namespace qzt::fuzz {

namespace fs = std::filesystem;

namespace {
// Memory-backed where the system has it: the writers sync every file.
fs::path baseFolder() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}
}  // namespace

const fs::path& scratchFolder() {
    // Made on the first call, so every file of a run shares this one folder.
    static const testing::TempFolder folder("varnell-fuzz-", baseFolder());
    return folder.path();
}

fs::path writeScratchFile(const std::string& name, const unsigned char* data, std::size_t size) {
    const fs::path path = scratchFolder() / name;
    // A failed write stops the run through FUZZ_CHECK, so a reader is never handed a stale file.
    FUZZ_CHECK(testing::writeBytes(path, std::string(reinterpret_cast<const char*>(data), size)));
    return path;
}

std::string readScratchFile(const fs::path& path) { return testing::readBytes(path); }

}  // namespace qzt::fuzz
