// The editor on the real main window, offscreen: ReloadFormData into the
// widgets (with the 2400 tone items), UpdateDatafile, and Open of a full
// configuration file (50 channels, a tone on every channel number, six FM
// presets). Google Benchmark options apply (--benchmark_repetitions=...).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "app/main_window/main_window.h"
#include "image/tone_table.h"
#include "support/loaded_editor.h"

namespace {

using namespace qzt;

using Editor = bench::LoadedEditor;

Editor* editor = nullptr;

void BM_ReloadFormData(benchmark::State& state) {
    editor->window->mnuOpenFile_Click();
    for (auto _ : state) editor->window->ReloadFormData();
}
BENCHMARK(BM_ReloadFormData)->Unit(benchmark::kMillisecond);

void BM_UpdateDatafile(benchmark::State& state) {
    editor->window->mnuOpenFile_Click();
    for (auto _ : state) benchmark::DoNotOptimize(editor->window->UpdateDatafile());
}
BENCHMARK(BM_UpdateDatafile)->Unit(benchmark::kMillisecond);

void BM_OpenFullFile(benchmark::State& state) {
    for (auto _ : state) editor->window->mnuOpenFile_Click();
}
BENCHMARK(BM_OpenFullFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qzt::bench::runEditorBenchmarks(argc, argv,
                                           {
                                               {"BM_ReloadFormData", "ReloadFormData (2400 tone items)", 5},
                                               {"BM_UpdateDatafile", "UpdateDatafile", 1},
                                               {"BM_OpenFullFile", "Open of a full file", 10},
                                           },
                                           editor);
}
