#pragma once
// SIGTERM, SIGINT and SIGHUP ask the program to end, at a point the program
// chooses, instead of killing it in the middle of a radio command. The
// handler only writes the signal's number into a pipe; the event loop reads
// it and calls back there, where anything may be done.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qzt {

class EndingSignals : public QObject {
public:
    // One at a time: a second one installs nothing (installed() says so).
    explicit EndingSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~EndingSignals() override;  // the earlier handlers come back

    bool installed() const { return notifier_ != nullptr; }

private:
    void readSignals();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qzt
