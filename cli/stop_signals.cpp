#include "cli/stop_signals.h"

#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/exit_codes.h"

namespace qzt::cli {

namespace {

// Constant-initialised, so the handler never meets a guard of a local static.
std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");

extern "C" void onStopSignal(int) { requests.fetch_add(1); }

// Only what a signal handler may call: write and _exit. A file being written
// is a temporary one the next write into its folder removes.
extern "C" void onEndSignal(int) {
    static constexpr char kStopped[] = "varnell-cli: stopped by the user.\n";
#ifdef _WIN32
    (void)!_write(2, kStopped, sizeof kStopped - 1);
#else
    (void)!write(STDERR_FILENO, kStopped, sizeof kStopped - 1);
#endif
    _exit(kExitRadio);
}

}  // namespace

std::atomic<int>& stopRequests() { return requests; }

void installStopSignals(bool reachesRadio) {
    void (*handler)(int) = reachesRadio ? onStopSignal : onEndSignal;
#ifdef _WIN32
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
#else
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace qzt::cli
