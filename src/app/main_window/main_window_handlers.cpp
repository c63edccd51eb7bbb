// The main window's handlers and what it tells of itself: each a call into
// the part that does the work.
#include "app/about_window.h"
#include "app/channel_table/channel_table_window.h"
#include "app/external_launch.h"
#include "app/frm_factory_config.h"
#include "app/main_window/calculator_panel.h"
#include "app/main_window/channel_list_panel.h"
#include "app/main_window/edit_commands.h"
#include "app/main_window/editor_encoding.h"
#include "app/main_window/file_commands.h"
#include "app/main_window/fm_presets_panel.h"
#include "app/main_window/history_commands.h"
#include "app/main_window/main_window.h"
#include "app/main_window/plan_commands.h"
#include "app/main_window/radio_commands.h"
#include "app/main_window/selection_commands.h"
#include "app/main_window/settings_panel.h"
#include "factory/service_keys.h"
#include "ui/dialogs.h"

namespace qzt {

int frmMain::portNumber() const { return selections_->portNumber(); }
Teller& frmMain::teller() { return dialogs_; }
void frmMain::processEvents() { dialogs_.processEvents(); }
frmAbout* frmMain::aboutWindow() const { return about_.data(); }
frmFactoryConfig* frmMain::factoryWindow() const { return factory_.data(); }
// Unlike the accessors above, this one checks edit_ first and gives nullptr when there is no
// editor part.
ChannelTableWindow* frmMain::channelTableWindow() const { return edit_ ? edit_->channelTable() : nullptr; }

// Gives false when a command is already running. RadioCommands::run first delivers queued
// meta-calls to the window, runs the command through the gate, and afterwards ends the program if
// endSafely was called meanwhile.
bool frmMain::runRadioCommand(const std::function<void()>& command) { return radio_->run(command); }
bool frmMain::radioCommandRunning() const { return radio_->running(); }
// With no command running, the program ends at once. During a command only the request is
// recorded, and run ends the program once the command returns.
void frmMain::endSafely() { radio_->endSafely(); }
bool frmMain::endRequested() const { return radio_->endRequested(); }

bool frmMain::openBackupFile(const std::filesystem::path& file) { return files_->openBackupFile(file); }
void frmMain::selectInChannelSelection(int number) { channelList_->selectChannel(number); }

// Reloads the document first, then lets the selections part report a settings failure, the same
// step cmdRead_Click takes after a read.
void frmMain::ReloadFormData() {
    document_.reload();
    selections_->reportSettingsFailure();
}

// Encodes the editor's image in place, with false as the second argument. Only the
// SquelchNotANumber problem is passed on; any other problem the encoder names comes back as Ok.
EncodeResult frmMain::UpdateDatafile() {
    return encoding_->encode(document_.image(), false).problem == SendCheck::Problem::SquelchNotANumber
               ? EncodeResult::SquelchNotANumber
               : EncodeResult::Ok;
}

// Menu indexes pass through unchanged; the selections part decides what each index means.
void frmMain::mnuSerialConfig_Click(int index) { selections_->selectPort(index); }
void frmMain::mnuFindCable_Click() { selections_->findCable(); }
void frmMain::mnuModelConfig_Click(int index) { selections_->modelCommand(index); }
void frmMain::mnuFrequencyRange_Click(int index) { selections_->bandCommand(index); }
void frmMain::FMOptionsON() { fmPresets_->turnOn(); }
void frmMain::FMOptionsOFF() { fmPresets_->turnOff(); }

void frmMain::mebDefaultChannel_LostFocus() { settings_->defaultChannelLostFocus(); }
void frmMain::mebPriorityScanChannel_LostFocus() { settings_->priorityScanChannelLostFocus(); }
void frmMain::mebFMChannels_LostFocus(int index) { fmPresets_->lostFocus(index); }
void frmMain::mebChannelNumber_GotFocus() { calculator_->channelGotFocus(); }
void frmMain::mebFrequency_GotFocus() { calculator_->frequencyGotFocus(); }

void frmMain::mnuFileNew_Click() { files_->newFile(); }
void frmMain::mnuOpenFile_Click() { files_->openFile(); }
void frmMain::mnuSaveAs_Click() { files_->saveAs(); }
void frmMain::mnuOpenBackup_Click() { files_->openBackup(); }
void frmMain::mnuExportChannelPlan_Click() { plans_->exportChannelPlan(); }
void frmMain::mnuImportChannelPlan_Click() { plans_->importChannelPlan(); }
void frmMain::mnuPrintChannelPlan_Click() { plans_->printChannelPlan(); }
void frmMain::mnuHistory_Click() { historyCommands_->showWindow(); }
void frmMain::mnuExit_Click() { close(); }
void frmMain::mnuChannelTable_Click() { edit_->showChannelTable(); }
// Help is launched with the working directory; the web entry opens kMakerAddress.
void frmMain::mnuContents_Click() { startLaunch(helpLaunch(QString::fromStdString(workingDirectory_))); }
void frmMain::mnuOntheWeb_Click() { startLaunch(webLaunch(QString::fromLatin1(kMakerAddress))); }

void frmMain::mnuAbout_Click() {
    // Loaded at its first showing and again after it was closed; OK only hides it.
    if (!about_) {
        about_ = new frmAbout(this);
        // A Form_Load problem is shown as a warning, and the window is still shown below.
        if (const std::string problem = about_->Form_Load(); !problem.empty()) {
            dialogs_.message("Error Message", {problem, "The About window shows the product picture instead."},
                             MessageIcon::Warning, MessageButtons::Ok);
        }
    }
    // Modality is set on every showing, before show, so no other window takes input while it is
    // open. raise and activateWindow bring a window that was hidden back to the front.
    about_->setWindowModality(Qt::ApplicationModal);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void frmMain::cmdAddChannel_Click() { channelList_->addChannel(); }
void frmMain::cmdDeleteChannel_Click() { channelList_->deleteChannel(); }
void frmMain::cmbCTCSS_Click() { channelList_->assignTone(); }
void frmMain::lblBatterySave_Click() { settings_->toggle(Field::BatterySave); }
void frmMain::lblBacklight_Click() { settings_->toggle(Field::LedBacklight); }

// The read and the settings report run inside the radio gate as one command. The result is
// discarded, so a click during another command does nothing. The menu entries below reuse these
// button handlers.
void frmMain::cmdRead_Click() {
    runRadioCommand([this] {
        radio_->readScanner();
        selections_->reportSettingsFailure();
    });
}
void frmMain::mnuReadScanner_Click() { cmdRead_Click(); }
void frmMain::cmdWrite_Click() { runRadioCommand([this] { radio_->writeScanner(); }); }
void frmMain::mnuWriteScanner_Click() { cmdWrite_Click(); }
// Verify and flash go through the same gate as read and write.
void frmMain::mnuVerifyScanner_Click() { runRadioCommand([this] { radio_->verifyScanner(); }); }
void frmMain::mnuFlashFirmware_Click() { runRadioCommand([this] { radio_->flashFirmware(); }); }

void frmMain::mebScanHoldTime_KeyPress(QChar key) {
    // Takes nothing away: every key goes on to the field, where a control
    // character inserts nothing.
    if (radioCommandRunning()) return;
    // The early return matters most for the factory window, which opens without the gate; the
    // firmware key goes through runRadioCommand anyway.
    if (key.unicode() == kFactoryWindowKey)
        showFactoryWindow();
    else if (key.unicode() == kFirmwareUpdateKey)
        mnuFlashFirmware_Click();
}

}  // namespace qzt
