#pragma once
// The factory configuration window: picks one of the six RF bands and
// writes it into the radio with the band command, over its host's link.
// Opened by a hidden keystroke, modeless, and a window of its own rather
// than a child of the main window: after Exit the program runs on until
// this window is closed too. Closing it unloads it; the next keystroke
// loads a fresh one. The main window keeps the loaded one and disables it
// along with itself, so no band command can cut into a transfer.
#include <QWidget>
#include <array>
#include <optional>

#include "app/factory_host.h"
#include "factory/band_command.h"
#include "image/radio_models.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qzt {

class frmFactoryConfig : public QWidget, private FactoryView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 241;
    static constexpr int kClientHeight = 297;

    explicit frmFactoryConfig(FactoryHost& host);
    ~frmFactoryConfig() override;

    // Centres the window on the screen.
    void Form_Load();

    // The first selected option button, from index 0 on.
    std::optional<int> selectedBand() const;

public slots:
    void cmdUpdateFactoryFlash_Click();

private:
    void setStatus(const std::string& text) override;
    void setWaitPointer(bool wait) override;
    void processEvents() override;

    FactoryHost& host_;
    QGroupBox* Frame1_ = nullptr;
    std::array<QRadioButton*, kBandCount> optBand_{};
    QButtonGroup* bands_ = nullptr;
    QLabel* lblProgram_ = nullptr;
    QPushButton* cmdUpdateFactoryFlash_ = nullptr;
};

}  // namespace qzt
