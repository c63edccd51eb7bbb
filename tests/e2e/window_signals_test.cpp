// The window program, run as a process, ends cleanly on SIGTERM, SIGINT and
// SIGHUP (a session ending, Ctrl+C in its terminal, the terminal closing):
// idle, at once and with status 0.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "../unit/support/scratch_folder.h"
#include "support/core_application.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("window_signals_test"));

const fs::path kProgram = fs::path(QZT_BINARY_DIR) / "src" / "varnell";
const fs::path kData = fs::path(QZT_SOURCE_DIR) / "data";

// Whether the process has a handler of its own for the signal.
bool catches(qint64 pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U;
    }
    return false;
}

class WindowSignals : public ::testing::TestWithParam<int> {};

TEST_P(WindowSignals, EndTheIdleWindowAtOnceWithStatusZero) {
    fixtures::ScratchFolder work;
    for (const char* name : {"Config.ini", "default_9140UHF.qzt", "default_9140VHF.qzt", "default_9160UHF.qzt",
                             "default_9160VHF.qzt"})
        fs::copy_file(kData / name, work.file(name));

    QProcess window;
    window.setWorkingDirectory(QString::fromStdString(work.path().string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(environment);
    window.start(QString::fromStdString(kProgram.string()), {});
    ASSERT_TRUE(window.waitForStarted(10000)) << window.errorString().toStdString();

    // Started: it handles the signal once it has set itself up.
    QElapsedTimer waited;
    waited.start();
    while (!catches(window.processId(), GetParam()) && waited.elapsed() < 20000 &&
           window.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(catches(window.processId(), GetParam())) << "the window leaves the signal to kill it";

    ::kill(static_cast<pid_t>(window.processId()), GetParam());
    ASSERT_TRUE(window.waitForFinished(5000)) << "still running after the signal";
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(work.file("Config.ini")));
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hangup";
                         });

}  // namespace
}  // namespace qzt
