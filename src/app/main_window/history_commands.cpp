/*
 * Shows the History window over the working folder's backups, creating it on first use as the
 * direct child "frmHistory" and finding it again by that name, otherwise refreshing it.
 */
#include "app/main_window/history_commands.h"

#include <QTreeView>

#include "app/history_window.h"
#include "files/backups.h"
#include "image/editor_document.h"
#include "image/send_check.h"

namespace qzt {

HistoryCommands::HistoryCommands(EditorDocument& document, Needs needs, QWidget* window)
    : document_(document), needs_(std::move(needs)), window_(window) {}

void HistoryCommands::showWindow() {
    auto* window = window_->findChild<HistoryWindow*>(QStringLiteral("frmHistory"), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        HistoryWindow::Actions actions;
        actions.open = needs_.openBackup;
        actions.exportPlan = needs_.exportPlan;
        actions.editorImage = [this]() -> std::optional<ScannerImage> {
            // A copy, so the editor itself stays as it is.
            ScannerImage copy = document_.image();
            // Only a squelch that is not a number withholds the image; any other problem still
            // returns the encoded copy.
            if (encodeToSend(document_.configuration(), copy, false).problem == SendCheck::Problem::SquelchNotANumber)
                return std::nullopt;
            return copy;
        };
        window = new HistoryWindow(backupFolder(needs_.workingDirectory), std::move(actions), window_);
        window->setWindowIcon(window_->windowIcon());
    } else {
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    // ActiveWindowFocusReason makes isUserFocusMove ignore this focus move.
    window->list()->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace qzt
