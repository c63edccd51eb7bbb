// The main window as a screen reader and a keyboard user meet it: what each
// control is called, which label reads with which field, the toggles switched
// without a mouse, type-ahead in the tone list, what is announced during a
// transfer, and readable text in a dark desktop palette.
#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QElapsedTimer>
#include <cmath>
#include <functional>
#include <set>

#include "app/accessible_controls.h"
#include "app/main_window/transfer_panel.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

// Records a non-fatal failure when Qt has no interface for the object, and still returns the
// pointer, which may then be null.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

// Relative luminance and contrast ratio as the web's contrast guideline defines them.
double luminance(const QColor& colour) {
    // Turns a 0..1 sRGB channel into linear light: values up to 0.03928 are divided by 12.92, and
    // the rest pass through the 2.4 power curve.
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}
// The ratio does not depend on argument order; black on white gives (1 + 0.05) / (0 + 0.05) = 21,
// and 4.5 is the threshold the tests demand.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One control's object name with the accessible name and role it must report.
struct Named {
    const char* object;
    const char* name;
    QAccessible::Role role;
};

// The toggles are labels that must report themselves as check boxes; each name here must be
// unique, and the first test checks that.
const Named kControls[] = {
    {"mebScanHoldTime", "Scan Hold Time", QAccessible::EditableText},
    {"mebSquelchSetting", "Squelch Setting", QAccessible::EditableText},
    {"mebDefaultChannel", "Default Channel", QAccessible::EditableText},
    {"mebPriorityScanChannel", "Priority Scan Channel", QAccessible::EditableText},
    {"lblBatterySave", "Battery Save", QAccessible::CheckBox},
    {"lblBacklight", "LED Back Light", QAccessible::CheckBox},
    {"ProgressBar1", "Read/Write Progress", QAccessible::ProgressBar},
    {"cmdRead", "Read Scanner", QAccessible::Button},
    {"cmdWrite", "Write Scanner", QAccessible::Button},
    {"cmbChannelList", "Channel List", QAccessible::ComboBox},
    {"cmdAddChannel", "Add Channel", QAccessible::Button},
    {"cmdDeleteChannel", "Delete Channel", QAccessible::Button},
    {"cmbChannel", "Channel Selection", QAccessible::ComboBox},
    {"cmbCTCSS", "CTCSS - DCS Tone Selection", QAccessible::ComboBox},
    {"mebFMChannels(0)", "FM Preset 1", QAccessible::EditableText},
    {"mebFMChannels(1)", "FM Preset 2", QAccessible::EditableText},
    {"mebFMChannels(2)", "FM Preset 3", QAccessible::EditableText},
    {"mebFMChannels(3)", "FM Preset 4", QAccessible::EditableText},
    {"mebFMChannels(4)", "FM Preset 5", QAccessible::EditableText},
    {"mebFMChannels(5)", "FM Preset 6", QAccessible::EditableText},
    {"mebChannelNumber", "Calculator: Channel Number", QAccessible::EditableText},
    {"mebFrequency", "Calculator: Frequency (MHz)", QAccessible::EditableText},
};

// Each label object with the field it must be tied to through a Label relation.
const std::pair<const char*, const char*> kLabels[] = {
    {"Label1", "mebScanHoldTime"},        {"Label2", "mebSquelchSetting"},
    {"Label3", "mebDefaultChannel"},      {"Label4", "mebPriorityScanChannel"},
    {"Label5", "lblBatterySave"},         {"Label11", "lblBacklight"},
    {"Label9", "cmbChannel"},             {"Label10", "cmbCTCSS"},
    {"Label6", "mebChannelNumber"},       {"Label7", "mebFrequency"},
    {"lblChannelNumber(0)", "mebFMChannels(0)"}, {"lblChannelNumber(1)", "mebFMChannels(1)"},
    {"lblChannelNumber(2)", "mebFMChannels(2)"}, {"lblChannelNumber(3)", "mebFMChannels(3)"},
    {"lblChannelNumber(4)", "mebFMChannels(4)"}, {"lblChannelNumber(5)", "mebFMChannels(5)"},
};

// Lets events run until the condition holds or a second has passed.
bool waitFor(const std::function<bool()>& condition) {
    // Waits in 10 ms steps for at most 1000 ms, then checks once more, so the result reflects the
    // state at the end.
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 1000) QTest::qWait(10);
    return condition();
}

// Accessibility is switched on after the base SetUp, so Qt builds interfaces for the window that
// is already open.
class AccessibilityTest : public RadioWindowTest {
protected:
    void SetUp() override {
        RadioWindowTest::SetUp();
        QAccessible::setActive(true);
    }
    QString nameOf(const char* object) { return accessible(child<QWidget>(object))->text(QAccessible::Name); }

    // The tone list and a channel to give a tone to, as a user leaves them.
    // A channel with a tone, so that any other tone changes its item.
    QComboBox* toneListFocusedOnChannel(int channel) {
        // Picking tone 5 first gives the channel a tone, so the tone the test types afterwards
        // shows up as a change in the channel's item.
        pick(child<QComboBox>("cmbChannel"), channel);
        auto* tones = child<QComboBox>("cmbCTCSS");
        pick(tones, 5);
        focus(tones);
        return tones;
    }
    QString channelItem(int channel) { return child<QComboBox>("cmbChannel")->itemText(channel); }
};

// Reads the scanner so every control has content before its name and role are checked; the set
// catches any name used twice.
TEST_F(AccessibilityTest, EveryControlHasANameOfItsOwnThatItsContentDoesNotChange) {
    readScanner();  // content in every box and field
    std::set<QString> seen;
    for (const Named& control : kControls) {
        QAccessibleInterface* iface = accessible(child<QWidget>(control.object));
        ASSERT_NE(iface, nullptr) << control.object;
        EXPECT_EQ(iface->text(QAccessible::Name), control.name) << control.object;
        EXPECT_EQ(iface->role(), control.role) << control.object;
        EXPECT_TRUE(seen.insert(iface->text(QAccessible::Name)).second) << "twice: " << control.name;
    }

    // Content changes; the names stay.
    pick(child<QComboBox>("cmbChannel"), 5);
    pick(child<QComboBox>("cmbCTCSS"), 8);
    retype("mebSquelchSetting", "4");
    click(child<QWidget>("lblBatterySave"));
    // After the content changes, each of these names is looked up again in kControls, and all five
    // are there.
    for (const char* object : {"cmbChannel", "cmbCTCSS", "cmbChannelList", "mebSquelchSetting", "lblBatterySave"}) {
        const Named* control = std::find_if(std::begin(kControls), std::end(kControls),
                                            [&](const Named& n) { return std::string(n.object) == object; });
        EXPECT_EQ(nameOf(object), control->name) << object;
    }
    // The value is where the content is.
    EXPECT_EQ(accessible(child<QWidget>("cmbCTCSS"))->text(QAccessible::Value), " 88.5");
    // Clears any messages the edits above left behind.
    dialogs.messages.clear();
}

TEST_F(AccessibilityTest, EachLabelReadsWithItsField) {
    for (const auto& [labelName, fieldName] : kLabels) {
        QAccessibleInterface* field = accessible(child<QWidget>(fieldName));
        QAccessibleInterface* label = accessible(child<QLabel>(labelName));
        // The field counts as labelled when any of its Label relations points at this label's
        // object.
        bool tied = false;
        for (const auto& [other, relation] : field->relations(QAccessible::Label))
            tied = tied || (other->object() == label->object() && (relation & QAccessible::Label));
        EXPECT_TRUE(tied) << labelName << " labels " << fieldName;
    }
}

// The accessible toggle action flips the label's text, and the checked state then follows the text
// being YES.
TEST_F(AccessibilityTest, TheTogglesAreSwitchedByTheirActionAndByTabAndSpace) {
    auto* battery = child<ToggleLabel>("lblBatterySave");
    auto* backlight = child<ToggleLabel>("lblBacklight");
    const QString batteryBefore = battery->text();

    QAccessibleActionInterface* action = accessible(battery)->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    action->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_NE(battery->text(), batteryBefore);
    EXPECT_EQ(accessible(battery)->state().checked, battery->text() == "YES");

    // Tab from Priority Scan Channel reaches both toggles (the FM Scanner's
    // backlight is on), then goes on as before.
    choose("mnuModelConfig(2)");
    // With the FM Scanner model, Tab goes from Priority Scan Channel to Battery Save, then LED
    // Back Light, then Add Channel.
    focus(child<QWidget>("mebPriorityScanChannel"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), battery);
    const QString batteryNow = battery->text();
    QTest::keyClick(battery, Qt::Key_Space);
    EXPECT_NE(battery->text(), batteryNow);
    QTest::keyClick(battery, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), backlight) << QApplication::focusWidget()->objectName().toStdString();
    const QString backlightBefore = backlight->text();
    QTest::keyClick(backlight, Qt::Key_Space);
    EXPECT_NE(backlight->text(), backlightBefore);
    QTest::keyClick(backlight, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("cmdAddChannel"));

    // A click switches a toggle as it always did and leaves the focus where it was.
    focus(child<QWidget>("mebSquelchSetting"));
    // The earlier Space changed the backlight, so a click flips it back to backlightBefore without
    // taking the focus from the squelch field.
    QTest::mouseClick(backlight, Qt::LeftButton);
    EXPECT_EQ(backlight->text(), backlightBefore);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("mebSquelchSetting"));
    dialogs.messages.clear();
}

// Each case uses a fresh channel, from 10 to 14. The typed tone shows at once but is assigned only
// after typing pauses, and then exactly once.
TEST_F(AccessibilityTest, TypingInTheToneListFindsTheToneAndAssignsItOnce) {
    struct Case {
        const char* typed;
        const char* tone;
    };
    const Case cases[] = {{"67", " 67.0"}, {"100", "100.0"}, {"d023", "D-023"}, {"D-7", "D-703"}, {"c", "carrier"}};
    int channel = 10;
    for (const Case& c : cases) {
        QComboBox* tones = toneListFocusedOnChannel(channel);
        const QString before = channelItem(channel);
        int assignments = 0;
        // Counts changes in the channel list's model as assignments; the connection is dropped at
        // the end of each case so the next count starts at zero.
        auto counter = QObject::connect(child<QComboBox>("cmbChannel")->model(), &QAbstractItemModel::dataChanged,
                               [&] { ++assignments; });
        QTest::keyClicks(tones, c.typed);
        EXPECT_EQ(tones->currentText(), c.tone) << c.typed;
        EXPECT_EQ(channelItem(channel), before) << c.typed << ": nothing assigned while typing";
        EXPECT_TRUE(waitFor([&] { return assignments > 0; })) << c.typed;
        // Waiting past the keyboard input interval shows that no second assignment follows the
        // first.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        EXPECT_EQ(assignments, 1) << c.typed;
        EXPECT_TRUE(channelItem(channel).endsWith(c.tone)) << channelItem(channel).toStdString();
        QObject::disconnect(counter);
        ++channel;
    }
}

// Return and leaving with Tab assign the typed tone at once, with no wait: "88" gives " 88.5" and
// "D-0" gives "D-023".
TEST_F(AccessibilityTest, EnterAndLeavingTheToneListAssignTheTypedToneAtOnce) {
    QComboBox* tones = toneListFocusedOnChannel(20);
    QTest::keyClicks(tones, "88");
    QTest::keyClick(tones, Qt::Key_Return);
    EXPECT_TRUE(channelItem(20).endsWith(" 88.5")) << channelItem(20).toStdString();

    tones = toneListFocusedOnChannel(21);
    QTest::keyClicks(tones, "D-0");
    QTest::keyClick(tones, Qt::Key_Tab);
    EXPECT_TRUE(channelItem(21).endsWith("D-023")) << channelItem(21).toStdString();

    // In the open list, typing only moves to the tone; Return picks it.
    tones = toneListFocusedOnChannel(22);
    // Space opens the list; typing there only moves the current item, and Return picks it and
    // closes the list.
    QTest::keyClick(tones, Qt::Key_Space);
    ASSERT_TRUE(tones->view()->isVisible());
    QTest::keyClicks(tones->view(), "71");
    EXPECT_EQ(tones->view()->currentIndex().data().toString(), " 71.9");
    QTest::keyClick(tones->view(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !tones->view()->isVisible(); }));
    EXPECT_TRUE(channelItem(22).endsWith(" 71.9")) << channelItem(22).toStdString();
}

// Collects every caption the label announces during a read and a write, then checks its alert role
// and name and the progress bar's value interface.
TEST_F(AccessibilityTest, TheTransferCaptionsAreAnnouncedAndTheBarTellsItsProgress) {
    auto* caption = child<AnnouncedLabel>("lblProgressBar");
    QStringList said;
    QObject::connect(caption, &AnnouncedLabel::announced, [&](const QString& text) { said << text; });
    readScanner();
    writeScanner();
    for (const char* text : {"Reading Scanner...", "Read Complete", "Write Complete"})
        EXPECT_TRUE(said.contains(text)) << text << " in " << said.join(" | ").toStdString();
    // A screen reader hears the caption as an alert, by its text.
    QAccessibleInterface* iface = accessible(caption);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Name), caption->text());
    // The bar reports its value, which Qt announces as it changes.
    auto* bar = child<QProgressBar>("ProgressBar1");
    QAccessibleValueInterface* value = accessible(bar)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), bar->value());
    EXPECT_EQ(value->maximumValue().toInt(), bar->maximum());
}

// Light text (eee) on dark window (353535) and base (232323) colours; disabled text is grey
// (9a9a9a), which the contrast check skips.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0x9a, 0x9a));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9a, 0x9a, 0x9a));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0x9a, 0x9a));
    return dark;
}

// The background a widget's text stands on: its own when it fills it, else its parent's.
QColor backgroundOf(const QWidget* widget, QPalette::ColorRole role) {
    while (widget->parentWidget() && !widget->autoFillBackground() && role == QPalette::Window)
        widget = widget->parentWidget();
    return widget->palette().color(role);
}

// Installs the dark palette and checks contrast after a read and again with the caption red, then
// restores the light palette and checks the original colours.
TEST_F(AccessibilityTest, EveryTextKeepsItsContrastInADarkPalette) {
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    QApplication::processEvents();
    readScanner();  // a caption on show, black by default
    auto check = [&](const char* what) {
        // Text of a control that is off need not stand out (the contrast
        // guideline exempts it), and the desktop's palette decides it.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Disabled labels are left to the desktop palette and are not held to 4.5.
            if (!label->isEnabled()) continue;
            const QColor text = label->palette().color(QPalette::WindowText);
            EXPECT_GE(contrast(text, backgroundOf(label, QPalette::Window)), 4.5)
                << what << ": " << label->objectName().toStdString();
        }
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            EXPECT_GE(contrast(box->palette().color(QPalette::Text), box->palette().color(QPalette::Base)), 4.5);
            EXPECT_GE(contrast(box->palette().color(QPalette::ButtonText), box->palette().color(QPalette::Button)),
                      4.5);
        }
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            EXPECT_GE(contrast(field->palette().color(QPalette::Text), field->palette().color(QPalette::Base)), 4.5);
    };
    check("after a read");
    // Turning the caption red must still keep 4.5 against the dark background.
    window->findChild<TransferPanel*>()->setCaptionRed(true);
    check("a red caption");
    window->findChild<TransferPanel*>()->setCaptionRed(false);
    QApplication::setPalette(light);
    QApplication::processEvents();
    // Back in the light palette the caption is the black the window always had.
    EXPECT_EQ(child<QLabel>("lblProgressBar")->palette().color(QPalette::WindowText), QColor(Qt::black));
    // In the light palette the toggle labels keep the white background they had before.
    EXPECT_EQ(child<QLabel>("lblBatterySave")->palette().color(QPalette::Window), QColor(Qt::white));
}

}  // namespace
}  // namespace qzt::testing
