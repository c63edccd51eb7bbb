/*
 * Turns a left-button press and release inside the label into clicked, and, once
 * enableKeyboardToggle has run, Space without modifiers too, drawing a focus frame while it has
 * the focus.
 */
#include "app/toggle_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace qzt {

// TabFocus, not StrongFocus, so a mouse click never takes the focus.
void ToggleLabel::enableKeyboardToggle() { setFocusPolicy(Qt::TabFocus); }

void ToggleLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ToggleLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Both press and release must be the left button and the release must land inside the label,
    // so dragging off before letting go cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

void ToggleLabel::keyPressEvent(QKeyEvent* event) {
    // Space is passed on to QLabel while the focus policy is NoFocus, the state before
    // enableKeyboardToggle.
    if (focusPolicy() != Qt::NoFocus && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ToggleLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // Only keyboard users bring the focus here: show them where it is.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace qzt
