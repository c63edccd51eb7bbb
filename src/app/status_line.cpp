/*
 * Keeps the whole line in line_ and shows it cut in the middle to the label's width; fit runs on
 * each new line and on each resize.
 */
#include "app/status_line.h"

#include <QFontMetrics>
#include <QSizePolicy>

namespace qzt {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The window keeps its width whatever the line says.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLine::setLine(const QString& line, const QString& tip) {
    line_ = line;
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
    // At zero width, before any layout, the whole line is set; the next resize cuts it.
    setText(room > 0 ? fontMetrics().elidedText(line_, Qt::ElideMiddle, room) : line_);
}

}  // namespace qzt
