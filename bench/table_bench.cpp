// The Channel Table on the real windows, offscreen, with 50 channels: opening
// it, a paste of 50 rows, the undo of that paste, a sort, and the main
// window's response to an edit in the table. Google Benchmark options apply.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTableView>

#include <string>

#include "app/channel_table_window.h"
#include "app/edit_history.h"
#include "app/main_window.h"
#include "image/tone_table.h"
#include "support/loaded_editor.h"

namespace {

using namespace qzt;

using Editor = bench::LoadedEditor;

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

}  // namespace

int main(int argc, char** argv) {
    return qzt::bench::runEditorBenchmarks(argc, argv,
                                           {
                                               {"BM_OpenTable", "Channel Table opened (50 rows)", 10},
                                               {"BM_Paste50", "paste of 50 rows", 10},
                                               {"BM_UndoPaste50", "undo of that paste", 10},
                                               {"BM_Sort", "sort by a column", 10},
                                               {"BM_MainWindowFollowsTableEdit", "main window after a table edit", 5},
                                           },
                                           editor);
}
