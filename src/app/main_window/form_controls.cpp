/*
 * Builds the main window's labels, entry fields and buttons through place, which names each widget
 * and gives it a fixed geometry, then sets each kind's own properties; isUserFocusMove sorts focus
 * changes by their reason.
 */
#include "app/main_window/form_controls.h"

#include <QLabel>

#include "app/main_window/caption_button.h"
#include "app/entry_field.h"

namespace qzt {

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* l = place(new QLabel(caption, parent), name, left, top, width, height);
    l->setTextFormat(Qt::PlainText);  // keeps the leading blanks of "   LED Back Light"
    return l;
}

EntryField* field(QWidget* parent, const QString& name, int limit, const QString& tip, int left, int top, int width,
                  int height) {
    auto* f = place(new EntryField(limit, parent), name, left, top, width, height);
    f->setToolTip(tip);
    f->setTextMargins(0, 0, 0, 0);
    return f;
}

CaptionButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip, int left,
                      int top) {
    auto* b = place(new CaptionButton(caption, parent), name, left, top, 65, 33);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

bool isUserFocusMove(Qt::FocusReason reason) {
    // Every other reason, such as Tab, a mouse click or OtherFocusReason from a program's
    // setFocus, counts as the user's own move.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

}  // namespace qzt
