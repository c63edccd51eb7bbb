#include "support/scratch_folder.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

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

struct Folder {
    fs::path path;
    Folder() {
        path = baseFolder() / ("varnell-fuzz-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(path, ignored);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};
}  // namespace

const fs::path& scratchFolder() {
    static Folder folder;
    return folder.path;
}

fs::path writeScratchFile(const std::string& name, const unsigned char* data, std::size_t size) {
    const fs::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    FUZZ_CHECK(out.good());
    return path;
}

std::string readScratchFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qzt::fuzz
