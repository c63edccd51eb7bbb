// The unsaved backup the last session left, offered where the user sees it:
// a bar below the client area, as the status line is, until it is opened or
// dismissed. The window grows by the bar and shrinks by it again, so the
// client area and every control keep their places.
#include <QApplication>
#include <QPushButton>

#include "app/entry_field.h"
#include "app/main_window.h"
#include "app/unsaved_backup_bar.h"
#include "files/backups.h"

namespace qzt {

void frmMain::offerUnsavedBackup(const BackupEntry& newest, int earlier) {
    if (!backupOffer_) {
        backupOffer_ = new UnsavedBackupBar(this);
        addToolBar(Qt::BottomToolBarArea, backupOffer_);
        connect(backupOffer_, &UnsavedBackupBar::openChosen, this,
                [this] { openChosenFile(backupOffer_->backup(), true); });
        connect(backupOffer_, &UnsavedBackupBar::dismissChosen, this, &frmMain::withdrawBackupOffer);
        connect(backupOffer_, &UnsavedBackupBar::choiceMade, this, &frmMain::withdrawBackupOffer);
        // Every backup, this one among them, is in the History window.
        backupOffer_->addChoice(menus_.action(QStringLiteral("mnuHistory")), QStringLiteral("H&istory..."))
            ->setObjectName(QStringLiteral("cmdUnsavedBackupHistory"));
        backupOffer_->followInFocusOrder(mebFMChannels_.back());
        // The window grows by the bar's height as laid out, in the window's
        // style and font, and follows it should it change.
        connect(backupOffer_, &UnsavedBackupBar::heightChanged, this, [this](int height) {
            resize(width(), this->height() + height - backupOfferHeight_);
            backupOfferHeight_ = height;
        });
        backupOffer_->ensurePolished();
        backupOfferHeight_ = backupOffer_->sizeHint().height();
        resize(width(), height() + backupOfferHeight_);
    }
    backupOffer_->offer(newest.path, newest.stamp, earlier);
}

void frmMain::withdrawBackupOffer() {
    if (!backupOffer_) return;
    const bool hadFocus = backupOffer_->isAncestorOf(QApplication::focusWidget());
    disconnect(backupOffer_, nullptr, this, nullptr);
    removeToolBar(backupOffer_);
    backupOffer_->deleteLater();
    backupOffer_ = nullptr;
    resize(width(), height() - backupOfferHeight_);
    backupOfferHeight_ = 0;
    // Not lost with the buttons: the first field, as at start-up.
    if (hadFocus) mebScanHoldTime_->setFocus(Qt::OtherFocusReason);
}

void frmMain::backupOpened(const std::filesystem::path& file) {
    if (!backupOffer_) return;
    std::error_code ignored;
    if (file == backupOffer_->backup() || std::filesystem::equivalent(file, backupOffer_->backup(), ignored))
        withdrawBackupOffer();
}

}  // namespace qzt
