/*
 * Saves the desktop's font only once, even with nested scopes, and sets the window font. end
 * restores the saved font and empties the slot, so a second end does nothing.
 */
#include "ui/start_up_font.h"

#include <QApplication>

#include "ui/window_font.h"

namespace qzt {

std::optional<QFont> StartUpFont::desktop_;

StartUpFont::StartUpFont() {
    if (!desktop_) desktop_ = QGuiApplication::font();
    QGuiApplication::setFont(windowFont());
}

void StartUpFont::end() {
    if (!desktop_) return;
    QGuiApplication::setFont(*desktop_);
    desktop_.reset();
}

}  // namespace qzt
