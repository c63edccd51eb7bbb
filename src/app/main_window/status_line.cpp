#include "app/main_window/status_line.h"

#include <QEvent>
#include <QFontMetrics>
#include <QSizePolicy>

namespace qzt {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The window keeps its width whatever the line says.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLine::setLine(const QString& line, const QString& tip, const QString& shorter) {
    line_ = line;
    lineWidth_ = -1;
    shorter_ = shorter.isEmpty() ? line : shorter;
    setToolTip(tip);
    setAccessibleDescription(tip);
    fit();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusLine::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        lineWidth_ = -1;
        fit();
    }
}

void StatusLine::fit() {
    const int room = contentsRect().width();
    if (room <= 0) {
        setText(line_);
        return;
    }
    // A long line costs its measure: once per line, not at every resize.
    if (lineWidth_ < 0) lineWidth_ = fontMetrics().horizontalAdvance(line_);
    setText(lineWidth_ <= room ? line_ : fontMetrics().elidedText(shorter_, Qt::ElideRight, room));
}

}  // namespace qzt
