// The Channel Table on the real windows, offscreen, with 50 channels: opening
// it, a paste of 50 rows, the undo of that paste, a sort, the main window's
// response to an edit in the table, and a pasted text of 100,000 rows read,
// checked and listed in the dialog of the rows left out. Google Benchmark
// options apply.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTableView>

#include <string>

#include "app/channel_table/channel_table_window.h"
#include "app/undo_steps.h"
#include "app/main_window/main_window.h"
#include "app/plan_import_dialog.h"
#include "image/radio_models.h"
#include "plan/pasted_rows.h"
#include "image/tone_table.h"
#include "support/loaded_editor.h"

namespace {

using namespace qzt;

using Editor = bench::LoadedEditor;

Editor* editor = nullptr;

// The window's own, which no accessor hands out: the product never asks for it.
UndoSteps& undoSteps() { return *editor->window->findChild<UndoSteps*>(); }

ChannelTableWindow& openTable() {
    editor->window->mnuChannelTable_Click();
    QCoreApplication::processEvents();
    return *editor->window->channelTableWindow();
}

void BM_OpenTable(benchmark::State& state) {
    for (auto _ : state) {
        auto* table = new ChannelTableWindow(editor->window->document(), undoSteps(), editor->dialogs,
                                             &*editor->window);
        table->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

// What one tone edit's undo step keeps: its two tone codes, not two
// configurations (a configuration alone is reported beside it).
void BM_ToneEditUndoStep(benchmark::State& state) {
    UndoSteps& history = undoSteps();
    EditorDocument& document = editor->window->document();
    std::size_t bytes = 0;
    int code = 1;
    for (auto _ : state) {
        code = code % 50 + 1;
        document.setTone(1000, code);
        bytes = history.heldBytes(history.stack().index() - 1);
    }
    state.counters["step_bytes"] = static_cast<double>(bytes);
    state.counters["configuration_bytes"] = static_cast<double>(sizeof(Configuration));
}
BENCHMARK(BM_ToneEditUndoStep)->Iterations(100);

// The 50 channels of the full file, as Copy puts them on the clipboard.
void copyAll(ChannelTableWindow& table) {
    table.selectAllRows();
    table.copyRows();
}

void emptyTheList() {
    EditorDocument& model = editor->window->document();
    undoSteps().group(QStringLiteral("Delete"), [&] {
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
    if (editor->window->document().configuration().channels.size() != 50) state.SkipWithError("paste took no 50");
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
        undoSteps().stack().undo();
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

// A spreadsheet's 100,000 rows: some fit, most repeat a channel, fall
// outside the band or find the list full, each with its reason listed.
std::string hundredThousandRows() {
    std::string text = "Frequency\tTone\n";
    for (int row = 0; row < 100'000; ++row) {
        const int step = row % 3000;  // past 2399 the band ends
        text += std::to_string(440 + step / 80) + "." + std::to_string(10000 + (step % 80) * 125).substr(1) + "\t" +
                (row % 7 == 0 ? "D-023" : "67.0") + "\n";
    }
    return text;
}

void BM_Paste100000Rows(benchmark::State& state) {
    const std::string text = hundredThousandRows();
    const Band& band = *bandFor(1);
    std::size_t leftOut = 0;
    for (auto _ : state) {
        const Configuration& configuration = editor->window->document().configuration();
        PlanImportDialog dialog(
            "the pasted text",
            [&](bool nearest) { return planPaste(text, band, configuration, {nearest}); }, editor->window.get(),
            PlanImportDialog::Use::Paste);
        leftOut = dialog.plan().leftOut.size();
    }
    if (leftOut < 90'000) state.SkipWithError("the rows were not read as expected");
}
BENCHMARK(BM_Paste100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qzt::bench::runEditorBenchmarks(argc, argv,
                                           {
                                               {"BM_OpenTable", "Channel Table opened (50 rows)", 10},
                                               {"BM_Paste50", "paste of 50 rows", 10},
                                               {"BM_UndoPaste50", "undo of that paste", 10},
                                               {"BM_Sort", "sort by a column", 10},
                                               {"BM_MainWindowFollowsTableEdit", "main window after a table edit", 5},
                                               {"BM_Paste100000Rows", "100,000 pasted rows read and listed", 1000},
                                           },
                                           editor);
}
