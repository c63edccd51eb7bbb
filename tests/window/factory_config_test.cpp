// The hidden keystrokes of the Scan Hold Time field and the factory window,
// with the simulated radio behind the main window's port: the window's
// layout and life, what "Update Flash" sends and shows, and the firmware
// update started from the keyboard. The band command's bytes and timing
// belong to its unit tests.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/entry_field.h"
#include "app/frm_factory_config.h"
#include "factory/service_keys.h"
#include "files/config_file.h"
#include "firmware/flash_file.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "sim/wire_log.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

using sim::Command;
using sim::Fault;

// Captions in band-index order, so optBand(i) must show entry i. The laid-out test expects the
// rows top to bottom as 0, 2, 1, 3, 4, 5, so a button's index and its row differ.
const QString kBandCaptions[] = {"140-170mhz", "440-470mhz", "420-450mhz", "450-480mhz", "480-510mhz", "210-240mhz"};

// Builds its own frmMain over a memory port that talks to a simulated radio on a virtual clock.
// This lets each test inspect what reached the wire, what the radio stored and which boxes were
// shown.
class FactoryConfigTest : public WindowTest {
protected:
    void SetUp() override {
        // The radio starts on band 1, a band that no test selects, so a test can tell whether a
        // band command took effect; the failed-handshake test expects it still at 1.
        radio.setBand(1);
        window = std::make_unique<frmMain>(dialogs, radioPort, radioClock);
        // Form_Load must succeed before the window is shown; the ASSERT stops SetUp so no test
        // runs on a half-loaded window.
        ASSERT_TRUE(window->Form_Load());
        window->show();
        QApplication::processEvents();
        // Every hidden key in these tests is sent to this field.
        holdTime = child<EntryField>("mebScanHoldTime");
    }
    void TearDown() override {
        // The window goes first, while the port, radio and clock it was built over still exist;
        // then pending events get a chance to run before the next test.
        window.reset();
        QApplication::processEvents();
    }

    // Ctrl+letter as the keyboard delivers it: the key and its control character.
    void pressControl(QWidget* widget, Qt::Key key, char16_t character) {
        // The event carries both the key and its control character, as a real keyboard delivers
        // them, so the window can react to either one.
        const QString text(QChar{character});
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
        // sendEvent is synchronous, so the handler has run on return; processEvents then handles
        // anything it posted, such as showing the factory window.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        QApplication::processEvents();
    }

    // Presses the factory key and returns the window frmMain reports as open. The test fails
    // visibly when no window is reported.
    frmFactoryConfig& openFactory() {
        pressControl(holdTime, Qt::Key_B, kFactoryWindowKey);
        frmFactoryConfig* factory = window->factoryWindow();
        EXPECT_NE(factory, nullptr);
        return *factory;
    }

    template <typename T>
    static T* part(QWidget& factory, const QString& name) {
        // findChild searches recursively by object name, so it reaches buttons inside Frame1; a
        // missing name fails with the name printed.
        T* found = factory.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QRadioButton* option(QWidget& factory, int index) {
        return part<QRadioButton>(factory, QStringLiteral("optBand(%1)").arg(index));
    }
    static QString status(QWidget& factory) { return part<QLabel>(factory, "lblProgram")->text(); }
    static void updateFlash(QWidget& factory) {
        QTest::mouseClick(part<QPushButton>(factory, "cmdUpdateFactoryFlash"), Qt::LeftButton);
    }

    // Declared in this order so radio and radioClock exist before radioPort, which is built over
    // both.
    sim::SimulatedRadio radio;
    sim::VirtualClock radioClock;
    sim::MemoryPort radioPort{radio, radioClock};
    EntryField* holdTime = nullptr;
};

TEST_F(FactoryConfigTest, HiddenKeyOpensTheWindowAsLaidOut) {
    holdTime->setText("3");
    frmFactoryConfig& factory = openFactory();

    EXPECT_EQ(holdTime->text(), "3") << "the key still reaches the field and inserts nothing";
    EXPECT_TRUE(factory.isVisible());
    EXPECT_EQ(factory.windowTitle(), "Factory Configuration");
    EXPECT_TRUE(factory.isWindow());
    EXPECT_EQ(factory.parentWidget(), nullptr) << "a window of its own, not a child of frmMain";
    EXPECT_EQ(factory.windowModality(), Qt::NonModal);
    EXPECT_EQ(factory.windowIcon().cacheKey(), window->windowIcon().cacheKey()) << "the main window's icon";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen with integer division: a 300x200 window on a 1920x1080 screen
    // sits at (810, 440).
    EXPECT_EQ(factory.pos(), QPoint((screen.width() - factory.width()) / 2, (screen.height() - factory.height()) / 2));

    auto* frame = part<QGroupBox>(factory, "Frame1");
    EXPECT_EQ(frame->title(), "Set RF Band");
    // Each pair is (top y, band index); sorting by y yields the indices in on-screen order.
    std::vector<std::pair<int, int>> rows;  // top, index
    for (int i = 0; i < 6; ++i) {
        QRadioButton* button = option(factory, i);
        EXPECT_EQ(button->text(), kBandCaptions[i]);
        EXPECT_EQ(button->parentWidget(), frame);
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(button->x(), option(factory, 0)->x()) << "one column";
        rows.push_back({button->y(), i});
    }
    std::sort(rows.begin(), rows.end());
    std::vector<int> order;
    for (const auto& row : rows) order.push_back(row.second);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3, 4, 5}));

    auto* label = part<QLabel>(factory, "lblProgram");
    auto* button = part<QPushButton>(factory, "cmdUpdateFactoryFlash");
    EXPECT_EQ(label->text(), "Status Message");
    EXPECT_EQ(button->text(), "Update Flash");
    EXPECT_GE(label->y(), frame->geometry().bottom());
    EXPECT_GE(button->y(), label->geometry().bottom());

    // Pressed again: the same window, still no word with the radio.
    pressControl(holdTime, Qt::Key_B, kFactoryWindowKey);
    // A second press returns the same window rather than a new one, and opening it never opens the
    // port.
    EXPECT_EQ(window->factoryWindow(), &factory);
    EXPECT_EQ(radioPort.opens(), 0);
}

TEST_F(FactoryConfigTest, ClosingUnloadsTheWindowAndTheNextKeyLoadsAFreshOne) {
    frmFactoryConfig& first = openFactory();
    option(first, 3)->setChecked(true);
    first.close();
    // The closed window is deleted through a deferred delete; sending those posted events now runs
    // it, after which frmMain reports no window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->factoryWindow(), nullptr);

    frmFactoryConfig& second = openFactory();
    // The band checked before closing does not carry over to the new window.
    EXPECT_EQ(second.selectedBand(), std::nullopt);
    EXPECT_EQ(status(second), "Status Message");
}

TEST_F(FactoryConfigTest, NoBandSelectedBeepsAndLeavesThePortAlone) {
    frmFactoryConfig& factory = openFactory();
    // With no option checked, the press only beeps and sets the status; the port is never opened.
    updateFlash(factory);

    EXPECT_EQ(status(factory), "No RF Band Selected!");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(radioPort.opens(), 0);
    EXPECT_TRUE(radioPort.writes().empty());
}

TEST_F(FactoryConfigTest, SelectedBandIsSentAndStoredByTheRadio) {
    frmFactoryConfig& factory = openFactory();
    const int bandBefore = window->document().bandIndex();
    const ScannerImage imageBefore = window->document().image();
    struct Case {
        int index;
        std::string bytes;
    };
    // Band 5 and then band 0, both different from the radio's starting band 1. The wire is cleared
    // before each press, so only that press's bytes are compared.
    for (const Case& c : {Case{5, "31350D"}, Case{0, "31300D"}}) {
        SCOPED_TRACE(kBandCaptions[c.index].toStdString());
        radio.clearWire();
        QTest::mouseClick(option(factory, c.index), Qt::LeftButton);
        updateFlash(factory);

        // toolText renders the wire as hex text; each press is expected to send "5A" followed by
        // the case's bytes.
        EXPECT_EQ(sim::toolText(radio.wire()), "5A" + c.bytes);
        EXPECT_EQ(radio.band(), c.index);
        EXPECT_EQ(status(factory), "Programming OK");
        EXPECT_EQ(factory.cursor().shape(), Qt::ArrowCursor) << "pointer back to normal";
        EXPECT_TRUE(option(factory, c.index)->isChecked()) << "the selection stays";
    }
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_TRUE(dialogs.messages.empty());
    // The main window's band and image are not the radio's band.
    EXPECT_EQ(window->document().bandIndex(), bandBefore);
    // Programming a band changes only the radio's stored band, never the main window's document.
    EXPECT_EQ(window->document().image().cells, imageBefore.cells);
}

TEST_F(FactoryConfigTest, TwoAcksAreNoResponse) {
    // The radio answers the band command with two 0x06 bytes, and the window must report this as
    // no response, not as success.
    radio.addFault(Fault::reply(Command::Band, {0x06, 0x06}));
    frmFactoryConfig& factory = openFactory();
    QTest::mouseClick(option(factory, 2), Qt::LeftButton);
    updateFlash(factory);

    EXPECT_EQ(status(factory), "No Response from Scanner!");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(factory.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FactoryConfigTest, FailedHandshakeReturnsToStatusMessageWithNormalPointer) {
    radio.addFault(Fault::silentAfter(Command::Handshake));
    frmFactoryConfig& factory = openFactory();
    QTest::mouseClick(option(factory, 4), Qt::LeftButton);

    QString statusDuringBox;
    bool waitingDuringBox = false;
    // The callback runs while the error box is up, mid-command: the status then reads the
    // programming text and the pointer is the wait cursor. Both are restored only after the box.
    dialogs.onMessage = [&](const ShownMessage&) {
        statusDuringBox = status(factory);
        waitingDuringBox = factory.cursor().shape() == Qt::WaitCursor;
    };
    updateFlash(factory);

    ASSERT_EQ(dialogs.titles(), std::vector<std::string>{"Communication Error"});
    EXPECT_EQ(statusDuringBox, "Programming New RF Band...");
    EXPECT_TRUE(waitingDuringBox);
    EXPECT_EQ(status(factory), "Status Message");
    EXPECT_EQ(factory.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(radio.band(), 1);
}

TEST_F(FactoryConfigTest, PortThatCannotBeOpenedIsNamedInTheStatusLine) {
    // Opening the port fails once with this reason; the second press below shows the following
    // open succeeding.
    radioPort.failOpen("Permission denied", true);
    frmFactoryConfig& factory = openFactory();
    QTest::mouseClick(option(factory, 3), Qt::LeftButton);
    updateFlash(factory);

    // The status line names the port and the reason the open failed; no box is shown.
    EXPECT_EQ(status(factory), "Serial port COM1 (memory port) cannot be used: Permission denied");
    EXPECT_EQ(factory.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(dialogs.messages.empty()) << "the factory window reports in its status line";

    // The port opens afresh for the next press.
    updateFlash(factory);
    EXPECT_EQ(status(factory), "Programming OK");
    EXPECT_EQ(radio.band(), 3);
}

TEST_F(FactoryConfigTest, ExitLeavesTheProgramRunningUntilTheFactoryWindowCloses) {
    frmFactoryConfig& factory = openFactory();
    // A precondition of the test: the program ends only when its last window closes, so it must
    // survive Exit while the factory window stays open.
    ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());

    bool runningAfterExit = false;
    QTimer::singleShot(0, window.get(), [&] {
        window->mnuExit_Click();
        // Still here a moment later only if Exit did not end the program.
        QTimer::singleShot(50, &factory, [&] {
            runningAfterExit = factory.isVisible() && !window->isVisible();
            factory.close();
        });
    });
    // Ends the loop with status 1 after ten seconds, so a program that never quits fails the test
    // instead of hanging it.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QApplication::exit(1); });
    stuck.start(10000);

    EXPECT_EQ(QApplication::exec(), 0) << "closing the last window ends the program";
    EXPECT_TRUE(runningAfterExit);
}

// Ctrl+F runs the same firmware update as Operations > Flash Firmware.
TEST_F(FactoryConfigTest, HiddenKeyFlashesTheFirmware) {
    Bytes firmware(1000);
    // Bytes i*31+7 wrap modulo 256 (i=9 gives 286, stored as 30), so the pattern varies and a
    // misplaced byte shows up in the comparison.
    for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // The version text keeps its trailing space, which reappears verbatim in the confirmation box.
    ASSERT_TRUE(writeFlashFile(folder.file(kFlashFileName), firmware, "1.09 ").ok);
    dialogs.answers = {MessageAnswer::Yes};
    holdTime->setText("4");
    auto* squelch = child<QLineEdit>("mebSquelchSetting");
    focus(squelch);
    type(squelch, "3");
    // An edit makes Undo available, so the test can check that the flash disables it.
    ASSERT_TRUE(action("mnuUndo")->isEnabled());

    pressControl(holdTime, Qt::Key_F, kFirmwareUpdateKey);
    EXPECT_FALSE(action("mnuUndo")->isEnabled()) << "the image a flash leaves must not come back as valid";

    EXPECT_EQ(holdTime->text(), "4");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].title, "Flash Scanner Firmware");
    EXPECT_EQ(dialogs.messages[0].lines[0], "New Firmware Version: 1.09 ");
    // Only the confirmation box appears; a second box would mean the flash reported a problem.
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().title;
    EXPECT_EQ(radio.completedFlashes(), 1);
    EXPECT_TRUE(std::equal(firmware.begin() + 6, firmware.end(), radio.firmwareMemory().begin() + 6));
    EXPECT_EQ(window->document().image()[0], "00");

    auto* caption = child<QLabel>("lblProgressBar");
    EXPECT_EQ(caption->text(), "Flash Update was Successful!");
    // The success caption text is kept, but the caption and the bar are hidden once the flash is
    // done and the window is enabled again.
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// A flash file of one line is one packet: the bar shows a range and ends
// full, and the success caption is black, not the grey of the disabled window.
TEST_F(FactoryConfigTest, AOnePacketFlashShowsProgressAndABlackSuccessCaption) {
    ASSERT_TRUE(writeFlashFile(folder.file(kFlashFileName), Bytes(16, 0x42), "1.09 ").ok);
    dialogs.answers = {MessageAnswer::Yes};
    auto* caption = child<QLabel>("lblProgressBar");
    auto* bar = child<QProgressBar>("ProgressBar1");
    struct Seen {
        int maximum = -1;
        int value = -1;
        bool windowEnabled = true;
        QColor text;
    };
    Seen during, success;
    // Runs at each advance of the virtual clock during the transfer, filing a sample under success
    // once the caption reads success and under during before that. Only samples taken while the
    // bar is visible are recorded, and the last one of each kind wins.
    radioClock.onAdvance([&](double) {
        Seen& seen = caption->text() == "Flash Update was Successful!" ? success : during;
        if (!bar->isVisible()) return;
        seen = {bar->maximum(), bar->value(), window->isEnabled(), {}};
        // What the label paints with in the window's present state.
        seen.text = caption->palette().color(caption->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                             caption->foregroundRole());
    });

    // A Click sends press and release of Ctrl+F straight to the field.
    QTest::sendKeyEvent(QTest::Click, holdTime, Qt::Key_F, QString(QChar(kFirmwareUpdateKey)), Qt::ControlModifier);

    ASSERT_EQ(radio.completedFlashes(), 1);
    EXPECT_GT(during.maximum, 0) << "a range of 0..0 is Qt's busy animation";
    EXPECT_FALSE(during.windowEnabled);
    EXPECT_EQ(during.text, QColor(Qt::red));
    EXPECT_FALSE(success.windowEnabled);
    // The bar's value must reach its maximum before the success caption is replaced or hidden.
    EXPECT_EQ(success.value, success.maximum) << "the bar ends full";
    EXPECT_EQ(success.text, QColor(Qt::black));
}

// A transfer lets events run after each packet: the factory window must not
// be able to send a band command into it.
TEST_F(FactoryConfigTest, FactoryWindowTakesNoInputDuringAFlash) {
    ASSERT_TRUE(writeFlashFile(folder.file(kFlashFileName), Bytes(640, 0x5A), "1.09 ").ok);
    // The radio aborts partway through, so the Flash Error box appears while the transfer is still
    // in progress.
    radio.addFault(Fault::abortAt(3));
    frmFactoryConfig& factory = openFactory();
    dialogs.answers = {MessageAnswer::Yes};
    bool factoryEnabledDuringTransfer = true;
    dialogs.onMessage = [&](const ShownMessage& box) {
        // Samples the factory window's state at the error box, while the flash is still running.
        if (box.title == "Flash Error") factoryEnabledDuringTransfer = factory.isEnabled();
    };

    choose("mnuFlashFirmware");

    ASSERT_EQ(dialogs.titles(), (std::vector<std::string>{"Flash Scanner Firmware", "Flash Error"}));
    EXPECT_EQ(dialogs.messages[1].lines, std::vector<std::string>{"Scanner Aborted the Flashing Process!"});
    EXPECT_FALSE(factoryEnabledDuringTransfer);
    // After the failed flash, both windows accept input again.
    EXPECT_TRUE(factory.isEnabled());
    EXPECT_TRUE(window->isEnabled());
    // An abandoned flash is no success.
    EXPECT_EQ(child<QLabel>("lblProgressBar")->text(), "Flash Update Failed!");
    // The bar stays short of full after an abort.
    EXPECT_LT(child<QProgressBar>("ProgressBar1")->value(), child<QProgressBar>("ProgressBar1")->maximum());
}

TEST_F(FactoryConfigTest, MenuEntryWithoutAFlashFileSaysWhereItLooked) {
    // No flash file was written, so the menu entry fails before any contact with the radio.
    choose("mnuFlashFirmware");

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Flash Error");
    EXPECT_EQ(dialogs.messages[0].lines,
              (std::vector<std::string>{"Invalid Serial Port", "The flash file qztflash.dat was not found in " +
                                                                   window->workingDirectory() + "."}));
    EXPECT_EQ(radioPort.opens(), 0);
    // A flash that never started leaves the document's image valid.
    EXPECT_TRUE(window->document().image().isValid());
}

}  // namespace
}  // namespace qzt::testing
