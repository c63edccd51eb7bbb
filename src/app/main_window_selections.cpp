// The Serial Port, Model and Frequency Band menus and Config.ini. The model
// and band commands are the only places that derive RadioType.
#include <QAction>
#include <QLabel>
#include <QGroupBox>

#include "app/entry_field.h"
#include "app/fm_presets_panel.h"
#include "app/find_cable_dialog.h"
#include "image/field_table.h"
#include "image/radio_models.h"
#include "app/main_window.h"
#include "app/main_window/radio_commands.h"
#include "link/port_problem.h"
#include "app/toggle_label.h"
#include "files/settings_file.h"
#include "image/channel_math.h"
#include "link/clock.h"
#include "link/port.h"
#include "link/port_naming.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

// How long a newly chosen port stays open when it is tested.
constexpr int kPortTestMilliseconds = 100;

}  // namespace

// Writes the port, radio type and band index. A failure is only stored here; reportSettingsFailure
// shows it later, once. While holdSettings_ is set, nothing is written.
void frmMain::saveSettings() {
    if (holdSettings_) return;
    const FileResult written =
        writeSettings(inWorkingDirectory(kSettingsFileName), Settings{portNumber_, document_.radioType(), document_.bandIndex()});
    if (!written.ok) settingsFailure_ = written.error;
}

// The stored error is cleared before the box is shown, so the same failure is never reported
// twice.
void frmMain::reportSettingsFailure() {
    if (!settingsFailure_) return;
    const std::string reason = *settingsFailure_;
    settingsFailure_.reset();
    dialogs_.message("Error Message",
                     {std::string(kSettingsFileName) + " could not be written: " + reason,
                      "The selection is in effect now but will not be remembered at the next start."},
                     MessageIcon::Error, MessageButtons::Ok);
}

// Ports are numbered from 1, and mnuSerialConfig_ is indexed by that number, so slot 0 is never
// touched here.
void frmMain::describePortDevices() {
    for (int n = 1; n <= kSerialPortCount; ++n) {
        const PortDevice found = resolvePortDevice(n, std::filesystem::path(workingDirectory_));
        const QString text = QStringLiteral("COM%1 stands for %2 (%3)")
                                 .arg(n)
                                 .arg(QString::fromStdString(found.device))
                                 .arg(found.present ? QStringLiteral("present")
                                                    : QStringLiteral("not present"));
        mnuSerialConfig_[static_cast<size_t>(n)]->setToolTip(text);
        mnuSerialConfig_[static_cast<size_t>(n)]->setStatusTip(text);
    }
}

// Switches to the chosen port and clears all menu checks. It checks the new entry only when index
// is in range, then tests the port by opening it, waiting, and closing it. Only a test that passes
// saves the settings. For example, choosing COM3 with nothing attached leaves the port and
// portNumber_ at 3 with COM3 checked, while Config.ini keeps the earlier port.
void frmMain::mnuSerialConfig_Click(int index) {
    if (port_.isOpen()) port_.close();
    port_.setPortNumber(index);
    radio_->forgetScannerModel();  // another port, maybe another radio
    for (int n = 1; n <= kSerialPortCount; ++n) mnuSerialConfig_[static_cast<size_t>(n)]->setChecked(false);
    portNumber_ = index;
    if (index >= 1 && index <= kSerialPortCount) mnuSerialConfig_[static_cast<size_t>(index)]->setChecked(true);

    std::vector<std::string> detail;
    bool tested = false;
    try {
        port_.open();
        clock_.sleep(kPortTestMilliseconds);
        port_.close();
        tested = true;
    } catch (const PortError& error) {
        detail = portProblemLines(error);
    } catch (const std::exception& error) {
        detail = {"COM" + std::to_string(index) + ": " + error.what()};
    }
    if (!tested) {
        // The open may have succeeded before the sleep or close threw, so the port is closed here.
        if (port_.isOpen()) port_.close();
        std::vector<std::string> lines = {"Invalid USB Port or Nothing Connected.",
                                          "Please Select a Different USB Port or Connect USB Cable"};
        lines.insert(lines.end(), detail.begin(), detail.end());
        dialogs_.message("Communications Error", lines, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    saveSettings();
    reportSettingsFailure();
}

// WA_DeleteOnClose frees the dialog when it closes. A port the dialog finds goes through
// mnuSerialConfig_Click, so it is tested and saved like a menu choice.
void frmMain::mnuFindCable_Click() {
    // Not modal: the user plugs the cable in while it watches.
    auto* dialog = new FindCableDialog(DevicePlaces::fromEnvironment(workingDirectory_),
                                       [this](int port) { mnuSerialConfig_Click(port); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void frmMain::mnuModelConfig_Click(int index) {
    // The group makes the selection one undo step, named after the field's label. A settings
    // failure is reported after the group has finished.
    history_->group(QString::fromStdString(std::string(fieldLabel(Field::Model))), [&] { selectModel(index); });
    reportSettingsFailure();
}

void frmMain::mnuFrequencyRange_Click(int index) {
    history_->group(QString::fromStdString(std::string(fieldLabel(Field::Band))), [&] { selectBand(index); });
    reportSettingsFailure();
}

void frmMain::selectModel(int index) { document_.selectModel(index); }

void frmMain::selectBand(int index) { document_.selectBand(index); }

// Checks the menu entries that match the document's marks; a mark of 0 leaves every model
// unchecked. Only a Model change with a marked model switches the FM presets and backlight labels,
// so band changes leave them as they are. The settings failure is left for the caller to report.
void frmMain::showSelections(ConfigurationChange::Kind kind) {
    for (int n = 1; n <= kModelCount; ++n)
        mnuModelConfig_[static_cast<size_t>(n)]->setChecked(n == document_.modelMark());
    for (const Band& band : kBands)
        mnuFrequencyRange_[static_cast<size_t>(band.index)]->setChecked(band.index == document_.bandMark());
    // A model command that marked a model shows what the model has.
    if (kind == ConfigurationChange::Kind::Model && document_.modelMark() != 0) {
        if (const RadioModel* model = radioModelFor(document_.radioType())) {
            if (model->hasFmPresets)
                FMOptionsON();
            else
                FMOptionsOFF();
            lblBacklight_->setEnabled(model->hasBacklight);
            Label11_->setEnabled(model->hasBacklight);
        }
    }
    saveSettings();
}

// Any saveSettings reached during the restore returns at once, and a single write follows. The
// earlier hold value is put back instead of false, so an outer hold stays in force.
void frmMain::restoreSelections(const Selections& selections) {
    const bool held = holdSettings_;
    holdSettings_ = true;
    document_.restoreSelections(selections);
    holdSettings_ = held;
    saveSettings();
    reportSettingsFailure();
}

void frmMain::FMOptionsON() { fmPresets_->turnOn(); }

void frmMain::FMOptionsOFF() { fmPresets_->turnOff(); }

}  // namespace qzt
