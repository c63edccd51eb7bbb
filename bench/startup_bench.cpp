// Start-up of varnell: from the moment the process is started to the first
// idle moment of its event loop, with frmMain shown and the default
// configuration loaded (the program says "varnell: idle" then and ends,
// when VARNELL_BENCH_EXIT_WHEN_IDLE is set), in a prepared working
// directory. A bare window (bench_bare_window: one line edit, one button)
// starts in turn with it, run for run, so both see the same machine; the
// medians, their ratio and varnell's peak resident memory are reported.
//
//   bench_startup [runs, default 11]
//
// The platform is QT_QPA_PLATFORM, offscreen when it is not set; under Xvfb:
//   QT_QPA_PLATFORM=xcb xvfb-run -a bench_startup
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
constexpr double kGoalRatio = 1.2;  // varnell's median over the bare window's
constexpr double kGoalMb = 60;
constexpr int kRunTimeoutMs = 30000;

struct Run {
    bool ok = false;
    double ms = 0;
    double peakMb = 0;
};

Run startOnce(const char* program, const std::string& folder, const std::string& platform) {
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
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        ::setenv("VARNELL_BENCH_EXIT_WHEN_IDLE", "1", 1);
        ::execl(program, program, static_cast<char*>(nullptr));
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

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t half = times.size() / 2;
    return times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const char* platformVariable = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = platformVariable && *platformVariable ? platformVariable : "offscreen";
    qzt::bench::WorkFolder folder;
    const std::string where = folder.path().string();
    const char* const programs[2] = {VARNELL_PROGRAM, BARE_WINDOW_PROGRAM};

    // One start of each to warm the file cache; not counted.
    for (const char* program : programs) {
        if (!startOnce(program, where, platform).ok) {
            std::fprintf(stderr, "bench_startup: %s did not reach its idle moment on the %s platform\n", program,
                         platform.c_str());
            return 1;
        }
    }
    std::vector<double> times[2];
    double peakMb = 0;
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < 2; ++p) {
            const Run run = startOnce(programs[p], where, platform);
            if (!run.ok) {
                std::fprintf(stderr, "bench_startup: run %d of %s failed\n", i + 1, programs[p]);
                return 1;
            }
            times[p].push_back(run.ms);
            if (p == 0) peakMb = std::max(peakMb, run.peakMb);
        }
    }
    const double varnellMs = median(times[0]);
    const double bareMs = median(times[1]);

    std::printf("start-up of varnell and of a bare window, %s, %d interleaved runs each\n", platform.c_str(), runs);
    qzt::bench::reportInfo("varnell start-up, fastest", *std::min_element(times[0].begin(), times[0].end()), "ms");
    qzt::bench::reportInfo("varnell start-up, slowest", *std::max_element(times[0].begin(), times[0].end()), "ms");
    qzt::bench::reportInfo("bare window start-up, median", bareMs, "ms");
    const bool timeMet = qzt::bench::reportFigure("start-up to idle window, median", varnellMs, "ms", kGoalMs);
    const bool ratioMet = qzt::bench::reportFigure("start-up over the bare window's", varnellMs / bareMs, "x", kGoalRatio);
    const bool memoryMet = qzt::bench::reportFigure("peak resident memory", peakMb, "MB", kGoalMb);
    return timeMet && ratioMet && memoryMet ? 0 : 2;
}
