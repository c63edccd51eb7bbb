#pragma once
// The main window's controls as its parts make them: placed at fixed
// positions (the window has no layout), named by their system names.
#include <QString>
#include <QWidget>

class QLabel;

namespace qzt {

class CaptionButton;
class EntryField;

template <typename W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height);
EntryField* field(QWidget* parent, const QString& name, int limit, const QString& tip, int left, int top, int width,
                  int height);
// A 65 x 33 button with its tip; none is a default button that Return presses.
CaptionButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip, int left,
                      int top);

// Leaving a field for a message box, a menu or another window is no move of
// the user's focus: the field checks and the calculator ignore it.
bool isUserFocusMove(Qt::FocusReason reason);

}  // namespace qzt
