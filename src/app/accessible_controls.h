#pragma once
// What assistive technology learns of the main window's own kinds of control.
// Qt names a combo box on Linux by its current text, so a screen reader would
// say " 67.0" instead of what the box is for; the YES/NO toggles are labels to
// Qt, with nothing to press. The interfaces here give both a fixed name and
// the actions a keyboard or screen reader user needs.
#include <QLabel>

class QComboBox;
class QWidget;

namespace qzt {

// Once per application; later calls do nothing.
void installAccessibleControls();

// A label whose changes are announced: a screen reader speaks each new text
// while it shows (the transfer captions).
class AnnouncedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Sets the text and announces it when it changed while shown.
    void announce(const QString& text);

signals:
    // Each text handed to assistive technology, as it is handed.
    void announced(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sendShown();
};

// Tells a screen reader that a toggle's value changed.
void announceToggled(QWidget* toggle);

}  // namespace qzt
