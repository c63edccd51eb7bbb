// Start-up of varnell: from the moment the process is started to the first
// idle moment of its event loop, with frmMain shown and the default
// configuration loaded (the program says "varnell: idle" then and ends,
// when VARNELL_BENCH_EXIT_WHEN_IDLE is set). Offscreen, in a prepared
// working directory; the median of the runs, and the peak resident memory.
//
//   bench_startup [runs, default 21]
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/goal.h"
#include "support/work_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 150;
constexpr double kGoalMb = 60;
constexpr int kRunTimeoutMs = 30000;

struct Run {
    bool ok = false;
    double ms = 0;
    double peakMb = 0;
};

Run startOnce(const std::string& folder) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const Clock::time_point started = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);  // Qt's offscreen notes
        if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("VARNELL_BENCH_EXIT_WHEN_IDLE", "1", 1);
        ::execl(VARNELL_PROGRAM, VARNELL_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);

    Run run;
    std::string seen;
    for (;;) {
        const auto waited = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (waited > kRunTimeoutMs) break;
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("varnell: idle\n") != std::string::npos) {
            run.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            run.ok = true;
            break;
        }
    }
    ::close(out[0]);
    if (!run.ok) ::kill(child, SIGKILL);

    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.ok = false;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    qzt::bench::WorkFolder folder;

    // One start to warm the file cache; not counted.
    if (!startOnce(folder.path().string()).ok) {
        std::fprintf(stderr, "bench_startup: %s did not reach its idle moment\n", VARNELL_PROGRAM);
        return 1;
    }
    std::vector<double> times;
    double peakMb = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = startOnce(folder.path().string());
        if (!run.ok) {
            std::fprintf(stderr, "bench_startup: run %d failed\n", i + 1);
            return 1;
        }
        times.push_back(run.ms);
        peakMb = std::max(peakMb, run.peakMb);
    }
    std::sort(times.begin(), times.end());
    const double median = runs % 2 ? times[times.size() / 2]
                                   : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;

    std::printf("start-up of varnell, offscreen, %d runs\n", runs);
    qzt::bench::reportInfo("start-up, fastest", times.front(), "ms");
    qzt::bench::reportInfo("start-up, slowest", times.back(), "ms");
    const bool timeMet = qzt::bench::reportFigure("start-up to idle window, median", median, "ms", kGoalMs);
    const bool memoryMet = qzt::bench::reportFigure("peak resident memory", peakMb, "MB", kGoalMb);
    return timeMet && memoryMet ? 0 : 2;
}
