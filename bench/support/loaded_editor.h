#pragma once
// The main window on a work folder of its own, offscreen, with a full
// configuration opened: 50 channels, a tone on every channel number, six FM
// presets. The radio is never reached and every box is answered OK.
//   LoadedEditor editor;  // throws when the window or the file cannot be set up
//   editor.window->mnuOpenFile_Click();
// runEditorBenchmarks runs the registered benchmarks over one such editor
// and prints each figure beside its goal:
//   int main(int argc, char** argv) { return runEditorBenchmarks(argc, argv, {{"BM_Open", "Open", 10}}, editor); }
#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window/main_window.h"
#include "link/clock.h"
#include "link/port.h"
#include "support/work_folder.h"
#include "ui/dialogs.h"

namespace qzt::bench {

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

struct LoadedEditor {
    WorkFolder folder;
    BenchDialogs dialogs;
    IdlePort port;
    IdleClock clock;
    std::unique_ptr<frmMain> window;
    std::filesystem::path previousDirectory = std::filesystem::current_path();
    ScannerImage fullImage;

    LoadedEditor();
    ~LoadedEditor();

    // A configuration with every part of the editor filled, made from the
    // default image the window has loaded.
    std::filesystem::path writeFullFile();
};

struct MillisecondGoal {
    const char* benchmark;  // the function's name, "BM_Open"
    const char* what;       // the figure's line
    double goalMs;
};

// 0 when every goal is met, 2 when one is not, 1 for arguments the benchmark
// library does not know. editor points at the loaded editor while they run.
int runEditorBenchmarks(int argc, char** argv, const std::vector<MillisecondGoal>& goals, LoadedEditor*& editor);

}  // namespace qzt::bench
