// The History window over the working folder's backups, and what it may
// ask of this window: open an entry, export its plan, the editor's image.
#include <QTreeView>

#include "app/history_window.h"
#include "app/main_window.h"
#include "files/backups.h"
#include "files/image_file.h"
#include "image/configuration.h"
#include "ui/dialogs.h"

namespace qzt {

void frmMain::mnuHistory_Click() {
    auto* window = findChild<HistoryWindow*>(QStringLiteral("frmHistory"), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        HistoryWindow::Actions actions;
        actions.open = [this](const std::filesystem::path& file) { return openBackupFile(file); };
        actions.exportPlan = [this](const std::filesystem::path& file) { exportBackupPlan(file); };
        actions.editorImage = [this]() -> std::optional<ScannerImage> {
            // A copy, so the editor itself stays as it is.
            ScannerImage copy = document_.image();
            if (encodeToSend(document_.configuration(), copy, false).problem == SendCheck::Problem::SquelchNotANumber)
                return std::nullopt;
            return copy;
        };
        // A window of its own that closes with this one.
        window = new HistoryWindow(backupFolder(workingDirectory_), std::move(actions), this);
        window->setWindowIcon(windowIcon());
    } else {
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->list()->setFocus(Qt::ActiveWindowFocusReason);
}

void frmMain::exportBackupPlan(const std::filesystem::path& file) {
    ScannerImage image;
    const FileResult loaded = loadImageFile(file, image);
    if (!loaded.ok) {
        dialogs_.message("Error Message", {"The backup " + file.string() + " cannot be read.", loaded.error},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const Configuration fields = decodeConfiguration(image);
    const Band* band = bandFor(fields.bandIndex);
    if (band == nullptr) {
        dialogs_.message("Error Message",
                         {"The backup " + file.filename().string() +
                              " stores no frequency band, so its channels have no frequencies.",
                          "Open it, select the scanner's band in the Frequency Band menu, then export the plan."},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    runRadioCommand([&] { exportPlanOf(fields, *band, fields.radioType, file.filename().string()); });
}

}  // namespace qzt
