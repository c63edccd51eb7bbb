#pragma once
// One radio command at a time. While a command that talks to the radio runs,
// from its first byte to its last message, the program's windows take no
// input: clicks, keys, wheel turns and shortcuts that arrive meanwhile are
// dropped, not kept for later, and a command asked for meanwhile is refused.
// Only a box the command itself shows takes input.
#include <QObject>
#include <functional>

namespace qzt {

class Dialogs;

class RadioCommandGate : public QObject {
public:
    RadioCommandGate(Dialogs& dialogs, QObject* owner);

    bool busy() const { return busy_; }
    // Runs the command unless one runs already; false when it was refused.
    bool run(const std::function<void()>& command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();

    Dialogs& dialogs_;
    bool busy_ = false;
};

}  // namespace qzt
