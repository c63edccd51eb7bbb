#pragma once
// A label that reports clicks (the YES/NO toggles and the download address).
#include <QLabel>

namespace qzt {

class ToggleLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace qzt
