// Flash Firmware and the hidden keystrokes of the Scan Hold Time field.
#include "app/main_window.h"
#include "factory/frm_factory_config.h"
#include "factory/service_keys.h"
#include "firmware/flash_file.h"
#include "firmware/flash_procedure.h"
#include "link/port.h"

namespace qzt {

void frmMain::mnuFlashFirmware_Click() {
    runRadioCommand([this] { flashFirmware(); });
}

void frmMain::flashFirmware() {
    runFirmwareFlash(inWorkingDirectory(kFlashFileName), link_, clock_, *this, image_);
}

void frmMain::mebScanHoldTime_KeyPress(QChar key) {
    // Takes nothing away: every key goes on to the field, where a control
    // character inserts nothing.
    if (radioCommandRunning()) return;
    if (key.unicode() == kFactoryWindowKey)
        frmFactoryConfig::showFor(*this);
    else if (key.unicode() == kFirmwareUpdateKey)
        mnuFlashFirmware_Click();
}

}  // namespace qzt
