#include "app/main_window/radio_command_gate.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "ui/dialogs.h"

namespace qzt {
namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The box a command shows runs its own event loop and must take the answer,
// through its own popups too (a file dialog's list of file types): they are
// windows of their own, but their parents lead back to the box.
bool inCommandBox(QObject* watched) {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return false;
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        for (; widget; widget = widget->parentWidget())
            if (widget == box) return true;
        return false;
    }
    return watched == box->windowHandle();
}

}  // namespace

RadioCommandGate::RadioCommandGate(Dialogs& dialogs, QObject* owner) : QObject(owner), dialogs_(dialogs) {}

bool RadioCommandGate::run(const std::function<void()>& command) {
    if (busy_) return false;
    busy_ = true;
    qApp->installEventFilter(this);
    struct Closing {
        RadioCommandGate& gate;
        ~Closing() { gate.close(); }
    } closing{*this};
    command();
    // Input that came while the command ran is still waiting: let it arrive
    // here, where it is dropped, rather than start something afterwards.
    dialogs_.processEvents();
    return true;
}

void RadioCommandGate::close() {
    qApp->removeEventFilter(this);
    busy_ = false;
}

bool RadioCommandGate::eventFilter(QObject* watched, QEvent* event) {
    if (!busy_) return false;
    // Input reaches a window first and its widget next, where it is judged;
    // a window closed from its title bar stays open until the command ends.
    const bool closing = watched->isWindowType() && event->type() == QEvent::Close && event->spontaneous();
    if (!closing && (watched->isWindowType() || !isUserInput(event->type()))) return false;
    if (inCommandBox(watched)) return false;
    if (closing) event->ignore();
    return true;
}

}  // namespace qzt
