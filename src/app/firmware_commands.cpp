// Flash Firmware, the hidden keystrokes of the Scan Hold Time field and the
// factory window one of them opens.
#include "app/main_window.h"

#include <QEvent>

#include "app/channel_table_window.h"
#include "app/frm_factory_config.h"
#include "factory/service_keys.h"
#include "firmware/flash_file.h"
#include "app/transfer_messages.h"
#include "firmware/flash_procedure.h"
#include "link/port.h"

namespace qzt {

void frmMain::mnuFlashFirmware_Click() {
    runRadioCommand([this] { flashFirmware(); });
}

void frmMain::flashFirmware() {
    runFirmwareFlash(inWorkingDirectory(kFlashFileName), link_, clock_, *this, document_.image(), teller());
    // The image a flash leaves must not come back as valid.
    history_->forget();
}

void frmMain::mebScanHoldTime_KeyPress(QChar key) {
    // Takes nothing away: every key goes on to the field, where a control
    // character inserts nothing.
    if (radioCommandRunning()) return;
    if (key.unicode() == kFactoryWindowKey)
        showFactoryWindow();
    else if (key.unicode() == kFirmwareUpdateKey)
        mnuFlashFirmware_Click();
}

frmFactoryConfig* frmMain::factoryWindow() const { return factory_.data(); }

void frmMain::showFactoryWindow() {
    if (!factory_) {
        factory_ = new frmFactoryConfig(*this);
        factory_->setWindowIcon(windowIcon());
        factory_->setEnabled(isEnabled());
        factory_->Form_Load();
    }
    factory_->show();
    factory_->raise();
    factory_->activateWindow();
}

// A transfer lets events run after every packet with this window disabled;
// the factory window shares its port, so it follows.
void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && factory_) factory_->setEnabled(isEnabled());
    if (event->type() == QEvent::EnabledChange && channelTableWindow()) channelTableWindow()->setEnabled(isEnabled());
    if (event->type() == QEvent::PaletteChange && lblProgressBar_) setCaptionRed(captionRed_);
    QMainWindow::changeEvent(event);
}

}  // namespace qzt
