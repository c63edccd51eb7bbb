/*
 * Runs varnell-radio-sim as a child process in a given folder, with its standard output and error
 * merged into one channel, and counts it started only once the COMn link it makes there exists.
 * stop, which the destructor also calls, asks the process to end and kills it after five seconds;
 * killHard kills it at once. output drains whatever the process has printed since the last call,
 * so each call returns only new lines.
 */
#include "sim_process.h"

#include <utility>

namespace qzt::e2e {

SimProcess::SimProcess(std::filesystem::path folder, int portNumber)
    : folder_(std::move(folder)), portNumber_(portNumber) {}

SimProcess::~SimProcess() { stop(); }

::testing::AssertionResult SimProcess::start(const QStringList& options) {
    const QString folder = QString::fromStdString(folder_.string());
    process_.setWorkingDirectory(folder);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QString(QZT_BINARY_DIR) + "/sim/varnell-radio-sim",
                   QStringList{"--dir", folder, "--port", QString::number(portNumber_)} + options);
    if (!process_.waitForStarted(5000))
        return ::testing::AssertionFailure() << "varnell-radio-sim did not start: " << process_.errorString().toStdString();
    // Waiting for the link lets a caller open COMn as soon as start returns; on failure, the
    // simulator's own output explains why.
    if (!waitFor([&] { return std::filesystem::exists(link()); }, 10000))
        return ::testing::AssertionFailure() << "no " << link() << " from the radio: " << output();
    return ::testing::AssertionSuccess();
}

void SimProcess::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
    process_.waitForFinished(2000);
}

void SimProcess::killHard() {
    process_.kill();
    process_.waitForFinished(5000);
}

std::string SimProcess::output() {
    process_.waitForReadyRead(0);  // without an event loop, the pipe is read here
    return process_.readAll().toStdString();
}

std::filesystem::path SimProcess::link() const { return folder_ / ("COM" + std::to_string(portNumber_)); }

}  // namespace qzt::e2e
