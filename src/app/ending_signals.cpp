/*
 * Lets SIGTERM, SIGINT and SIGHUP reach the program through its event loop rather than
 * interrupting it. One handler, shared by all three, writes the signal number as a single byte
 * into a non-blocking pipe. A socket notifier on the pipe's read end calls readSignals, which
 * drains the pipe and passes each number to the callback. The pipe ends and the earlier handlers
 * live at file scope, so only one instance can install them; its destructor restores the earlier
 * handlers and closes the pipe. On Windows nothing is installed.
 */
#include "app/ending_signals.h"

#include <QSocketNotifier>
#include <iterator>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qzt {

#ifndef _WIN32
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1};
struct sigaction earlier[3];

void onSignal(int number) {
    // The write may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a request to end.
    [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndingSignals::EndingSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    // An open read end means another instance already installed; either way notifier_ stays null
    // and installed() is false. O_NONBLOCK keeps the handler's write and the drain loop from ever
    // blocking.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndingSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = qzt::onSignal;
    sigemptyset(&action.sa_mask);
    // Slow system calls interrupted by these signals resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    // earlier[i] pairs with kSignals[i], so both arrays must keep the same length.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &earlier[i]);
}

EndingSignals::~EndingSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &earlier[i], nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Resetting the ends lets a later instance install again.
    pipeEnds[0] = pipeEnds[1] = -1;
}

void EndingSignals::readSignals() {
    char bytes[16];
    ssize_t count = 0;
    // Stops when the pipe is empty: the non-blocking read then returns -1 instead of waiting.
    while ((count = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) onSignal_(bytes[i]);
    }
}

#else

// Windows sends no such signals to a window program.
EndingSignals::EndingSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {}
EndingSignals::~EndingSignals() = default;
void EndingSignals::readSignals() {}

#endif

}  // namespace qzt
