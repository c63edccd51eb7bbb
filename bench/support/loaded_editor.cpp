/*
 * LoadedEditor moves into its work folder, builds frmMain over idle port, clock and dialogs, then
 * writes a full file and opens it through the window's own Open. runEditorBenchmarks keeps one
 * such editor alive while Google Benchmark runs, then compares the times GoalReporter collected
 * with the goals.
 */
#include "support/loaded_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <map>
#include <stdexcept>

#include "files/config_file.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "support/goal.h"

namespace qzt::bench {

LoadedEditor::LoadedEditor() {
    // previousDirectory is set by its member initializer before this, and the destructor restores
    // it.
    std::filesystem::current_path(folder.path());
    window = std::make_unique<frmMain>(dialogs, port, clock);
    if (!window->Form_Load()) throw std::runtime_error("Form_Load failed");
    window->show();
    QCoreApplication::processEvents();
    // Must be set before mnuOpenFile_Click, because BenchDialogs::openFile hands back this path.
    dialogs.fileToOpen = writeFullFile().string();
    // A bench of an Open that silently failed would measure nothing.
    window->mnuOpenFile_Click();
    // fullImage is only set by writeFullFile after the file was written.
    if (window->document().image().cells != fullImage.cells) throw std::runtime_error("Open did not load the full file");
}

LoadedEditor::~LoadedEditor() {
    // The window goes first, while the work folder is still current.
    window.reset();
    std::filesystem::current_path(previousDirectory);
}

std::filesystem::path LoadedEditor::writeFullFile() {
    ScannerImage image = window->document().image();
    Configuration fields = decodeConfiguration(image);
    fields.channels.clear();
    for (int c = 0; c < kChannelRecords; ++c) {
        char number[8];
        // Numbers are c * 47 + 3: c = 0 gives "0003" and c = 1 gives "0050", the default and
        // priority channels below.
        std::snprintf(number, sizeof number, "%04d", c * 47 + 3);
        fields.channels.push_back(number);
    }
    for (int n = 0; n < kChannelNumbers; ++n)
        fields.tones[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(1 + n % (kToneCount - 1));
    fields.defaultChannel = "0003";
    fields.priorityScanChannel = "0050";
    fields.bandIndex = window->document().bandIndex();
    if (encodeConfiguration(fields, image) != EncodeResult::Ok)
        throw std::runtime_error("cannot encode the full configuration");
    LineBuffer lines;
    const std::filesystem::path file = folder.file("full.qzt");
    if (!buildLines(image, lines).ok || !writeLines(file, lines).ok)
        throw std::runtime_error("cannot write the full configuration");
    fullImage = image;
    return file;
}

namespace {

// Collects the mean real time of each benchmark for the goal lines.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the benchmark's function name.
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Plain runs and the mean aggregate are kept; median and other aggregates are skipped.
            // The last value stored for a name wins.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            // Every benchmark here reports in milliseconds.
            milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int runEditorBenchmarks(int argc, char** argv, const std::vector<MillisecondGoal>& goals, LoadedEditor*& editor) {
    // The platform must be chosen before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Removes the library's own flags from argc and argv, so anything left is unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Lives only for this call; editor is cleared before returning so the caller's pointer never
    // dangles.
    LoadedEditor shared;
    editor = &shared;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    editor = nullptr;

    std::printf("\n");
    bool met = true;
    for (const MillisecondGoal& goal : goals) {
        const auto found = reporter.milliseconds.find(goal.benchmark);
        // A goal whose benchmark did not run, for example one filtered out, is skipped rather than
        // counted as missed.
        if (found != reporter.milliseconds.end()) met = reportFigure(goal.what, found->second, "ms", goal.goalMs) && met;
    }
    if (shared.dialogs.messages > 0) std::printf("note: %d message boxes were answered\n", shared.dialogs.messages);
    return met ? 0 : 2;
}

}  // namespace qzt::bench
