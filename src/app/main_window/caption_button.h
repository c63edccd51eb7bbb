#pragma once
// A push button that wraps its caption over two lines, as the 65 x 33 buttons
// of the main window need ("Read" over "Scanner"). text() stays the caption.
#include <QPushButton>

namespace qzt {

class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qzt
