#pragma once
// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) ask every radio session
// to stop at its next safe point; the handler only counts them.
#include <atomic>

namespace qzt::cli {

// How many requests to stop have come; any at all means stop.
std::atomic<int>& stopRequests();

// Installs the handlers, and ignores SIGPIPE: a reader of our output or of a
// trace that goes away must not end a transfer half way.
void installStopSignals();

}  // namespace qzt::cli
