/*
 * Paints the button's frame with the caption removed, then draws the caption itself into the
 * contents rectangle with word wrap and mnemonic underlining, so a long caption breaks over two
 * lines instead of being clipped.
 */
#include "app/main_window/caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace qzt {

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    // A little air on both sides, so a caption wraps before it touches the edges.
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(3, 0, -3, 0);
    // While pressed, the caption shifts by the style's button-shift metrics, as the style would
    // move a built-in label.
    if (isDown()) area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                                 style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    style()->drawItemText(&painter, area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace qzt
