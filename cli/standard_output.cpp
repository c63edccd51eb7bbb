/*
 * Treats "-" as standard output, writes bytes there with a flush and reports a short write, and
 * converts line ends to CR LF.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qzt::cli {

bool isStandardOutput(const std::filesystem::path& file) { return file == "-"; }

FileResult writeStandardOutput(std::string_view bytes) {
    // errno is cleared first, so a stale value is not blamed when fwrite or fflush fails without
    // setting it.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (std::fflush(stdout) != 0 || written != bytes.size()) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "the output ended early";
        return FileResult::failure("Cannot write to standard output: " + reason + ".");
    }
    return {};
}

std::string withCrLf(std::string_view text) {
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A newline that already follows a CR is left alone, so "a\r\nb\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
    }
    // Text that does not end in a newline gets CR LF added, and empty text stays empty.
    if (!crlf.empty() && crlf.back() != '\n') crlf += "\r\n";
    return crlf;
}

}  // namespace qzt::cli
