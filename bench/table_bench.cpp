// The Channel Table on the real windows, offscreen, with 50 channels: opening
// it, a paste of 50 rows, the undo of that paste, a sort, and the main
// window's response to an edit in the table. Google Benchmark options apply.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTableView>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/channel_table_window.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "files/config_file.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "link/clock.h"
#include "link/port.h"
#include "support/goal.h"
#include "support/work_folder.h"
#include "ui/dialogs.h"

namespace {

using namespace qzt;

// The window never reaches the radio here.
class IdlePort : public Port {
public:
    void setPortNumber(int portNumber) override { number_ = portNumber; }
    int portNumber() const override { return number_; }
    void open() override { open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::size_t bytesWaiting() override { return 0; }
    Bytes takeAll() override { return {}; }
    void write(const Bytes&) override {}

private:
    int number_ = 1;
    bool open_ = false;
};

class IdleClock : public Clock {
public:
    void sleep(int) override {}
};

// Open returns the file set beforehand; any box is answered OK.
class BenchDialogs : public Dialogs {
public:
    std::string fileToOpen;
    int messages = 0;

    MessageAnswer message(const std::string&, const std::vector<std::string>&, MessageIcon,
                          MessageButtons) override {
        ++messages;
        return MessageAnswer::Ok;
    }
    std::optional<std::string> openFile(const FileDialogSetup&) override { return fileToOpen; }
    std::optional<std::string> saveFile(const FileDialogSetup&) override { return std::nullopt; }
    void printPreview(const std::string&, const std::string&) override {}
    void beep() override {}
    void setWaitPointer(bool) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
};

struct Editor {
    bench::WorkFolder folder;
    BenchDialogs dialogs;
    IdlePort port;
    IdleClock clock;
    std::unique_ptr<frmMain> window;
    std::filesystem::path previousDirectory = std::filesystem::current_path();
    ScannerImage fullImage;

    Editor() {
        std::filesystem::current_path(folder.path());
        window = std::make_unique<frmMain>(dialogs, port, clock);
        if (!window->Form_Load()) throw std::runtime_error("Form_Load failed");
        window->show();
        QCoreApplication::processEvents();
        dialogs.fileToOpen = writeFullFile().string();
        // A bench of an Open that silently failed would measure nothing.
        window->mnuOpenFile_Click();
        if (window->image().cells != fullImage.cells) throw std::runtime_error("Open did not load the full file");
    }
    ~Editor() {
        window.reset();
        std::filesystem::current_path(previousDirectory);
    }

    // A configuration with every part of the editor filled, made from the
    // default image the window has loaded.
    std::filesystem::path writeFullFile() {
        ScannerImage image = window->image();
        Configuration fields = decodeConfiguration(image);
        fields.channels.clear();
        for (int c = 0; c < kChannelRecords; ++c) {
            char number[8];
            std::snprintf(number, sizeof number, "%04d", c * 47 + 3);
            fields.channels.push_back(number);
        }
        for (int n = 0; n < kChannelNumbers; ++n)
            fields.tones[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(1 + n % (kToneCount - 1));
        fields.defaultChannel = "0003";
        fields.priorityScanChannel = "0050";
        fields.bandIndex = window->bandIndex();
        if (encodeConfiguration(fields, image) != EncodeResult::Ok)
            throw std::runtime_error("cannot encode the full configuration");
        LineBuffer lines;
        const std::filesystem::path file = folder.file("full.qzt");
        if (!buildLines(image, lines).ok || !writeLines(file, lines).ok)
            throw std::runtime_error("cannot write the full configuration");
        fullImage = image;
        return file;
    }
};

Editor* editor = nullptr;

ChannelTableWindow& openTable() {
    editor->window->mnuChannelTable_Click();
    QCoreApplication::processEvents();
    return *editor->window->channelTableWindow();
}

void BM_OpenTable(benchmark::State& state) {
    for (auto _ : state) {
        auto* table = new ChannelTableWindow(*editor->window);
        table->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

// The 50 channels of the full file, as Copy puts them on the clipboard.
void copyAll(ChannelTableWindow& table) {
    table.selectAllRows();
    table.copyRows();
}

void emptyTheList() {
    ConfigurationModel& model = editor->window->configuration();
    editor->window->editHistory().group(QStringLiteral("Delete"), [&] {
        while (!model.configuration().channels.empty()) model.deleteChannel(0);
    });
}

void BM_Paste50(benchmark::State& state) {
    ChannelTableWindow& table = openTable();
    copyAll(table);
    for (auto _ : state) {
        state.PauseTiming();
        emptyTheList();
        state.ResumeTiming();
        table.pasteRows();
    }
    if (editor->window->configuration().configuration().channels.size() != 50) state.SkipWithError("paste took no 50");
}
BENCHMARK(BM_Paste50)->Unit(benchmark::kMillisecond);

void BM_UndoPaste50(benchmark::State& state) {
    ChannelTableWindow& table = openTable();
    copyAll(table);
    for (auto _ : state) {
        state.PauseTiming();
        emptyTheList();
        table.pasteRows();
        state.ResumeTiming();
        editor->window->editHistory().stack().undo();
    }
}
BENCHMARK(BM_UndoPaste50)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    editor->window->mnuOpenFile_Click();
    ChannelTableWindow& table = openTable();
    bool up = true;
    for (auto _ : state) {
        table.table()->sortByColumn(ChannelTableModel::ToneColumn, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCoreApplication::processEvents();
        up = !up;
    }
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_MainWindowFollowsTableEdit(benchmark::State& state) {
    editor->window->mnuOpenFile_Click();
    ChannelTableWindow& table = openTable();
    QAbstractItemModel* model = table.tableModel();
    const QModelIndex tone = model->index(10, ChannelTableModel::ToneColumn);
    bool dcs = true;
    for (auto _ : state) {
        model->setData(tone, dcs ? QStringLiteral("D-023") : QStringLiteral("88.5"), Qt::EditRole);
        QCoreApplication::processEvents();
        dcs = !dcs;
    }
}
BENCHMARK(BM_MainWindowFollowsTableEdit)->Unit(benchmark::kMillisecond);

// Collects the mean real time of each benchmark for the goal lines.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            // Every benchmark here reports in milliseconds.
            milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Editor shared;
    editor = &shared;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const struct {
        const char* name;
        const char* what;
        double goalMs;
    } goals[] = {
        {"BM_OpenTable", "Channel Table opened (50 rows)", 10},
        {"BM_Paste50", "paste of 50 rows", 10},
        {"BM_UndoPaste50", "undo of that paste", 10},
        {"BM_Sort", "sort by a column", 10},
        {"BM_MainWindowFollowsTableEdit", "main window after a table edit", 5},
    };
    std::printf("\n");
    bool met = true;
    for (const auto& goal : goals) {
        const auto found = reporter.milliseconds.find(goal.name);
        if (found != reporter.milliseconds.end())
            met = bench::reportFigure(goal.what, found->second, "ms", goal.goalMs) && met;
    }
    if (shared.dialogs.messages > 0) std::printf("note: %d message boxes were answered\n", shared.dialogs.messages);
    return met ? 0 : 2;
}
