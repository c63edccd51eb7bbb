#pragma once
// A process forked for a test, killed and reaped however the test ends: a
// failed assertion returns from the test at once, and a child left behind
// would run on for ever, holding what it holds.
//
//   ForkedChild holder([&] { take(lock); for (;;) ::pause(); });
//   ASSERT_TRUE(holder.started());
//   ...                       // any ASSERT may leave here: the child goes too
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qzt::fixtures {

class ForkedChild {
public:
    // Runs body in the child, which then exits with 0; a body that must not
    // return (a holder, a loop) never does.
    template <typename Body>
    explicit ForkedChild(Body&& body) : pid_(::fork()) {
        if (pid_ == 0) {
            std::forward<Body>(body)();
            ::_exit(0);
        }
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;
    ~ForkedChild() { kill(); }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Ends the child now; its wait status. Once reaped, it is let be.
    int kill() {
        if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
        return wait();
    }
    // Waits for the child to end by itself; its wait status.
    int wait() {
        if (pid_ > 0 && !reaped_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
        }
        return status_;
    }

private:
    pid_t pid_;
    bool reaped_ = false;
    int status_ = 0;
};

// The id of a process that has ended and been reaped, as a program killed
// with kill -9 leaves in a lock file.
inline pid_t endedProcessId() {
    ForkedChild child([] {});
    child.wait();
    return child.pid();
}

}  // namespace qzt::fixtures
