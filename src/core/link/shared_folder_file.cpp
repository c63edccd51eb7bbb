/*
 * Reads at most maxBytes of a regular file, opened without following a link or blocking on a FIFO;
 * the text is empty on Windows, when the file cannot be opened, or when it is not a regular file.
 */
#include "link/shared_folder_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qzt {

std::string readSharedFolderFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::string text;
#ifdef _WIN32
    (void)file;
    (void)maxBytes;
#else
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return text;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[256];
        for (ssize_t n; text.size() < maxBytes && (n = ::read(descriptor, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        // Reads come in chunks of up to 256 bytes, so with maxBytes 128 one read may bring 256,
        // which is cut back here.
        if (text.size() > maxBytes) text.resize(maxBytes);
    }
    ::close(descriptor);
#endif
    return text;
}

}  // namespace qzt
