// The main window as drawn: controls with their places, captions, tooltips,
// limits and initial states; the focus order; the menus.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

#include "app/main_window/transfer_panel.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Calls the fixture's start() before every test body, so each test begins from a started window;
// only TheControlsAsCreatedBeforeStartUp looks at a frmMain that start() was not called on, by
// building its own.
class MainWindowLayoutTest : public WindowTest {
protected:
    void SetUp() override { start(); }
};

// One expected row per widget: its object name, the object name of its parent widget, its geometry
// in the parent's coordinates, its caption and its tooltip.
struct Control {
    const char* name;
    const char* parent;  // "client" for the window's own area
    // Compared exactly with geometry() as x, y, width, height; for example {168, 16, 49, 17}
    // covers x 168 to 216 and y 16 to 32 inside the parent.
    QRect place;
    const char* caption;  // nullptr: not checked (fields, combo boxes)
    // Always compared, so an empty string here requires the widget to have no tooltip at all.
    const char* tooltip;
};

// Row order does not matter to the position test, since each widget is looked up by name. Frames
// such as Frame1 appear both as rows of their own, placed in "client", and as parents of other
// rows, whose places are then relative to the frame. Names with an index in parentheses are object
// names, used as they stand.
const Control kControls[] = {
    {"Label1", "client", {32, 16, 129, 17}, "Scan Hold Time", ""},
    {"mebScanHoldTime", "client", {168, 16, 49, 17}, nullptr, "Valid range is 1 to 9 seconds"},
    {"Label2", "client", {32, 40, 129, 17}, "Squelch Setting", ""},
    {"mebSquelchSetting", "client", {168, 40, 49, 17}, nullptr, "Valid range is 2 - 8"},
    {"Label3", "client", {32, 64, 129, 17}, "Default Channel", ""},
    {"mebDefaultChannel", "client", {168, 64, 49, 17}, nullptr, "Enter 4 digit Channel Number"},
    {"Label4", "client", {32, 88, 129, 17}, "Priority Scan Channel", ""},
    {"mebPriorityScanChannel", "client", {168, 88, 49, 17}, nullptr, "Enter 4 digit Channel Number"},
    {"Label5", "client", {32, 112, 129, 17}, "Battery Save", ""},
    {"lblBatterySave", "client", {168, 112, 49, 17}, nullptr, "Click to toggle"},
    {"Label11", "client", {24, 136, 137, 17}, "   LED Back Light", ""},
    {"lblBacklight", "client", {168, 136, 49, 17}, nullptr, "Click to toggle"},
    {"lblProgressBar", "client", {264, 24, 201, 17}, "Read/Write Scanner", ""},
    {"ProgressBar1", "client", {272, 48, 185, 21}, nullptr, ""},
    {"cmdRead", "client", {280, 88, 65, 33}, "Read Scanner", "Click to Read Scanner"},
    {"cmdWrite", "client", {384, 88, 65, 33}, "Write Scanner", "Click to Write Scanner"},
    {"Frame1", "client", {32, 176, 209, 137}, "Channel List", ""},
    {"cmbChannelList", "Frame1", {16, 32, 97, 21}, nullptr, "Select or Type 4 Digit Channel Number here"},
    {"cmdAddChannel", "Frame1", {128, 32, 65, 33}, "Add Channel",
     "Type in Channel Number then click to add Channel"},
    {"cmdDeleteChannel", "Frame1", {128, 80, 65, 33}, "Delete Channel",
     "Select Channel to Delete from List then Click"},
    {"Frame2", "client", {272, 160, 185, 153}, "CTCSS-DCS Programming", ""},
    {"Label9", "Frame2", {16, 24, 113, 17}, "Channel Selection", ""},
    {"cmbChannel", "Frame2", {16, 40, 97, 21}, nullptr, "Select Channel from this box"},
    {"Label10", "Frame2", {16, 88, 153, 17}, "CTCSS - DCS Tone Selection", ""},
    {"cmbCTCSS", "Frame2", {16, 104, 97, 21}, nullptr, "Select CTCSS/DCS from this box"},
    {"frmFMPresetChannels", "client", {32, 328, 209, 105}, "FM Broadcast Preset Channels", ""},
    {"lblChannelNumber(0)", "frmFMPresetChannels", {8, 24, 17, 17}, "1", ""},
    {"lblChannelNumber(1)", "frmFMPresetChannels", {8, 48, 17, 17}, "2", ""},
    {"lblChannelNumber(2)", "frmFMPresetChannels", {8, 72, 17, 17}, "3", ""},
    {"lblChannelNumber(3)", "frmFMPresetChannels", {112, 24, 17, 17}, "4", ""},
    {"lblChannelNumber(4)", "frmFMPresetChannels", {112, 48, 17, 17}, "5", ""},
    {"lblChannelNumber(5)", "frmFMPresetChannels", {112, 72, 17, 17}, "6", ""},
    {"mebFMChannels(0)", "frmFMPresetChannels", {32, 24, 49, 17}, nullptr, "Enter FM Channel"},
    {"mebFMChannels(1)", "frmFMPresetChannels", {32, 48, 49, 17}, nullptr, "Enter FM Channel"},
    {"mebFMChannels(2)", "frmFMPresetChannels", {32, 72, 49, 17}, nullptr, "Enter FM Channel"},
    {"mebFMChannels(3)", "frmFMPresetChannels", {136, 24, 49, 17}, nullptr, "Enter FM Channel"},
    {"mebFMChannels(4)", "frmFMPresetChannels", {136, 48, 49, 17}, nullptr, "Enter FM Channel"},
    {"mebFMChannels(5)", "frmFMPresetChannels", {136, 72, 49, 17}, nullptr, "Enter FM Channel"},
    {"Frame3", "client", {272, 328, 185, 105}, "Channel-Frequency Calculator", ""},
    {"Label6", "Frame3", {8, 32, 89, 17}, "Channel Number", ""},
    {"mebChannelNumber", "Frame3", {112, 32, 57, 17}, nullptr, ""},
    {"Label7", "Frame3", {8, 64, 89, 17}, "Frequency (mHz)", ""},
    {"mebFrequency", "Frame3", {112, 64, 57, 17}, nullptr, ""},
};

// Tries a label, then a button, then a group box, and returns an empty string for any other
// widget; a caption listed for a line edit or combo box would therefore never match, which is why
// those rows use nullptr.
QString captionOf(QWidget* widget) {
    if (auto* l = qobject_cast<QLabel*>(widget)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget)) return g->title();
    return {};
}

// SCOPED_TRACE tags every failure in the iteration with the control's name. The ASSERT_NE ends the
// whole test at the first missing widget, because a gtest ASSERT returns from the test function.
TEST_F(MainWindowLayoutTest, EveryControlSitsAtItsPlaceWithItsCaptionAndTooltip) {
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* widget = child<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), c.parent);
        EXPECT_EQ(widget->geometry(), c.place);
        // Rows with a nullptr caption skip only this check; parent, place and tooltip are still
        // compared.
        if (c.caption) {
            EXPECT_EQ(captionOf(widget), c.caption);
        }
        EXPECT_EQ(widget->toolTip(), c.tooltip);
    }
}

// Only rows that are labels without word wrap are checked: qobject_cast gives nullptr for every
// other widget, and for a missing one too, and those rows are skipped. The text must fit on one
// line, with its advance no wider than the label and one font line no taller than it; a wrapping
// label could spread its text over several lines, so this measure would not apply to it.
TEST_F(MainWindowLayoutTest, CaptionsFitTheirBoxes) {
    for (const auto& c : kControls) {
        auto* label = qobject_cast<QLabel*>(child<QWidget>(c.name));
        if (!label || label->wordWrap()) continue;
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << c.name;
        EXPECT_LE(metrics.height(), label->height()) << c.name;
    }
    // Button captions may wrap. The text is laid out word-wrapped in a box 10 px narrower than the
    // button, and the wrapped block must fit that width and the button height less 4; for cmdRead
    // that is 55 px wide and 29 px high, so "Read Scanner" passes on two lines as long as both
    // lines together fit in 29 px.
    for (const char* name : {"cmdRead", "cmdWrite", "cmdAddChannel", "cmdDeleteChannel"}) {
        auto* button = child<QAbstractButton>(name);
        const QFontMetrics metrics(button->font());
        // The 100 px height only gives the text room to wrap into; the rect returned is the size
        // the wrapped text needs.
        const QRect needed = metrics.boundingRect(QRect(0, 0, button->width() - 10, 100),
                                                  Qt::TextWordWrap, button->text());
        EXPECT_LE(needed.width(), button->width() - 10) << name;
        EXPECT_LE(needed.height(), button->height() - 4) << name;
    }
}

TEST_F(MainWindowLayoutTest, WindowCaptionClientAreaAndButtons) {
    // The client area is 490 by 464 and starts on the first row below the menu bar.
    // QRect::bottom() is top plus height minus 1, hence the plus 1. The icon must be set, and only
    // the minimize button hint may be present.
    EXPECT_EQ(window->windowTitle(), "Varnell V1.5");
    EXPECT_EQ(window->centralWidget()->size(), QSize(490, 464));
    EXPECT_EQ(window->centralWidget()->geometry().top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The border can be resized; the controls stay where they are.
    const QRect before = child<QWidget>("cmdWrite")->geometry();
    // processEvents lets the resize be delivered before the checks. The window takes the new size
    // while cmdWrite keeps its old geometry, so the controls have fixed places and no layout
    // stretches them.
    window->resize(700, 600);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(700, 600));
    EXPECT_EQ(child<QWidget>("cmdWrite")->geometry(), before);
}

TEST_F(MainWindowLayoutTest, FieldLimitsAndInitialStates) {
    // Maximum input lengths in characters; of the six FM preset fields only the first and the last
    // are listed, so the four between are not checked here.
    const std::pair<const char*, int> limits[] = {
        {"mebScanHoldTime", 1},  {"mebSquelchSetting", 1}, {"mebDefaultChannel", 4},
        {"mebPriorityScanChannel", 4}, {"mebFMChannels(0)", 5}, {"mebFMChannels(5)", 5},
        {"mebChannelNumber", 4}, {"mebFrequency", 8}};
    // Both keys used here must name a QLineEdit, since the result of child is dereferenced at
    // once.
    for (const auto& [name, limit] : limits) EXPECT_EQ(child<QLineEdit>(name)->maxLength(), limit) << name;

    // On the shown window isVisible() is false for a hidden widget, so the transfer caption and
    // the bar start hidden until a transfer shows them.
    EXPECT_FALSE(child<QLabel>("lblProgressBar")->isVisible());
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
    // Of the three combo boxes only the channel list takes typed text, so the keyboard can enter a
    // channel number there.
    EXPECT_TRUE(child<QComboBox>("cmbChannelList")->isEditable());
    EXPECT_FALSE(child<QComboBox>("cmbChannel")->isEditable());
    EXPECT_FALSE(child<QComboBox>("cmbCTCSS")->isEditable());
    // The channel-frequency calculator starts with both fields empty.
    EXPECT_TRUE(child<QLineEdit>("mebChannelNumber")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("mebFrequency")->text().isEmpty());
}

TEST_F(MainWindowLayoutTest, TheControlsAsCreatedBeforeStartUp) {
    // A second window built from the fixture's dialogs, port and clock, on the stack, so it is
    // destroyed when the test ends. Before start-up the FM preset box is disabled, both toggle
    // labels read "YES/NO", and no action anywhere in the window is checked.
    frmMain fresh(dialogs, port, clock);
    EXPECT_FALSE(fresh.findChild<QGroupBox*>("frmFMPresetChannels")->isEnabled());
    EXPECT_EQ(fresh.findChild<QLabel*>("lblBatterySave")->text(), "YES/NO");
    EXPECT_EQ(fresh.findChild<QLabel*>("lblBacklight")->text(), "YES/NO");
    for (QAction* entry : fresh.findChildren<QAction*>()) EXPECT_FALSE(entry->isChecked());
}

TEST_F(MainWindowLayoutTest, TabMovesThroughTheFieldsInTheirOrder) {
    // Battery Save follows the fields above it, so the keyboard reaches it
    // (LED Back Light too, on the FM Scanner).
    const char* order[] = {"mebScanHoldTime", "mebSquelchSetting", "mebDefaultChannel",
                           "mebPriorityScanChannel", "lblBatterySave", "cmdAddChannel", "cmdDeleteChannel",
                           "cmbChannelList", "cmbChannel", "cmbCTCSS", "cmdRead", "cmdWrite",
                           "mebChannelNumber", "mebFrequency"};
    // The Mini Scanner is selected: the presets are skipped and the order wraps.
    focus(child<QWidget>(order[0]));
    // The loop runs one step past the last name, so i % std::size(order) wraps to 0 on the
    // fourteenth Tab and the order must close back on mebScanHoldTime. Each Tab goes to the widget
    // focused at the time, and processEvents lets the focus change land before it is read.
    for (size_t i = 1; i <= std::size(order); ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        // The channel list's text field takes the focus for its combo box.
        if (qobject_cast<QComboBox*>(now->parentWidget())) now = now->parentWidget();
        EXPECT_EQ(now->objectName(), order[i % std::size(order)]) << "tab " << i;
    }
    dialogs.messages.clear();  // leaving the default channel field may check it
}

TEST_F(MainWindowLayoutTest, TabReachesThePresetsOfTheFmScanner) {
    // Selects the FM Scanner entry of the Model menu. Starting from mebFrequency, the last field
    // of the order above, each Tab must land on the next preset field, the one named by
    // indexedName for index 0, then 1, and so on up to kFmPresets minus 1.
    choose("mnuModelConfig(2)");
    focus(child<QWidget>("mebFrequency"));
    for (int i = 0; i < kFmPresets; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), indexedName("mebFMChannels", i));
    }
}

TEST_F(MainWindowLayoutTest, MenusWithCaptionsSeparatorsAndShortcuts) {
    using Entries = std::vector<std::pair<QString, QString>>;  // object name, caption
    // Each pair is a top-level title and its entries in order. Titles are compared exactly,
    // ampersand and trailing spaces included. An empty caption stands for a separator.
    const std::pair<QString, Entries> menus[] = {
        {"&File  ", {{"mnuFileNew", "New"}, {"mnubar1", ""}, {"mnuOpenFile", "Open File..."},
                     {"mnubar2", ""}, {"mnuSaveAs", "Save As..."},
                     // Ours, after the system's own entries of the group.
                     {"mnuOpenBackup", "Open Backup..."}, {"mnuHistory", "History..."},
                     {"mnuExportChannelPlan", "Export Channel Plan..."},
                     {"mnuImportChannelPlan", "Import Channel Plan..."},
                     {"mnuPrintChannelPlan", "Print Channel Plan..."}, {"mnubar3", ""},
                     {"mnuExit", "Exit"}}},
        {"&Edit  ", {{"mnuUndo", "Undo"}, {"mnuRedo", "Redo"}, {"mnuEditBar1", ""}, {"mnuCut", "Cut"},
                     {"mnuCopy", "Copy"}, {"mnuPaste", "Paste"}, {"mnuSelectAll", "Select All"},
                     {"mnuMoveUp", "Move Up"}, {"mnuMoveDown", "Move Down"}, {"mnuEditBar2", ""}, {"mnuChannelTable", "Channel Table..."}}},
        {"&Serial Port  ", {{"mnuSerialConfig(1)", "Select COM1"}, {"mnuSerialConfig(2)", "Select COM2"},
                            {"mnuSerialConfig(3)", "Select COM3"}, {"mnuSerialConfig(4)", "Select COM4"},
                            {"mnuSerialConfig(5)", "Select COM5"}, {"mnuSerialConfig(6)", "Select COM6"},
                            {"mnubar4", ""}, {"mnuFindCable", "Find Cable..."}}},  // ours
        {"&Model   ", {{"mnuModelConfig(1)", "Mini Scanner"}, {"mnuModelConfig(2)", "FM Scanner"}}},
        {"&Frequency Band  ",
         {{"mnuFrequencyRange(0)", "140-170 mHz"}, {"mnuFrequencyRange(1)", "440-470 mHz"},
          {"mnuFrequencyRange(2)", "420-450 mHz"}, {"mnuFrequencyRange(3)", "450-480 mHz"},
          {"mnuFrequencyRange(4)", "480-510 mHz"}, {"mnuFrequencyRange(5)", "210-240 mHz"}}},
        {"&Operations  ", {{"mnuReadScanner", "Read Scanner"}, {"mnuWriteScanner", "Write Scanner"},
                           {"mnuVerifyScanner", "Verify Scanner"},  // ours
                           {"mnubar6", ""}, {"mnuFlashFirmware", "Flash Firmware"}}},
        {"&Help  ", {{"mnuContents", "Contents"}, {"mnuOntheWeb", "On the Web"}, {"mnuAbout", "About"}}},
    };
    const QList<QAction*> top = window->menuBar()->actions();
    // The ASSERT on the count stops the test before a missing menu is indexed; every top-level
    // action must carry a menu, since menu() is dereferenced without a check.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(std::size(menus)));
    for (size_t m = 0; m < std::size(menus); ++m) {
        EXPECT_EQ(top[static_cast<qsizetype>(m)]->text(), menus[m].first);
        const QList<QAction*> entries = top[static_cast<qsizetype>(m)]->menu()->actions();
        // The entry count is asserted per menu for the same reason, so entries[e] below always
        // stays in range.
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(menus[m].second.size())) << m;
        for (size_t e = 0; e < menus[m].second.size(); ++e) {
            QAction* entry = entries[static_cast<qsizetype>(e)];
            EXPECT_EQ(entry->objectName(), menus[m].second[e].first);
            // The check runs both ways: an empty caption requires a separator, and a separator
            // requires an empty caption. Text is compared only for real entries.
            EXPECT_EQ(entry->isSeparator(), menus[m].second[e].second.isEmpty());
            if (!entry->isSeparator()) {
                EXPECT_EQ(entry->text(), menus[m].second[e].second);
            }
        }
    }
    // Help entries take F1, F11 and F12. Contents and Exit start enabled, while On the Web and
    // About start disabled.
    EXPECT_EQ(action("mnuContents")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(action("mnuOntheWeb")->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(action("mnuAbout")->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_TRUE(action("mnuContents")->isEnabled());
    EXPECT_TRUE(action("mnuExit")->isEnabled());
    EXPECT_FALSE(action("mnuOntheWeb")->isEnabled());
    EXPECT_FALSE(action("mnuAbout")->isEnabled());
}

TEST_F(MainWindowLayoutTest, TheTransferDisplayFollowsTheLink) {
    // The panel is found by type, and the test drives it only through its TransferView interface,
    // checking the effects on the named widgets.
    auto* panel = window->findChild<TransferPanel*>();
    ASSERT_NE(panel, nullptr);
    TransferView& view = *panel;
    view.setCaption("Reading Scanner");
    view.setCaptionVisible(true);
    view.setCaptionRed(true);
    // A bar with range 0 to 56 and value 12 must report exactly those numbers back through
    // barValue and barMaximum.
    view.setBarRange(0, 56);
    view.setBarValue(12);
    view.setBarVisible(true);
    // Disabling the window also disables each child in Qt, which is why cmdRead reads as disabled
    // below.
    view.setWindowEnabled(false);
    auto* caption = child<QLabel>("lblProgressBar");
    EXPECT_EQ(caption->text(), "Reading Scanner");
    EXPECT_TRUE(caption->isVisible());
    // A red caption is shown through the label palette's WindowText colour.
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(view.barValue(), 12);
    EXPECT_EQ(view.barMaximum(), 56);
    EXPECT_TRUE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(child<QWidget>("cmdRead")->isEnabled());

    // Turning red off must leave some other colour. Re-enabling the window brings cmdRead back
    // too.
    view.setCaptionRed(false);
    EXPECT_NE(caption->palette().color(QPalette::WindowText), QColor(Qt::red));
    view.setWindowEnabled(true);
    EXPECT_TRUE(child<QWidget>("cmdRead")->isEnabled());
    // The wait pointer and the event pass are not applied to the window here; they are recorded by
    // the fixture's dialogs and checked below.
    view.setWaitPointer(true);
    view.processEvents();
    // The words of a radio operation go to the window's dialogs.
    Teller& teller = window->teller();
    // The teller passes a beep and a message through to the same dialogs; here the message returns
    // Ok.
    teller.beep();
    EXPECT_EQ(teller.message("Communication Error", {"a", "b"}, MessageIcon::Error, MessageButtons::Ok),
              MessageAnswer::Ok);
    // Each call reached the dialogs exactly once: one wait pointer request with true, one event
    // run, one beep, and one message with its lines in order.
    EXPECT_EQ(dialogs.waitPointer, std::vector<bool>{true});
    EXPECT_EQ(dialogs.eventRuns, 1);
    EXPECT_EQ(dialogs.beeps, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].lines, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace qzt::testing
