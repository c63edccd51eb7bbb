/*
 * Runs a test body in a forked child and brings back the string it returns through a pipe: the
 * child writes it, and the parent reads until end of file, then reaps the child. The run counts as
 * finished only when the child exits with status 0.
 */
#include "child_process.h"

#include "forked_child.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qzt::fixtures {

namespace {
constexpr uid_t kNobody = 65534;

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // Retries on EINTR; any other failure or a zero-byte write stops quietly, so the parent
        // may get only part of the text.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace

ChildOutcome runInChild(const std::function<std::string()>& body, ChildOptions options) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {false, "no pipe"};
    ForkedChild child([&] {
        ::close(pipeEnds[0]);
        ::alarm(options.timeoutSeconds);
        if (options.unprivileged && ::geteuid() == 0) {
            // The order is groups, then group, then user, because once setuid drops root the other
            // two calls would fail. Exit 3 marks a failed drop as unfinished.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        }
        writeAll(pipeEnds[1], body());
    });
    ::close(pipeEnds[1]);
    if (!child.started()) {
        ::close(pipeEnds[0]);
        return {false, "no fork"};
    }
    ChildOutcome outcome;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        outcome.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    const int status = child.wait();
    // A child ended by the alarm does not exit normally, so finished is false, and text keeps
    // whatever arrived before it ended.
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

void openToEveryone(const std::string& folder) { ::chmod(folder.c_str(), 0777); }

}  // namespace qzt::fixtures
