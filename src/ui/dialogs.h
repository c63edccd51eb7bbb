#pragma once
// Everything modal or system-wide a window asks of the desktop: message boxes,
// the file dialog, the print preview, the beep, the wait pointer and letting
// pending events run.
// Windows receive it, so widget tests script the answers instead of blocking.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/message_types.h"

namespace qzt {

// A way out of a file dialog to another window, beside its Open and Cancel:
// a button of this caption closes the dialog as Cancel does, then runs taken.
struct FileDialogWayOut {
    std::string caption;  // "&History..."
    std::string toolTip;
    std::function<void()> taken;
};

// How the shared file dialog is set up before it is shown.
struct FileDialogSetup {
    std::string title;
    std::string initialDirectory;
    std::string defaultExtension;  // added to a typed name that has none
    std::string fileName;          // "*.qzt" means: no name proposed
    std::string filter;            // "*.qzt"
    std::optional<FileDialogWayOut> wayOut = std::nullopt;
};

// Message boxes and the beep come from Teller, so a radio operation's words
// go to the same dialogs.
class Dialogs : public Teller {
public:
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> openFile(const FileDialogSetup& setup) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogSetup& setup) = 0;
    // A page of HTML in a print preview, from which the user prints it or
    // saves it as PDF; returns when the preview is closed.
    virtual void printPreview(const std::string& title, const std::string& html) = 0;
    virtual void setWaitPointer(bool wait) = 0;
    virtual void processEvents() = 0;
};

}  // namespace qzt
