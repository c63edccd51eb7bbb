#pragma once
// Serial Port > Find Cable...: asks to unplug the cable, then to plug it in,
// names the serial device that appeared and makes it a port number (a COMn
// link to its stable name) that the window then selects.
#include <QDialog>
#include <functional>
#include <optional>

#include "link/cable_finder.h"

class QLabel;
class QPushButton;
class QTimer;

namespace qzt {

class FindCableDialog : public QDialog {
    Q_OBJECT
public:
    // selectPort selects a port number as Select COMn does.
    FindCableDialog(DevicePlaces places, std::function<void(int)> selectPort, QWidget* parent);

private:
    void watch();
    void poll();
    void usePort();
    void say(const std::vector<std::string>& lines);
    void fitToText();

    DevicePlaces places_;
    std::function<void(int)> selectPort_;
    CableWatcher watcher_;
    std::optional<AppearedDevice> appeared_;
    CableWatcher::Clock::time_point appearedAt_{};
    QLabel* text_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* use_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace qzt
