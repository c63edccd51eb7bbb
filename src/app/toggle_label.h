#pragma once
// A label that reports clicks (the YES/NO toggles and the download address).
// A toggle can also be reached with Tab and switched with Space; a mouse
// click does not take the focus, so a mouse user sees the label as before.
#include <QLabel>

namespace qzt {

class ToggleLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Lets the keyboard reach it (Tab) and switch it (Space).
    void enableKeyboardToggle();
    // What a click does, for the keyboard and assistive technology.
    void toggleByUser() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace qzt
