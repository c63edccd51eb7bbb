// The editor: adding and deleting channels, picking tones, the toggles, the
// checks on leaving a field and the channel-frequency calculator.
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <functional>

#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

class EditorTest : public WindowTest {
protected:
    // Caches the channel list, the channel-tone list and the tone box, which every test uses.
    void SetUp() override {
        start();
        list = child<QComboBox>("cmbChannelList");
        channels = child<QComboBox>("cmbChannel");
        tones = child<QComboBox>("cmbCTCSS");
    }

    QStringList listItems() const {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }
    // The field is cleared before typing so text from an earlier case cannot join the new text.
    void typeIntoList(const QString& text) {
        focus(list);
        list->lineEdit()->clear();
        type(list->lineEdit(), text);
    }
    // processEvents lets any queued work run before the caller checks the result.
    void addChannel(const QString& text) {
        typeIntoList(text);
        QTest::mouseClick(child<QPushButton>("cmdAddChannel"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Empties the list through the model and then clears the selection, so each case starts with
    // no channels and no current item.
    void emptyTheList() {
        while (!window->document().configuration().channels.empty()) window->document().deleteChannel(0);
        list->setCurrentIndex(-1);
    }
    // True only for exactly one message with this title, this one line, an error icon and an OK
    // button.
    bool invalidEntryShown() const {
        return dialogs.messages.size() == 1 && dialogs.messages[0].title == "Invalid Entry" &&
               dialogs.messages[0].lines ==
                   std::vector<std::string>{"Invalid data entered...Please try again"} &&
               dialogs.messages[0].icon == MessageIcon::Error &&
               dialogs.messages[0].buttons == MessageButtons::Ok;
    }

    QComboBox* list = nullptr;
    QComboBox* channels = nullptr;
    QComboBox* tones = nullptr;
};

// Only exactly four digits up to 2399 are accepted; whatever the outcome, the field is cleared,
// nothing stays selected and the focus returns to the list.
TEST_F(EditorTest, AddChannelAcceptsFourDigitsUpTo2399AndRejectsTheRest) {
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"0000", true}, {"2399", true}, {"0100", true}, {"2400", false}, {"2401", false},
        {"123", false}, {"12345", false}, {"12a4", false}, {" 123", false}, {"-123", false},
        {"1.23", false}, {"+123", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        emptyTheList();
        dialogs.messages.clear();
        addChannel(c.typed);
        EXPECT_EQ(list->count(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(list->itemText(0), c.typed);
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            EXPECT_TRUE(invalidEntryShown());
        }
        EXPECT_TRUE(list->currentText().isEmpty()) << "the text field is cleared";
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_TRUE(list->hasFocus());
    }
}

// Duplicates are kept in the order typed; after encoding, records 3 and 4 both hold "01" and "00",
// and the first cell of record 5, after the last entry, reads "FF".
TEST_F(EditorTest, AddChannelAppendsAtTheEndAndAllowsTwins) {
    emptyTheList();
    for (const char* typed : {"2000", "0005", "1000", "0100", "0100"}) addChannel(typed);
    EXPECT_EQ(listItems(), QStringList({"2000", "0005", "1000", "0100", "0100"}));
    EXPECT_TRUE(dialogs.messages.empty());
    // Both twins reach the image.
    ASSERT_EQ(window->UpdateDatafile(), EncodeResult::Ok);
    for (int record : {3, 4}) {
        const int at = cell::ChannelTable + kChannelRecordCells * record;
        EXPECT_EQ(window->document().image()[at] + window->document().image()[at + 1], "0100");
    }
    EXPECT_EQ(window->document().image()[cell::ChannelTable + kChannelRecordCells * 5], "FF");
}

TEST_F(EditorTest, AnEmptyTextAddsNothingAndSaysNothing) {
    const QStringList before = listItems();
    typeIntoList("");
    QTest::mouseClick(child<QPushButton>("cmdAddChannel"), Qt::LeftButton);
    EXPECT_EQ(listItems(), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditorTest, AFullListIgnoresFurtherAddsSilently) {
    emptyTheList();
    // Fills every record with "0000", "0001" and so on, zero-padded to four digits.
    for (int n = 0; n < kChannelRecords; ++n) window->document().addChannel(QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).toStdString());
    list->setCurrentIndex(-1);
    typeIntoList("0001");
    QTest::mouseClick(child<QPushButton>("cmdAddChannel"), Qt::LeftButton);
    // On a full list a valid entry is neither added nor cleared from the field, and no message is
    // shown.
    EXPECT_EQ(list->count(), kChannelRecords);
    EXPECT_EQ(list->currentText(), "0001");
    EXPECT_TRUE(dialogs.messages.empty());
    // A wrong entry is still reported on a full list.
    typeIntoList("9999");
    QTest::mouseClick(child<QPushButton>("cmdAddChannel"), Qt::LeftButton);
    EXPECT_TRUE(invalidEntryShown());
}

// Delete removes only the current item and then leaves nothing selected.
TEST_F(EditorTest, DeleteChannelRemovesTheSelectedItemOnly) {
    emptyTheList();
    for (const char* typed : {"0001", "0002", "0003"}) addChannel(typed);
    pick(list, 1);
    EXPECT_EQ(list->currentText(), "0002");
    QTest::mouseClick(child<QPushButton>("cmdDeleteChannel"), Qt::LeftButton);
    EXPECT_EQ(listItems(), QStringList({"0001", "0003"}));
    EXPECT_EQ(list->currentIndex(), -1);

    // A second click has nothing selected and removes nothing.
    QTest::mouseClick(child<QPushButton>("cmdDeleteChannel"), Qt::LeftButton);
    EXPECT_EQ(listItems(), QStringList({"0001", "0003"}));

    // A typed number names no item, even over a selected one.
    pick(list, 0);
    list->lineEdit()->selectAll();
    type(list->lineEdit(), "0003");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->currentText(), "0003");
    QTest::mouseClick(child<QPushButton>("cmdDeleteChannel"), Qt::LeftButton);
    EXPECT_EQ(listItems(), QStringList({"0001", "0003"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// As a user does it: click into the field, type, click the button. The click
// takes the focus out of the field, which must not choose the item whose text
// was typed.
TEST_F(EditorTest, DeleteChannelWithATypedNumberRemovesNothingUnderARealClick) {
    emptyTheList();
    for (const char* typed : {"0001", "0002", "0003"}) addChannel(typed);
    auto* remove = child<QPushButton>("cmdDeleteChannel");
    // Each case clicks into the field, types "0003" and then clicks Delete; in none of them may
    // the list lose an item.
    const struct {
        const char* name;
        std::function<void()> beforeTyping;
        Qt::Key finish;  // after typing; Key_unknown: none
    } cases[] = {
        {"nothing selected", [] {}, Qt::Key_unknown},
        {"typed over a picked item", [&] { QTest::keyClick(list, Qt::Key_Down); }, Qt::Key_unknown},
        {"typed and Return", [] {}, Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setCurrentIndex(-1);
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        c.beforeTyping();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), "0003");
        if (c.finish != Qt::Key_unknown) QTest::keyClick(list->lineEdit(), c.finish);
        QTest::mouseClick(remove, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(listItems(), QStringList({"0001", "0002", "0003"}));
        EXPECT_TRUE(dialogs.messages.empty());
    }

    // An item chosen from the list is deleted.
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    list->lineEdit()->clear();
    // From no selection, two Down keys move to index 1, "0002", an item really chosen from the
    // list, which Delete then removes.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), "0002");
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(listItems(), QStringList({"0001", "0003"}));
}

// One notch of the mouse wheel over the middle of a widget, as the window
// system delivers it.
void turnWheel(QWidget* widget, int notches) {
    const QPointF at = QRectF(widget->rect()).center();
    // The event points at the widget's centre with a vertical angle delta of -120 per notch, so a
    // call with 2 turns two notches at once.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked as spontaneous so that it takes the same path as an event coming from the window
    // system.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
    QApplication::processEvents();
}

// With the focus in the squelch field, wheel turns over any box must change neither its index nor
// its focus; channel 5's item keeps its text, so the wheel assigned no tone.
TEST_F(EditorTest, TheWheelChangesOnlyTheComboBoxWithTheFocus) {
    addChannel("0042");
    pick(channels, 5);
    QTest::mouseClick(child<QLineEdit>("mebSquelchSetting"), Qt::LeftButton);
    const QString toneItem = channels->itemText(5);

    for (QComboBox* box : {tones, channels, list}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const int before = box->currentIndex();
        turnWheel(box, 1);
        turnWheel(box, 2);
        EXPECT_EQ(box->currentIndex(), before);
        EXPECT_FALSE(box->hasFocus());
    }
    EXPECT_EQ(channels->currentIndex(), 5);
    EXPECT_EQ(channels->itemText(5), toneItem) << "no tone assigned by the wheel";

    // Clicked into, a box follows the wheel as usual.
    QTest::mouseClick(tones, Qt::LeftButton);
    // The click opens the popup, which is closed so that the box keeps the focus; one notch then
    // moves the index on by one.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ASSERT_TRUE(tones->hasFocus());
    const int tone = tones->currentIndex();
    turnWheel(tones, 1);
    EXPECT_EQ(tones->currentIndex(), tone + 1);
}

// 20 added channels make each list longer than 12 rows; Alt+Down opens each popup, which must be
// at least the given width, start at the box's bottom edge with one pixel of slack and show 12
// rows within a pixel.
TEST_F(EditorTest, EachListDropsBelowItsBoxTwelveRowsTallAndAsWideAsTheFormSays) {
    for (int n = 1; n <= 20; ++n) addChannel(QStringLiteral("%1").arg(n * 100, 4, 10, QLatin1Char('0')));
    const struct {
        QComboBox* box;
        int width;
    } cases[] = {{list, 97}, {channels, 130}, {tones, 97}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        ASSERT_GT(c.box->count(), 12);
        c.box->setFocus();
        QTest::keyClick(c.box, Qt::Key_Down, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_GE(popup->width(), c.width);
        EXPECT_GE(popup->mapToGlobal(QPoint(0, 0)).y(), c.box->mapToGlobal(QPoint(0, c.box->height())).y() - 1);
        const int row = c.box->view()->sizeHintForRow(0);
        EXPECT_LE(c.box->view()->viewport()->height(), 12 * row + 1);
        EXPECT_GE(c.box->view()->viewport()->height(), 12 * row - 1);
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// An item is the four-digit number, three spaces, then the tone text: " 67.0" gives "0005    67.0"
// and "carrier" gives "0005   carrier"; the item count stays at kChannelNumbers.
TEST_F(EditorTest, PickingAToneRewritesTheSelectedChannelItem) {
    pick(channels, 5);
    pick(tones, 1);  // " 67.0"
    EXPECT_EQ(channels->itemText(5), "0005    67.0");
    EXPECT_EQ(channels->currentIndex(), 5);
    EXPECT_EQ(channels->currentText(), "0005    67.0");
    pick(tones, 0);
    EXPECT_EQ(channels->itemText(5), "0005   carrier");
    pick(tones, 0x27);  // "D-023"
    EXPECT_EQ(channels->itemText(5), "0005   D-023");
    EXPECT_EQ(channels->count(), kChannelNumbers);

    ASSERT_EQ(window->UpdateDatafile(), EncodeResult::Ok);
    // Tone item 0x27 is stored as "27" in channel 5's tone cell.
    EXPECT_EQ(window->document().image()[cell::ToneMap + 5], "27");
    EXPECT_EQ(channels->currentIndex(), -1) << "the encoding leaves no item selected";
}

// The tester checks the combo box model on every change; the tone picked for channel 7 stays after
// moving to 8 and findText finds it, while New restores the file's text, keeps the count and
// selects nothing.
TEST_F(EditorTest, APickedToneLastsUntilNewReloadsTheTonesOfTheFile) {
    // Fatal: a model that breaks its contract stops the test where it does.
    QAbstractItemModelTester tester(channels->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString fromFile = channels->itemText(7);
    ASSERT_NE(fromFile, "0007   D-023");
    pick(channels, 7);
    pick(tones, 0x27);  // "D-023"
    pick(channels, 8);
    EXPECT_EQ(channels->itemText(7), "0007   D-023");
    EXPECT_EQ(channels->findText("0007   D-023"), 7) << "a search finds the picked text";

    choose("mnuFileNew");
    EXPECT_EQ(channels->itemText(7), fromFile);
    EXPECT_EQ(channels->count(), kChannelNumbers);
    EXPECT_EQ(channels->currentIndex(), -1) << "a reload leaves no item selected";
    EXPECT_EQ(channels->itemText(kChannelNumbers), "") << "no item past the last channel number";
}

// Tone item 12 is picked while no channel is selected: every channel item keeps its text and the
// tone box shows "100.0".
TEST_F(EditorTest, PickingAToneWithNoChannelSelectedChangesNoItem) {
    ASSERT_EQ(channels->currentIndex(), -1);
    QStringList before;
    for (int i = 0; i < channels->count(); ++i) before << channels->itemText(i);
    pick(tones, 12);
    QStringList after;
    for (int i = 0; i < channels->count(); ++i) after << channels->itemText(i);
    EXPECT_EQ(after, before);
    EXPECT_EQ(tones->currentText(), "100.0");
}

// Starting from the caption "YES/NO", three clicks show YES, NO and YES in turn.
TEST_F(EditorTest, TogglesGoYesNoYesFromTheDesignCaption) {
    choose("mnuModelConfig(2)");  // the backlight toggle belongs to the FM Scanner
    for (const char* name : {"lblBatterySave", "lblBacklight"}) {
        SCOPED_TRACE(name);
        auto* toggle = child<QLabel>(name);
        toggle->setText("YES/NO");
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            click(toggle);
            seen << toggle->text();
        }
        EXPECT_EQ(seen, QStringList({"YES", "NO", "YES"}));
    }
}

// A field's name, the text typed into it, and whether leaving the field must reject it.
struct FieldCase {
    const char* field;
    const char* text;
    bool rejected;
};

// The default channel is rejected when empty or three digits long, the priority channel at two
// digits, and an FM preset unless it is empty or one decimal digit from 76.0 to 108.0 inclusive.
TEST_F(EditorTest, LeavingAFieldChecksItsText) {
    choose("mnuModelConfig(2)");  // presets enabled
    const FieldCase cases[] = {
        {"mebDefaultChannel", "", true},         {"mebDefaultChannel", "123", true},
        {"mebDefaultChannel", "0005", false},    {"mebDefaultChannel", "12a4", false},
        {"mebPriorityScanChannel", "", false},   {"mebPriorityScanChannel", "12", true},
        {"mebPriorityScanChannel", "0100", false},
        {"mebFMChannels(0)", "88.5", false},     {"mebFMChannels(1)", "107.9", false},
        {"mebFMChannels(2)", "76.0", false},     {"mebFMChannels(3)", "108.0", false},
        {"mebFMChannels(4)", "", false},         {"mebFMChannels(5)", "88", true},
        {"mebFMChannels(0)", "88.", true},       {"mebFMChannels(0)", "75.9", true},
        {"mebFMChannels(0)", "108.1", true},     {"mebFMChannels(0)", "1080", true},
        {"mebFMChannels(0)", "108", true},       {"mebFMChannels(0)", "88.55", true},
        {"mebFMChannels(0)", "0088", true},      {"mebFMChannels(0)", "88.5x", true},
    };
    auto* elsewhere = child<QLineEdit>("mebSquelchSetting");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        auto* field = child<QLineEdit>(c.field);
        focus(field);
        field->clear();
        type(field, c.text);
        dialogs.messages.clear();
        QString textWhileShown = "no message";
        // The hook records the field's text at the moment the message is shown, so a rejected
        // field must already be empty by then.
        dialogs.onMessage = [&](const ShownMessage&) { textWhileShown = field->text(); };
        focus(elsewhere);
        dialogs.onMessage = nullptr;
        if (c.rejected) {
            EXPECT_TRUE(invalidEntryShown());
            EXPECT_TRUE(field->text().isEmpty());
            EXPECT_TRUE(textWhileShown.isEmpty()) << "emptied before the message";
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(field->text(), c.text);
        }
        EXPECT_TRUE(elsewhere->hasFocus()) << "the focus stays where the user sent it";
    }
}

// Losing the focus through window activation or a popup runs no check: "12", which leaving the
// field normally rejects, stays and no message appears.
TEST_F(EditorTest, LosingTheFocusToAnotherWindowChecksNothing) {
    auto* field = child<QLineEdit>("mebDefaultChannel");
    field->setText("12");
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(field, &out);
        QApplication::processEvents();
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(field->text(), "12");
}

// "0" in scan hold survives leaving the field, with no message.
TEST_F(EditorTest, ScanHoldAndSquelchAreNotChecked) {
    auto* scanHold = child<QLineEdit>("mebScanHoldTime");
    focus(scanHold);
    scanHold->clear();
    type(scanHold, "0");
    focus(child<QLineEdit>("mebSquelchSetting"));
    EXPECT_EQ(scanHold->text(), "0");
    EXPECT_TRUE(dialogs.messages.empty());
}

// With model item 1 the presets are disabled, so typed keys leave them empty.
TEST_F(EditorTest, DisabledPresetsTakeNoTyping) {
    choose("mnuModelConfig(1)");
    auto* preset = child<QLineEdit>("mebFMChannels(0)");
    type(preset, "88.5");
    EXPECT_TRUE(preset->text().isEmpty());
}

struct CalculatorCase {
    int band;
    const char* into;  // the field typed into
    const char* typed;
    const char* result;  // what the other field shows on entering it
};

// Band 0 starts at 140.0 in steps of 0.0125: (155.5 - 140) / 0.0125 = 1240; band 1 starts at 440,
// so 440 + 2399 * 0.0125 = 469.9875, and band 5 at 210; out-of-band input gives (100 - 440) /
// 0.0125 = -27200 and (999 - 140) / 0.0125 = 68720.
TEST_F(EditorTest, TheCalculatorConvertsWhenTheOtherFieldIsEntered) {
    const CalculatorCase cases[] = {
        {0, "mebFrequency", "155.5", "1240"},
        {0, "mebChannelNumber", "1240", "155.5000"},
        {1, "mebFrequency", "440", "0000"},
        {1, "mebChannelNumber", "2399", "469.9875"},
        {0, "mebChannelNumber", "0", "140.0000"},
        {0, "mebFrequency", "140.006", "0000"},
        {5, "mebChannelNumber", "0001", "210.0125"},
        {0, "mebFrequency", "", ""},
        {0, "mebChannelNumber", "", ""},
        // Results that do not fit the field are shown as computed.
        {1, "mebFrequency", "100", "-27200"},
        {0, "mebFrequency", "999", "68720"},
    };
    auto* channel = child<QLineEdit>("mebChannelNumber");
    auto* frequency = child<QLineEdit>("mebFrequency");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.into) + " " + c.typed);
        choose(indexedName("mnuFrequencyRange", c.band));
        auto* source = child<QLineEdit>(c.into);
        QLineEdit* target = source == channel ? frequency : channel;
        focus(source);
        source->clear();
        type(source, c.typed);
        // The target is set to "x" first, so its text after being entered can only come from the
        // conversion; empty input leaves it empty.
        target->setText("x");
        focus(target);
        EXPECT_EQ(target->text(), c.result);
        EXPECT_EQ(source->text(), c.typed) << "the typed field is left alone";
    }
}

// On the 440 band, 446.0125 gives 6.0125 / 0.0125 = 481 with either a comma or a point; "446"
// gives 6 / 0.0125 = 480, and "446abc" is read up to the letters.
TEST_F(EditorTest, TheCalculatorReadsADecimalCommaAsTheTableAndThePasteDo) {
    choose("mnuFrequencyRange(1)");  // 440-470 MHz
    auto* channel = child<QLineEdit>("mebChannelNumber");
    auto* frequency = child<QLineEdit>("mebFrequency");
    const struct {
        const char* typed;
        const char* channel;
    } cases[] = {
        {"446,0125", "0481"},  // read as 446.0000 (0480) before
        {"446.0125", "0481"},
        {"469,9875", "2399"},
        {"446", "0480"},
        {"446abc", "0480"},  // what no frequency reader takes still reads as far as it can
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(frequency, Qt::LeftButton);
        frequency->selectAll();
        QTest::keyClick(frequency, Qt::Key_Delete);
        QTest::keyClicks(frequency, c.typed);
        ASSERT_EQ(frequency->text(), c.typed);
        QTest::mouseClick(channel, Qt::LeftButton);
        ASSERT_TRUE(channel->hasFocus());
        EXPECT_EQ(channel->text(), c.channel);
    }
}

TEST_F(EditorTest, ChangingTheBandRecomputesNothingUntilTheNextFocusChange) {
    auto* channel = child<QLineEdit>("mebChannelNumber");
    auto* frequency = child<QLineEdit>("mebFrequency");
    choose("mnuFrequencyRange(0)");
    focus(channel);
    type(channel, "1240");
    focus(frequency);
    EXPECT_EQ(frequency->text(), "155.5000");
    choose("mnuFrequencyRange(1)");
    EXPECT_EQ(frequency->text(), "155.5000");
    EXPECT_EQ(channel->text(), "1240");
    // Entering the channel field converts the shown 155.5000 with the new band, and entering the
    // frequency field converts that channel number back.
    focus(channel);
    focus(frequency);
    // 155.5 on the 440-470 band is below it: channel -22760, back to 155.5000.
    EXPECT_EQ(channel->text(), "-22760");
    EXPECT_EQ(frequency->text(), "155.5000");
}

}  // namespace
}  // namespace qzt::testing
