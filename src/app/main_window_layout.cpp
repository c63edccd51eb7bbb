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
#include "app/menu_builder.h"
#include "image/radio_models.h"
#include "app/toggle_label.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

ToggleLabel* toggle(QWidget* parent, const QString& name, int left, int top) {
    auto* t = place(new ToggleLabel(QStringLiteral("YES/NO"), parent), name, left, top, 49, 17);
    t->setTextFormat(Qt::PlainText);
    t->setToolTip(QStringLiteral("Click to toggle"));
    t->setAutoFillBackground(true);
    // Black on white in any desktop palette: a dark one's light text would
    // vanish on the white field.
    QPalette white = t->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    t->setPalette(white);
    return t;
}

// Drops a list of twelve rows below the box instead of the style's own popup,
// which grows as tall as the screen for 2400 items.
class ListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* listPopupStyle(QWidget* owner) {
    auto* style = owner->findChild<ListPopupStyle*>();
    if (!style) {
        style = new ListPopupStyle;
        style->setParent(owner);
    }
    return style;
}

QComboBox* combo(QWidget* parent, const QString& name, const QString& tip, bool editable,
                 int left, int top, int popupWidth) {
    auto* c = place(new QComboBox(parent), name, left, top, 97, 21);
    c->setToolTip(tip);
    // The wheel does not take the focus: turned over a box on the way
    // elsewhere it must not change a selection or assign a tone.
    c->setFocusPolicy(Qt::StrongFocus);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);  // items come only from Add Channel
        c->setCompleter(nullptr);                 // the typed text stays what was typed
    }
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setStyle(listPopupStyle(parent->window()));
    c->setMaxVisibleItems(12);
    c->view()->setMinimumWidth(popupWidth);
    QPalette white = c->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    white.setColor(QPalette::ButtonText, Qt::black);
    c->setPalette(white);
    return c;
}

}  // namespace

void frmMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // No layout: a resized window moves and scales nothing.
    client->resize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // Settings area.
    Label1_ = label(client, "Label1", "Scan Hold Time", 32, 16, 129, 17);
    mebScanHoldTime_ = field(client, "mebScanHoldTime", 1, "Valid range is 1 to 9 seconds", 168, 16, 49, 17);
    Label2_ = label(client, "Label2", "Squelch Setting", 32, 40, 129, 17);
    mebSquelchSetting_ = field(client, "mebSquelchSetting", 1, "Valid range is 2 - 8", 168, 40, 49, 17);
    Label3_ = label(client, "Label3", "Default Channel", 32, 64, 129, 17);
    mebDefaultChannel_ = field(client, "mebDefaultChannel", 4, "Enter 4 digit Channel Number", 168, 64, 49, 17);
    Label4_ = label(client, "Label4", "Priority Scan Channel", 32, 88, 129, 17);
    mebPriorityScanChannel_ =
        field(client, "mebPriorityScanChannel", 4, "Enter 4 digit Channel Number", 168, 88, 49, 17);
    Label5_ = label(client, "Label5", "Battery Save", 32, 112, 129, 17);
    lblBatterySave_ = toggle(client, "lblBatterySave", 168, 112);
    Label11_ = label(client, "Label11", "   LED Back Light", 24, 136, 137, 17);
    lblBacklight_ = toggle(client, "lblBacklight", 168, 136);

    // Transfer area: a part of its own, the scanner link's display.
    transfer_ = new TransferPanel(dialogs_, clock_, client);

    // Channel list.
    Frame1_ = place(new QGroupBox("Channel List", client), "Frame1", 32, 176, 209, 137);
    cmbChannelList_ = combo(Frame1_, "cmbChannelList", "Select or Type 4 Digit Channel Number here",
                            true, 16, 32, 97);
    cmdAddChannel_ = button(Frame1_, "cmdAddChannel", "Add Channel",
                            "Type in Channel Number then click to add Channel", 128, 32);
    cmdDeleteChannel_ = button(Frame1_, "cmdDeleteChannel", "Delete Channel",
                               "Select Channel to Delete from List then Click", 128, 80);

    // Tones.
    Frame2_ = place(new QGroupBox("CTCSS-DCS Programming", client), "Frame2", 272, 160, 185, 153);
    Label9_ = label(Frame2_, "Label9", "Channel Selection", 16, 24, 113, 17);
    cmbChannel_ = combo(Frame2_, "cmbChannel", "Select Channel from this box", false, 16, 40, 130);
    Label10_ = label(Frame2_, "Label10", "CTCSS - DCS Tone Selection", 16, 88, 153, 17);
    cmbCTCSS_ = combo(Frame2_, "cmbCTCSS", "Select CTCSS/DCS from this box", false, 16, 104, 97);

    // FM presets and the calculator: parts of their own.
    fmPresets_ = new FmPresetsPanel(document_, dialogs_, client);
    frmFMPresetChannels_ = fmPresets_->frame();
    for (int i = 0; i < kFmPresets; ++i) {
        lblChannelNumber_[static_cast<size_t>(i)] = fmPresets_->label(i);
        mebFMChannels_[static_cast<size_t>(i)] = fmPresets_->field(i);
    }
    calculator_ = new CalculatorPanel(document_, client);
    Frame3_ = calculator_->frame();
    Label6_ = calculator_->channelLabel();
    mebChannelNumber_ = calculator_->channelField();
    Label7_ = calculator_->frequencyLabel();
    mebFrequency_ = calculator_->frequencyField();
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);  // the menus belong to the window on every desktop
    history_ = new EditHistory(document_, *this, this);
    const QHash<QString, QAction*> provided = {
        {QStringLiteral("mnuUndo"), history_->stack().createUndoAction(this, QStringLiteral("Undo"))},
        {QStringLiteral("mnuRedo"), history_->stack().createRedoAction(this, QStringLiteral("Redo"))}};
    menus_ = buildMenuBar(bar, provided);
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
    mnuEdit_ = menu("mnuEdit");
    mnuUndo_ = action("mnuUndo");
    mnuRedo_ = action("mnuRedo");
    mnuCut_ = action("mnuCut");
    mnuCopy_ = action("mnuCopy");
    mnuPaste_ = action("mnuPaste");
    mnuSelectAll_ = action("mnuSelectAll");
    mnuChannelTable_ = action("mnuChannelTable");
    mnuSerialPort_ = menu("mnuSerialPort");
    mnuSerialPort_->setToolTipsVisible(true);
    for (int n = 1; n <= kSerialPortCount; ++n)
        mnuSerialConfig_[static_cast<size_t>(n)] = menus_.action(indexedName("mnuSerialConfig", n));
    mnuFindCable_ = action("mnuFindCable");
    mnuModel_ = menu("mnuModel");
    for (int n = 1; n <= kModelCount; ++n)
        mnuModelConfig_[static_cast<size_t>(n)] = menus_.action(indexedName("mnuModelConfig", n));
    mnuFrequencyBand_ = menu("mnuFrequencyBand");
    for (const Band& band : kBands)
        mnuFrequencyRange_[static_cast<size_t>(band.index)] = menus_.action(indexedName("mnuFrequencyRange", band.index));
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

void frmMain::setFocusOrder() {
    QWidget* order[] = {mebScanHoldTime_, mebSquelchSetting_, mebDefaultChannel_,
                        mebPriorityScanChannel_, cmdAddChannel_, cmdDeleteChannel_,
                        cmbChannelList_, cmbChannel_, cmbCTCSS_, transfer_->readButton(), transfer_->writeButton(),
                        mebChannelNumber_, mebFrequency_, mebFMChannels_[0], mebFMChannels_[1],
                        mebFMChannels_[2], mebFMChannels_[3], mebFMChannels_[4],
                        mebFMChannels_[5]};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace qzt
