#pragma once
// The window's font as the application's while the main window is built and
// first filled. Qt lays out each new line edit and text control in the
// application's font before their own, so with the desktop's font there
// every start would load a second font and lay out every field twice, only
// to throw that away. The desktop's font is the application's again when the
// scope ends, or before, when a dialog is about to show: menus, boxes and
// tips keep the desktop's font.
//
//   { StartUpFont scope; frmMain window(...); window.Form_Load(); window.show(); }
#include <QFont>
#include <optional>

namespace qzt {

class StartUpFont {
public:
    StartUpFont();
    ~StartUpFont() { end(); }
    StartUpFont(const StartUpFont&) = delete;
    StartUpFont& operator=(const StartUpFont&) = delete;

    // Gives the desktop's font back now; nothing when no scope is open.
    static void end();

private:
    static std::optional<QFont> desktop_;
};

}  // namespace qzt
