#pragma once
// The main window on the simulated radio and a virtual clock, driven the way
// a user drives it: buttons clicked with the mouse, menu entries chosen with
// the keyboard (Alt and the menu's letter, arrow keys, Return).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/entry_field.h"
#include "app/toggle_label.h"
#include "image/channel_math.h"
#include "image/radio_models.h"
#include "image/configuration.h"
#include "image/sent_cells.h"
#include "link/hex_text.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "support/window_fixture.h"

namespace qzt::testing {

// The radio's configuration memory holding an image; cells nothing filled stay erased.
inline Bytes radioMemoryOf(const ScannerImage& image) {
    Bytes memory(sim::kConfigEnd - sim::kConfigStart, 0xFF);
    for (int k = 0; k < kImageCells; ++k)
        if (!image[k].empty()) memory[static_cast<size_t>(k)] = cellByte(image[k]);
    return memory;
}

// A configuration unlike the default file the window starts with: the FM
// Scanner on 140-170 mHz, squelch 7, channels 0100 0200 0300, a tone on 0005,
// its channel records whole as a write leaves them.
inline ScannerImage radioConfiguration() {
    ScannerImage image = fixtureImage(4);
    image[cell::SquelchSetting] = "07";
    Configuration configuration = decodeConfiguration(image);
    configuration.bandIndex = 0;
    encodeConfiguration(configuration, image);
    for (int k = 3216; k < kImageCells; ++k) image[k] = "3C";  // the radio's own cells
    return image;
}

class RadioWindowTest : public WindowTest {
protected:
    void SetUp() override {
        radio.setBytes(sim::kConfigStart, radioMemoryOf(radioConfiguration()));
        window = std::make_unique<frmMain>(dialogs, radioPort, radioClock);
        ASSERT_TRUE(window->Form_Load());
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    void clickButton(const char* name) {
        QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    }

    void readScanner() { clickButton("cmdRead"); }
    void writeScanner() { clickButton("cmdWrite"); }
    void verifyScanner() { chooseFromMenu("mnuOperations", "Verify Scanner"); }

    // Types into a field as a user does: focus there, the old text selected and replaced.
    void retype(const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(field);
        focus(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Everything the editor shows, one entry a control, for comparing two moments.
    std::vector<std::string> editorState() const {
        std::vector<std::string> state;
        for (const char* name : {"mebScanHoldTime", "mebSquelchSetting", "mebDefaultChannel",
                                 "mebPriorityScanChannel", "mebFMChannels(0)", "mebFMChannels(1)",
                                 "mebFMChannels(2)", "mebFMChannels(3)", "mebFMChannels(4)", "mebFMChannels(5)"})
            state.push_back(std::string(name) + "=" + child<QLineEdit>(name)->text().toStdString());
        for (const char* name : {"lblBatterySave", "lblBacklight"})
            state.push_back(std::string(name) + "=" + child<ToggleLabel>(name)->text().toStdString());
        for (const char* name : {"cmbChannelList", "cmbChannel"}) {
            const auto* box = child<QComboBox>(name);
            std::string items = std::string(name) + "=";
            for (int i = 0; i < box->count(); ++i) items += box->itemText(i).toStdString() + "|";
            state.push_back(items);
        }
        state.push_back("radioType=" + std::to_string(window->document().radioType()));
        state.push_back("band=" + std::to_string(window->document().bandIndex()));
        return state;
    }

    sim::SimulatedRadio radio;
    sim::VirtualClock radioClock;
    sim::MemoryPort radioPort{radio, radioClock};
};

}  // namespace qzt::testing
