// The entries that come after the system's own: Open Backup and the channel
// plan after "Save As...", Verify Scanner after "Write Scanner". The system's
// entries keep their order and their separators.
#include <QAction>
#include <QMenu>

#include "app/main_window.h"

namespace qzt {
namespace {

// Returns the separator with that object name, or nullptr when the menu has none.
QAction* separatorNamed(QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions())
        if (action->isSeparator() && action->objectName() == name) return action;
    return nullptr;
}

// The new action is parented to the menu, which owns it. With a null before, insertAction appends
// the action at the end of the menu.
QAction* entryBefore(QMenu* menu, QAction* before, const char* name, const char* caption) {
    auto* action = new QAction(QString::fromLatin1(caption), menu);
    action->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, action);
    return action;
}

}  // namespace

// The four File entries all go before the same separator, so they keep the order in which they are
// inserted here and sit between Save As and mnubar3. The Verify entry goes just before mnubar6.
void frmMain::addSafetyCommands() {
    QAction* afterSaveAs = separatorNamed(mnuFile_, QStringLiteral("mnubar3"));
    mnuOpenBackup_ = entryBefore(mnuFile_, afterSaveAs, "mnuOpenBackup", "Open Backup...");
    mnuExportChannelPlan_ = entryBefore(mnuFile_, afterSaveAs, "mnuExportChannelPlan", "Export Channel Plan...");
    mnuImportChannelPlan_ = entryBefore(mnuFile_, afterSaveAs, "mnuImportChannelPlan", "Import Channel Plan...");
    mnuPrintChannelPlan_ = entryBefore(mnuFile_, afterSaveAs, "mnuPrintChannelPlan", "Print Channel Plan...");

    QAction* afterWrite = separatorNamed(mnuOperations_, QStringLiteral("mnubar6"));
    mnuVerifyScanner_ = entryBefore(mnuOperations_, afterWrite, "mnuVerifyScanner", "Verify Scanner");

    // Each entry calls its handler on this window.
    connect(mnuOpenBackup_, &QAction::triggered, this, &frmMain::mnuOpenBackup_Click);
    connect(mnuExportChannelPlan_, &QAction::triggered, this, &frmMain::mnuExportChannelPlan_Click);
    connect(mnuImportChannelPlan_, &QAction::triggered, this, &frmMain::mnuImportChannelPlan_Click);
    connect(mnuPrintChannelPlan_, &QAction::triggered, this, &frmMain::mnuPrintChannelPlan_Click);
    connect(mnuVerifyScanner_, &QAction::triggered, this, &frmMain::mnuVerifyScanner_Click);
}

}  // namespace qzt
