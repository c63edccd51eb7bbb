// The radio's history over a full backups folder, as the window and
// varnell-cli list it.
//
//   readHistory, 1,000 backups, median of 11        (goal <= 200 ms)
//     every entry, its model, band and channels, and the summary of what
//     changed since the entry before it of the same model and band, with
//     the summaries kept beside the backups by the listing before.
//   readHistory with nothing kept (the first listing, or after the cache
//     was removed): every configuration read and compared; no goal.
//   varnell-cli history, 1,000 backups, median of 11 (goal <= 200 ms)
//     the whole process, printing every line.
//
//   bench_history
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/backups.h"
#include "history/history_list.h"
#include "history/summary_cache.h"
#include "support/backup_year.h"
#include "support/goal.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int kBackups = qzt::bench::kYearOfBackups;
constexpr int kRuns = 11;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const qzt::bench::WorkFolder work;
    const fs::path folder = qzt::backupFolder(work.path());
    if (!qzt::bench::fillWithYearOfBackups(folder)) {
        std::fprintf(stderr, "could not make the backups\n");
        return 1;
    }
    std::printf("history of %d backups, median of %d\n", kBackups, kRuns);

    std::error_code ignored;
    fs::remove(folder / qzt::kSummaryCacheName, ignored);
    const Steady::time_point cold = Steady::now();
    qzt::readHistory(folder);
    qzt::bench::reportInfo("  readHistory, nothing kept", msSince(cold), "ms");

    std::vector<double> times;
    std::size_t listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Steady::time_point start = Steady::now();
        listed = qzt::readHistory(folder).size();
        times.push_back(msSince(start));
    }
    if (listed != kBackups) {
        std::fprintf(stderr, "listed %zu entries of %d\n", listed, kBackups);
        return 1;
    }
    bool met = qzt::bench::reportFigure("  readHistory", median(times), "ms", 200);

    times.clear();
    for (int run = 0; run < kRuns; ++run) {
        QProcess cli;
        cli.setWorkingDirectory(QString::fromStdString(work.path().string()));
        const Steady::time_point start = Steady::now();
        cli.start(VARNELL_CLI, {"history"});
        cli.waitForFinished(60000);
        times.push_back(msSince(start));
        if (cli.exitCode() != 0 || cli.readAllStandardOutput().count('\n') < kBackups) {
            std::fprintf(stderr, "varnell-cli history failed:\n%s\n", cli.readAllStandardError().constData());
            return 1;
        }
    }
    met = qzt::bench::reportFigure("  varnell-cli history", median(times), "ms", 200) && met;
    return met ? 0 : 2;
}
