/*
 * Guides the user to the programming cable. The dialog asks for the cable to be unplugged; Next
 * starts the watcher and a 200 ms timer whose ticks poll it until a device appears. The text then
 * names the device and offers Select COMn or Make COMn. Polling goes on to catch a device that
 * vanishes again, and stops after five seconds without that. Use makes the port link when no port
 * stands for the device, accepts the dialog and hands the port to selectPort_. say() sets the text
 * and refits the window's height.
 */
#include "app/main_window/find_cable_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qzt {

namespace {

// A device gone again this soon was taken away, not unplugged by the user.
constexpr auto kVanishWindow = std::chrono::seconds(5);

}  // namespace

FindCableDialog::FindCableDialog(DevicePlaces places, std::function<void(int)> selectPort, QWidget* parent)
    : QDialog(parent), places_(std::move(places)), selectPort_(std::move(selectPort)), watcher_(places_) {
    setObjectName("frmFindCable");
    setWindowTitle("Find Cable");
    text_ = new QLabel(this);
    text_->setObjectName("lblFindCable");
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    // About seventy characters a line, in whatever font the window has.
    text_->setMinimumWidth(text_->fontMetrics().averageCharWidth() * 70);
    next_ = new QPushButton("&Next", this);
    next_->setObjectName("cmdFindCableNext");
    use_ = new QPushButton(this);
    use_->setObjectName("cmdFindCableUse");
    use_->hide();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("cmdFindCableClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(use_);
    buttons->addWidget(next_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    timer_ = new QTimer(this);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &FindCableDialog::poll);
    connect(next_, &QPushButton::clicked, this, &FindCableDialog::watch);
    connect(use_, &QPushButton::clicked, this, &FindCableDialog::usePort);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    say({"Unplug the programming cable if it is plugged in, then choose Next."});
    next_->setDefault(true);
}

void FindCableDialog::say(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) text += (text.isEmpty() ? "" : "\n") + QString::fromStdString(line);
    text_->setText(text);
    fitToText();
}

void FindCableDialog::fitToText() {
    // A wrapped label asks its window for one row per line only, so a device
    // path that wraps would be cut top and bottom: the window takes the
    // height the wrapped text needs at its present width. Before it is first
    // shown, show() sizes it the same way.
    if (!isVisible()) return;
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > 0 && needed != height()) resize(width(), needed);
}

void FindCableDialog::watch() {
    watcher_.start();
    // Next and Again both start over: the device found before is dropped and Use is hidden until a
    // new one appears.
    appeared_.reset();
    use_->hide();
    next_->setEnabled(false);
    say({"Plug in the programming cable now."});
    timer_->start();
}

void FindCableDialog::poll() {
    const auto now = CableWatcher::Clock::now();
    if (!appeared_) {
        // Each tick until a device appears returns early; the first device polled becomes the one
        // named.
        appeared_ = watcher_.poll(now);
        if (!appeared_) return;
        appearedAt_ = now;
        const AppearedDevice& a = *appeared_;
        std::vector<std::string> lines = {"The cable is " + a.name + " (" + a.device + ")."};
        // The stable name is added only when there is one and it differs from the device's name.
        if (a.name != a.byId && !a.byId.empty()) lines.push_back("Its stable name is " + a.byId + ".");
        if (a.byId.empty())
            lines.push_back("It has no name under /dev/serial/by-id, so its name may change with the plug order.");
        // A positive portNumber means a port already stands for the device; otherwise wouldGet is
        // the number a new link would take.
        if (a.portNumber > 0) {
            lines.push_back("Port " + std::to_string(a.portNumber) + " stands for it.");
            use_->setText(QString("&Select COM%1").arg(a.portNumber));
        } else {
            lines.push_back("No port stands for it yet: COM" + std::to_string(a.wouldGet) +
                            " in the working folder can be made a link to it.");
            use_->setText(QString("&Make COM%1").arg(a.wouldGet));
        }
        say(lines);
        use_->show();
        use_->setDefault(true);
        next_->setText("&Again");
        next_->setEnabled(true);
        return;
    }
    // After the appearance, polls continue only to learn whether the device vanished again.
    watcher_.poll(now);
    if (watcher_.vanished()) {
        timer_->stop();
        use_->hide();
        // Rounds milliseconds up to whole seconds, at least one: 1200 ms gives (1200 + 999) / 1000
        // = 2 seconds, and 0 ms gives 1.
        const long seconds = std::max<long>(1, (watcher_.shownFor().count() + 999) / 1000);
        std::vector<std::string> lines = {appeared_->name + " appeared and was gone again within " +
                                              std::to_string(seconds) + (seconds == 1 ? " second." : " seconds."),
                                          "Another program took the device away as it appeared."};
        for (const std::string& note : serialNotes(places_)) lines.push_back(note);
        say(lines);
        // With no device held, Use does nothing; Again stays enabled to watch once more.
        appeared_.reset();
    } else if (now - appearedAt_ > kVanishWindow) {
        timer_->stop();
    }
}

void FindCableDialog::usePort() {
    if (!appeared_) return;
    int port = appeared_->portNumber;
    // A port of 0 means none stands for the device yet, so a link is made; 0 from makePortLink
    // means it failed, and error says why.
    if (port == 0) {
        std::string error;
        port = makePortLink(*appeared_, places_, error);
        if (port == 0) {
            say({"The port link could not be made: " + error + ".", "Make it yourself, or choose Again."});
            return;
        }
    }
    // The timer stops and the dialog closes before the window selects the port.
    timer_->stop();
    accept();
    selectPort_(port);
}

}  // namespace qzt
