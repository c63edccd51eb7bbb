/*
 * Builds the band window and sends the chosen band to the radio. The constructor makes one radio
 * button per band, in factory order, and registers each under its band index in both optBand_ and
 * the button group. Update Flash hands programBandAndTell to the host's runRadioCommand, so a
 * click while another radio command runs is refused. During the command this window serves as the
 * FactoryView: status text goes to lblProgram_, the wait pointer is set and cleared on the window,
 * and event pumping is passed back to the host.
 */
#include "app/frm_factory_config.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/transfer_messages.h"
#include "image/radio_models.h"
#include "ui/indexed_name.h"
#include "ui/window_font.h"
#include "ui/window_placement.h"

namespace qzt {

frmFactoryConfig::frmFactoryConfig(FactoryHost& host) : QWidget(nullptr), host_(host) {
    setObjectName(QStringLiteral("frmFactoryConfig"));
    setWindowTitle(QStringLiteral("Factory Configuration"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so nothing may keep using it after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    setFixedSize(kClientWidth, kClientHeight);

    Frame1_ = new QGroupBox(QStringLiteral("Set RF Band"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(16, 8, 209, 177);
    bands_ = new QButtonGroup(this);
    int row = 0;
    // row is the position on screen, index is the band's own number. Display order follows the
    // factory order, while slots and button ids follow the band index.
    for (const Band* band : bandsInFactoryOrder()) {
        const int index = band->index;
        auto* option = new QRadioButton(
            QString::fromUtf8(band->factoryCaption.data(), static_cast<int>(band->factoryCaption.size())), Frame1_);
        option->setObjectName(indexedName("optBand", index));
        option->setGeometry(56, 24 + 24 * row++, 129, 17);
        bands_->addButton(option, index);
        // selectedBand reads every slot from 0 to kBandCount - 1, so each band index must be
        // filled here.
        optBand_[static_cast<size_t>(index)] = option;
    }

    // Room for three lines: a port that cannot be opened is named with its device and reason.
    lblProgram_ = new QLabel(QStringLiteral("Status Message"), this);
    lblProgram_->setObjectName(QStringLiteral("lblProgram"));
    lblProgram_->setTextFormat(Qt::PlainText);
    lblProgram_->setAlignment(Qt::AlignCenter);
    lblProgram_->setWordWrap(true);
    lblProgram_->setGeometry(16, 192, 209, 49);

    cmdUpdateFactoryFlash_ = new QPushButton(QStringLiteral("Update Flash"), this);
    cmdUpdateFactoryFlash_->setObjectName(QStringLiteral("cmdUpdateFactoryFlash"));
    cmdUpdateFactoryFlash_->setGeometry(72, 248, 97, 33);
    connect(cmdUpdateFactoryFlash_, &QPushButton::clicked, this, &frmFactoryConfig::cmdUpdateFactoryFlash_Click);
}

frmFactoryConfig::~frmFactoryConfig() = default;

void frmFactoryConfig::Form_Load() {
    centreOnScreen(*this);
}

std::optional<int> frmFactoryConfig::selectedBand() const {
    // Scans by band index, not by screen row. No button is checked when the window opens, so
    // Update Flash with nothing chosen passes std::nullopt.
    for (int index = 0; index < kBandCount; ++index)
        if (optBand_[static_cast<size_t>(index)]->isChecked()) return index;
    return std::nullopt;
}

void frmFactoryConfig::cmdUpdateFactoryFlash_Click() {
    // The refusal result is ignored: a click during another radio command simply does nothing.
    host_.runRadioCommand(
        [this] { programBandAndTell(selectedBand(), host_.link(), host_.clock(), *this, host_.teller()); });
}

void frmFactoryConfig::setStatus(const std::string& text) { lblProgram_->setText(QString::fromStdString(text)); }

void frmFactoryConfig::setWaitPointer(bool wait) {
    if (wait)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Pumping events through the host keeps the host's own rules in force while the band command waits
// on the radio.
void frmFactoryConfig::processEvents() { host_.processEvents(); }

}  // namespace qzt
