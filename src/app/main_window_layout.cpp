// The controls and menus of the main window, at their 96 dpi places in
// logical pixels (left, top, width, height; inside a frame relative to it).
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include "app/caption_button.h"
#include "app/entry_field.h"
#include "app/calculator_panel.h"
#include "app/fm_presets_panel.h"
#include "app/main_window/transfer_panel.h"
#include "app/form_controls.h"
#include "app/main_window.h"
#include "app/main_window/channel_list_panel.h"
#include "app/main_window/settings_panel.h"
#include "app/menu_builder.h"
#include "image/radio_models.h"
#include "app/toggle_label.h"
#include "ui/dialogs.h"

namespace qzt {

// Builds the client area and its four panels, each parented to client so it is deleted with it.
// The panels share document_; all but the calculator show their messages through dialogs_, and the
// transfer panel also gets clock_. This must run before setFocusOrder, which reads widgets out of
// these panels.
void frmMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // No layout: a resized window moves and scales nothing.
    client->resize(kClientWidth, kClientHeight);
    // The main window takes ownership of client here.
    setCentralWidget(client);

    settings_ = new SettingsPanel(document_, dialogs_, client);

    // Transfer area: a part of its own, the scanner link's display.
    transfer_ = new TransferPanel(dialogs_, clock_, client);

    channelList_ = new ChannelListPanel(document_, dialogs_, client);
    // FM presets and the calculator: parts of their own.
    fmPresets_ = new FmPresetsPanel(document_, dialogs_, client);
    calculator_ = new CalculatorPanel(document_, client);
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);  // the menus belong to the window on every desktop
    // The history must exist before the menu bar is built, because its undo stack supplies the
    // Undo and Redo actions.
    history_ = new EditHistory(document_, *this, this);
    // The keys must match the names of Provided entries in the menu table. buildMenuBar uses these
    // actions instead of creating its own, and skips a Provided entry whose name is missing from
    // this hash.
    const QHash<QString, QAction*> provided = {
        {QStringLiteral("mnuUndo"), history_->stack().createUndoAction(this, QStringLiteral("Undo"))},
        {QStringLiteral("mnuRedo"), history_->stack().createRedoAction(this, QStringLiteral("Redo"))}};
    menus_ = buildMenuBar(bar, provided);
    // Menus and actions are found by their table names, so a renamed entry must be renamed in both
    // places.
    auto menu = [this](const char* name) { return menus_.menu(QString::fromLatin1(name)); };
    auto action = [this](const char* name) { return menus_.action(QString::fromLatin1(name)); };

    mnuFile_ = menu("mnuFile");
    mnuFileNew_ = action("mnuFileNew");
    mnuOpenFile_ = action("mnuOpenFile");
    mnuSaveAs_ = action("mnuSaveAs");
    mnuOpenBackup_ = action("mnuOpenBackup");
    mnuExportChannelPlan_ = action("mnuExportChannelPlan");
    mnuImportChannelPlan_ = action("mnuImportChannelPlan");
    mnuPrintChannelPlan_ = action("mnuPrintChannelPlan");
    mnuExit_ = action("mnuExit");
    mnuModel_ = menu("mnuModel");
    mnuFrequencyBand_ = menu("mnuFrequencyBand");
    mnuOperations_ = menu("mnuOperations");
    mnuReadScanner_ = action("mnuReadScanner");
    mnuWriteScanner_ = action("mnuWriteScanner");
    mnuVerifyScanner_ = action("mnuVerifyScanner");
    mnuFlashFirmware_ = action("mnuFlashFirmware");
    mnuHelp_ = menu("mnuHelp");
    mnuContents_ = action("mnuContents");
    mnuOntheWeb_ = action("mnuOntheWeb");
    mnuAbout_ = action("mnuAbout");
}

// Builds one tab chain through the settings, channel list, transfer buttons, calculator and the
// six FM preset fields, then splices the two toggles into it.
void frmMain::setFocusOrder() {
    QWidget* order[] = {settings_->scanHoldTime(),     settings_->squelchSetting(),
                        settings_->defaultChannel(),   settings_->priorityScanChannel(),
                        channelList_->addChannelButton(), channelList_->deleteChannelButton(),
                        channelList_->channelList(),   channelList_->channelSelection(),
                        channelList_->toneSelection(), transfer_->readButton(),
                        transfer_->writeButton(),                  calculator_->channelField(),
                        calculator_->frequencyField(), fmPresets_->field(0),
                        fmPresets_->field(1),          fmPresets_->field(2),
                        fmPresets_->field(3),          fmPresets_->field(4),
                        fmPresets_->field(5)};
    // Links each widget to the next. The 19 widgets give 18 calls: (0,1), (1,2) … (17,18).
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The toggles join the tab order after the fields above them.
    setTabOrder(settings_->priorityScanChannel(), settings_->batterySave());
    // setTabOrder(a, b) puts b right after a. These three calls turn the loop's priority → add
    // link into priority → battery save → backlight → add, so they must come after the loop.
    setTabOrder(settings_->batterySave(), settings_->backlight());
    setTabOrder(settings_->backlight(), channelList_->addChannelButton());
}

}  // namespace qzt
