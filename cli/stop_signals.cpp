#include "cli/stop_signals.h"

#include <csignal>

namespace qzt::cli {

namespace {

// Constant-initialised, so the handler never meets a guard of a local static.
std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");

extern "C" void onStopSignal(int) { requests.fetch_add(1); }

}  // namespace

std::atomic<int>& stopRequests() { return requests; }

void installStopSignals() {
#ifdef _WIN32
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
#else
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace qzt::cli
