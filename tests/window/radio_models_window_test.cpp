// The radio types and bands table against what the windows show: the menu
// captions, the factory window's options and the model and band commands.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "app/frm_factory_config.h"
#include "factory/service_keys.h"
#include "image/radio_models.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Every test starts the main window through the fixture's start().
class RadioModelsInTheWindow : public WindowTest {
protected:
    void SetUp() override { start(); }
};

TEST_F(RadioModelsInTheWindow, MenusShowTheTablesCaptions) {
    // Each band's menu action, found by its index, must show the table's menuCaption, and each
    // model's action its modelName.
    for (const Band& band : kBands) {
        EXPECT_EQ(action(indexedName("mnuFrequencyRange", band.index))->text().toStdString(), band.menuCaption);
    }
    for (const RadioModel& model : kRadioModels) {
        EXPECT_EQ(action(indexedName("mnuModelConfig", model.modelIndex))->text().toStdString(), model.modelName);
    }
}

TEST_F(RadioModelsInTheWindow, ModelAndBandGiveTheTablesRadioTypeAndControls) {
    for (const RadioModel& model : kRadioModels) {
        SCOPED_TRACE(model.defaultFileName);
        // The model is chosen first and then its default band; the radio type and the enabled
        // controls are read after both.
        choose(indexedName("mnuModelConfig", model.modelIndex));
        choose(indexedName("mnuFrequencyRange", model.defaultBandIndex));
        EXPECT_EQ(window->document().radioType(), model.radioType);
        EXPECT_EQ(child<QLineEdit>(indexedName("mebFMChannels", 0))->isEnabled(), model.hasFmPresets);
        EXPECT_EQ(child<QLabel>("lblBacklight")->isEnabled(), model.hasBacklight);
    }
}

TEST_F(RadioModelsInTheWindow, FactoryWindowShowsTheTablesCaptionsInItsOrder) {
    QWidget* holdTime = child<QWidget>("mebScanHoldTime");
    focus(holdTime);
    // Ctrl+B is sent as press and release straight to the hold time field with its control
    // character as text; processEvents then lets the factory window open.
    const QString controlB(QChar{kFactoryWindowKey});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, controlB);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::ControlModifier, controlB);
    QApplication::sendEvent(holdTime, &press);
    QApplication::sendEvent(holdTime, &release);
    QApplication::processEvents();
    frmFactoryConfig* factory = window->factoryWindow();
    ASSERT_NE(factory, nullptr);

    // Sorting the pairs by top coordinate gives the options in screen order; row n must hold the
    // band that bandsInFactoryOrder puts at n, e.g. if band 2's option is highest, ordered[0] must
    // be band 2.
    std::vector<std::pair<int, int>> rows;  // top, band index
    for (const Band& band : kBands) {
        auto* option = factory->findChild<QRadioButton*>(indexedName("optBand", band.index));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->text().toStdString(), band.factoryCaption);
        rows.push_back({option->y(), band.index});
    }
    std::sort(rows.begin(), rows.end());
    const auto ordered = bandsInFactoryOrder();
    for (std::size_t row = 0; row < rows.size(); ++row) EXPECT_EQ(rows[row].second, ordered[row]->index);
    // Closed here so the factory window does not outlive the test's main window.
    factory->close();
}

}  // namespace
}  // namespace qzt::testing
