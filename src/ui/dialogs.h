#pragma once
// Everything modal or system-wide a window asks of the desktop: message boxes,
// the file dialog, the print preview, the beep, the wait pointer and letting
// pending events run.
// Windows receive it, so widget tests script the answers instead of blocking.
#include <optional>
#include <string>
#include <vector>

#include "link/transfer_view.h"

namespace qzt {

// How the shared file dialog is set up before it is shown.
struct FileDialogSetup {
    std::string title;
    std::string initialDirectory;
    std::string defaultExtension;  // added to a typed name that has none
    std::string fileName;          // "*.qzt" means: no name proposed
    std::string filter;            // "*.qzt"
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Lines are shown one per line.
    virtual MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                                  MessageIcon icon, MessageButtons buttons) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> openFile(const FileDialogSetup& setup) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogSetup& setup) = 0;
    // A page of HTML in a print preview, from which the user prints it or
    // saves it as PDF; returns when the preview is closed.
    virtual void printPreview(const std::string& title, const std::string& html) = 0;
    virtual void beep() = 0;
    virtual void setWaitPointer(bool wait) = 0;
    virtual void processEvents() = 0;
};

}  // namespace qzt
