// Exit, Contents, On the Web and About.
#include <QCloseEvent>
#include <QString>

#include "app/about_window.h"
#include "app/channel_table_window.h"
#include "app/external_launch.h"
#include "app/main_window.h"
#include "app/main_window/unsaved_edits.h"
#include "ui/dialogs.h"

namespace qzt {

void frmMain::mnuExit_Click() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
    // The one question at exit: only when changes would otherwise be lost.
    if (!unsaved_->mayCloseKeepingChanges()) {
        event->ignore();
        return;
    }
    if (ChannelTableWindow* table = channelTableWindow()) table->close();  // it closes with this window
    QMainWindow::closeEvent(event);
}

void frmMain::mnuContents_Click() {
    startLaunch(helpLaunch(QString::fromStdString(workingDirectory_)));
}

void frmMain::mnuOntheWeb_Click() { startLaunch(webLaunch(QString::fromLatin1(kMakerAddress))); }

void frmMain::mnuAbout_Click() {
    // Loaded at its first showing and again after it was closed; OK only hides it.
    if (!about_) {
        about_ = new frmAbout(this);
        if (const std::string problem = about_->Form_Load(); !problem.empty()) {
            dialogs_.message("Error Message", {problem, "The About window shows the product picture instead."},
                             MessageIcon::Warning, MessageButtons::Ok);
        }
    }
    about_->setWindowModality(Qt::ApplicationModal);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

}  // namespace qzt
