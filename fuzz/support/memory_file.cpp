/*
 * Keeps one memory file for the whole process, empties it on each call and writes the bytes at
 * their offsets, so any reader can open the input by its /proc/self/fd path.
 */
#include "support/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "support/fuzz_check.h"

namespace qzt::fuzz {

std::filesystem::path memoryFile(const unsigned char* data, std::size_t size) {
    // A function-local static: the file is made on the first call and reused by every later one.
    static const int fd = ::memfd_create("varnell-fuzz-input", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace qzt::fuzz
