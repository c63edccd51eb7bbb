// The main window's handlers: each a call into the part that does the work.
#include "app/calculator_panel.h"
#include "app/channel_table_window.h"
#include "app/entry_field.h"
#include "app/fm_presets_panel.h"
#include "app/main_window.h"
#include "app/main_window/channel_list_panel.h"
#include "app/main_window/edit_commands.h"
#include "app/main_window/editor_encoding.h"
#include "app/main_window/selection_commands.h"
#include "app/main_window/settings_panel.h"
#include "image/editor_document.h"

namespace qzt {

// The port number is whatever the selection commands hold.
int frmMain::portNumber() const { return selections_->portNumber(); }

// The model code is read from the image's RadioTypeCode cell before reload decodes the image anew;
// a settings failure is reported after.
void frmMain::ReloadFormData() {
    loadedModelCode_ = document_.image()[cell::RadioTypeCode];
    document_.reload();
    reportSettingsFailure();
}

// Only a squelch that is not a number is passed on; every other result of the encoding, a failed
// check included, becomes Ok.
EncodeResult frmMain::UpdateDatafile() {
    return encoding_->encode(document_.image(), false).problem == SendCheck::Problem::SquelchNotANumber
               ? EncodeResult::SquelchNotANumber
               : EncodeResult::Ok;
}

bool frmMain::prepareToSend(ScannerImage& image, bool checkCells, const std::string& notDone) {
    return encoding_->prepareToSend(image, checkCells, notDone);
}

bool frmMain::refuseInvalidImage() { return encoding_->refuseInvalidImage(); }

// Of the document's changes, only a model or band change reaches the selection commands here;
// every other kind returns at once.
void frmMain::configurationChanged(const ConfigurationChange& change) {
    if (change.kind != ConfigurationChange::Kind::Model && change.kind != ConfigurationChange::Kind::Band) return;
    selections_->showSelections(change.kind);
}

// Settings are saved, and a failure to save them is reported, by the selection commands.
void frmMain::saveSettings() { selections_->saveSettings(); }
void frmMain::reportSettingsFailure() { selections_->reportSettingsFailure(); }
void frmMain::restoreSelections(const Selections& selections) { selections_->restore(selections); }

void frmMain::mnuSerialConfig_Click(int index) { selections_->selectPort(index); }
void frmMain::mnuFindCable_Click() { selections_->findCable(); }
void frmMain::mnuModelConfig_Click(int index) { selections_->modelCommand(index); }
void frmMain::mnuFrequencyRange_Click(int index) { selections_->bandCommand(index); }
void frmMain::FMOptionsON() { fmPresets_->turnOn(); }
void frmMain::FMOptionsOFF() { fmPresets_->turnOff(); }

// The channel list, tone and toggle handlers each pass straight to their panel, with no checks
// here.
void frmMain::cmdAddChannel_Click() { channelList_->addChannel(); }
void frmMain::cmdDeleteChannel_Click() { channelList_->deleteChannel(); }
void frmMain::cmbCTCSS_Click() { channelList_->assignTone(); }
void frmMain::selectInChannelSelection(int number) { channelList_->selectChannel(number); }
void frmMain::lblBatterySave_Click() { settings_->toggle(Field::BatterySave); }
void frmMain::lblBacklight_Click() { settings_->toggle(Field::LedBacklight); }
void frmMain::mebDefaultChannel_LostFocus() { settings_->defaultChannelLostFocus(); }
void frmMain::mebPriorityScanChannel_LostFocus() { settings_->priorityScanChannelLostFocus(); }
void frmMain::mebFMChannels_LostFocus(int index) { fmPresets_->lostFocus(index); }
void frmMain::mebChannelNumber_GotFocus() { calculator_->channelGotFocus(); }
void frmMain::mebFrequency_GotFocus() { calculator_->frequencyGotFocus(); }

EditHistory& frmMain::editHistory() { return *history_; }
// Null until edit_ exists; the table window belongs to the edit part.
ChannelTableWindow* frmMain::channelTableWindow() const { return edit_ ? edit_->channelTable() : nullptr; }
void frmMain::mnuChannelTable_Click() { edit_->showChannelTable(); }

}  // namespace qzt
