#pragma once
// varnell-radio-sim as a child process serving a pseudo-terminal linked as
// COM<n> in a folder, and polling for what it does in real time.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace qzt::e2e {

// Asks every 20 ms until the condition holds or the time is up; the last answer.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

class SimProcess {
public:
    explicit SimProcess(std::filesystem::path folder, int portNumber = 1);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts the radio in the folder with --dir and --port ahead of the
    // options, and waits until its link is there.
    ::testing::AssertionResult start(const QStringList& options);
    // Ends the radio, gently first; it removes its link as it goes.
    void stop();
    // Ends the radio as kill -9 does: it can clean nothing up.
    void killHard();

    // What the radio has printed since the last call.
    std::string output();
    std::filesystem::path link() const;
    QProcess::ProcessState state() const { return process_.state(); }
    qint64 processId() const { return process_.processId(); }

private:
    std::filesystem::path folder_;
    int portNumber_;
    QProcess process_;
};

}  // namespace qzt::e2e
