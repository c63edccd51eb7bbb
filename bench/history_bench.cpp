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

#include "files/backup_sidecars.h"
#include "files/backups.h"
#include "files/image_file.h"
#include "history/history_list.h"
#include "history/summary_cache.h"
#include "image/channel_numbers.h"
#include "image/configuration.h"
#include "support/goal.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int kBackups = 1000;
constexpr int kRuns = 11;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A year of reads, writes and unsaved edits of two radios: each backup a
// small edit of the one before (a squelch, a channel, a tone), every tenth
// of the other model, a few writes that did not complete and a few kept.
bool fillFolder(const fs::path& folder) {
    qzt::ScannerImage uhf;
    qzt::ScannerImage vhf;
    if (!qzt::loadImageFile(fs::path(QZT_DATA_DIR) / "default_9160UHF.qzt", uhf).ok) return false;
    if (!qzt::loadImageFile(fs::path(QZT_DATA_DIR) / "default_9140VHF.qzt", vhf).ok) return false;
    const qzt::BackupKind kinds[] = {qzt::BackupKind::Read, qzt::BackupKind::Sent, qzt::BackupKind::Unsaved};
    for (int i = 0; i < kBackups; ++i) {
        qzt::ScannerImage& image = i % 10 == 9 ? vhf : uhf;
        qzt::Configuration fields = qzt::decodeConfiguration(image);
        fields.bandIndex = i % 10 == 9 ? 0 : 1;
        fields.squelchSetting = std::to_string(i % 9);
        fields.tones[static_cast<std::size_t>(i % 2400)] = static_cast<std::uint8_t>(i % 100 + 1);
        if (i % 3 == 0 && fields.channels.size() < 50) fields.channels.push_back(qzt::channelNumberText(i % 2400));
        if (i % 3 == 1 && !fields.channels.empty()) fields.channels.erase(fields.channels.begin());
        qzt::encodeConfiguration(fields, image);
        const qzt::BackupTime time{2025, 1 + i / 100, 1 + i % 28, i % 24, i % 60, i % 59};
        const auto saved = qzt::saveBackup(folder, image, kinds[i % 3], time);
        if (!saved.ok) return false;
        if (i % 3 == 1) qzt::recordWriteOutcome(saved.value, i % 30 != 1);
        if (i % 100 == 0) qzt::markBackupKept(saved.value, "before change " + std::to_string(i));
    }
    return true;
}

}  // namespace

int main() {
    const qzt::bench::WorkFolder work;
    const fs::path folder = qzt::backupFolder(work.path());
    if (!fillFolder(folder)) {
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
