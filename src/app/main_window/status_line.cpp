#include "app/main_window/status_line.h"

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
    shorter_ = shorter.isEmpty() ? line : shorter;
    setToolTip(tip);
    setAccessibleDescription(tip);
    fit();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusLine::fit() {
    const int room = contentsRect().width();
    if (room <= 0 || fontMetrics().horizontalAdvance(line_) <= room) {
        setText(line_);
        return;
    }
    setText(fontMetrics().elidedText(shorter_, Qt::ElideRight, room));
}

}  // namespace qzt
