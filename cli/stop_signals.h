#pragma once
// Ctrl+C, SIGTERM and SIGHUP (the terminal closed). A command that may reach
// a radio stops at its next safe point: the handler only counts them, and
// every radio session asks. A command that only reads files (and writes its
// own output through a temporary file) has no such point to wait for: it
// ends at once.
#include <atomic>

namespace qzt::cli {

// How many requests to stop have come; any at all means stop.
std::atomic<int>& stopRequests();

// Installs the handlers, and ignores SIGPIPE: a reader of our output or of a
// trace that goes away must not end a transfer half way. reachesRadio: the
// requests are counted; otherwise the program ends at the first, with a line
// on standard error and the exit status of a stop (kExitRadio).
void installStopSignals(bool reachesRadio);

}  // namespace qzt::cli
