// The History window over a full backups folder, offscreen: from opening it
// to its list of 1,000 entries drawn, with the summaries kept beside the
// backups by the listing before (median of 11; goal <= 200 ms). The first
// opening, which reads and compares every configuration, is shown beside it
// without a goal.
//
//   bench_history_window
#include <QApplication>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/history_window.h"
#include "files/backups.h"
#include "history/history_list.h"
#include "history/summary_cache.h"
#include "support/backup_year.h"
#include "support/goal.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int kRuns = 11;

// Opens the window, waits for its first drawing and closes it again; the milliseconds it took to be seen.
double openOnce(const fs::path& folder, int& rows) {
    const Steady::time_point start = Steady::now();
    auto* window = new qzt::HistoryWindow(folder, {}, nullptr);
    window->show();
    QCoreApplication::processEvents();
    window->list()->viewport()->grab();
    const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    rows = window->list()->model()->rowCount();
    delete window;
    QCoreApplication::processEvents();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qzt::bench::WorkFolder work;
    const fs::path folder = qzt::backupFolder(work.path());
    if (!qzt::bench::fillWithYearOfBackups(folder)) {
        std::fprintf(stderr, "could not make the backups\n");
        return 1;
    }
    std::printf("History window over %d backups, median of %d\n", qzt::bench::kYearOfBackups, kRuns);

    std::error_code ignored;
    fs::remove(folder / qzt::kSummaryCacheName, ignored);
    int rows = 0;
    qzt::bench::reportInfo("  opened, nothing kept", openOnce(folder, rows), "ms");

    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        times.push_back(openOnce(folder, rows));
        if (rows != qzt::bench::kYearOfBackups) {
            std::fprintf(stderr, "listed %d entries of %d\n", rows, qzt::bench::kYearOfBackups);
            return 1;
        }
    }
    std::vector<double> listing;
    for (int run = 0; run < kRuns; ++run) {
        const Steady::time_point start = Steady::now();
        qzt::readHistory(folder);
        listing.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    }
    std::sort(listing.begin(), listing.end());
    qzt::bench::reportInfo("  of which readHistory", listing[listing.size() / 2], "ms");
    std::sort(times.begin(), times.end());
    return qzt::bench::reportFigure("  opened and drawn", times[times.size() / 2], "ms", 200) ? 0 : 2;
}
