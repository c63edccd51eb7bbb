// One radio command at a time. A user's second click, double click, key or
// menu entry that arrives while a read, write, verify, flash or band command runs
// (during the handshake, during the transfer, or while the closing caption
// shows) is dropped: the radio hears exactly what it hears from the command
// alone, and no box appears. The input is queued the way the window system
// queues it: it is delivered where the program next lets events run.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <ostream>

#include "app/entry_field.h"
#include "app/frm_factory_config.h"
#include "factory/service_keys.h"
#include "files/config_file.h"
#include "firmware/flash_file.h"
#include "image/sent_cells.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "sim/wire_log.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Band is not a main-window button: SetUp opens the factory window and picks band option 3, and
// the command starts from its Update Flash button.
enum class Command { Read, Write, Verify, Flash, Band };
// The moment at which the input is queued; inPhase tells each one apart by the virtual clock, the
// progress bar or the caption label.
enum class Phase { Handshake, Transfer, ClosingCaption };

// One parameter row: the name gtest shows, the command started, the phase that triggers the
// queuing and the input's text, which must equal one of input()'s strings or the test records "no
// input".
struct Case {
    const char* name;
    Command command;
    Phase phase;
    const char* input;  // one of the inputs of the fixture's input()
};

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Each case runs its command twice: once alone to record what the radio hears, which boxes appear
// and how many transfers finish, then again with the case's input armed to be queued once at the
// chosen phase, so any difference between the two runs comes from the input.
class OneRadioCommandTest : public WindowTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ScannerImage radioImage = fixtureImage(3);
        // The whole config range starts as 0xFF; each non-empty cell k of fixture image 3 then
        // sets byte k to cellByte of that cell, so empty cells keep 0xFF.
        Bytes memory(sim::kConfigEnd - sim::kConfigStart, 0xFF);
        for (int k = 0; k < kImageCells; ++k)
            if (!radioImage[k].empty()) memory[static_cast<size_t>(k)] = cellByte(radioImage[k]);
        radio.setBytes(sim::kConfigStart, memory);
        // A 640-byte flash file in the work folder gives the Flash command something to send; a
        // failed write stops the test before any window exists.
        ASSERT_TRUE(writeFlashFile(folder.file(kFlashFileName), Bytes(640, 0x3C), "1.09 ").ok);

        dialogs.letEventsRun = true;
        // Every advance of the virtual clock checks for the chosen phase, which is how the input
        // gets queued in the middle of a command that runs on simulated time.
        radioClock.onAdvance([this](double) { maybeQueueInput(); });
        // The window talks to the radio through the same port and clock, so its waits advance
        // radioClock and fire the hook above.
        window = std::make_unique<frmMain>(dialogs, radioPort, radioClock);
        ASSERT_TRUE(window->Form_Load());
        window->show();
        // Made active so that Alt and Ctrl key inputs reach it; processEvents lets the pending
        // show events settle before the test starts.
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        // The hold time field is where the Ctrl+letter inputs are sent; label and bar are only
        // read by inPhase.
        holdTime = child<EntryField>("mebScanHoldTime");
        label = child<QLabel>("lblProgressBar");
        bar = child<QProgressBar>("ProgressBar1");
        // Ctrl+B on the hold time field opens the factory window, and band option 3 is chosen so
        // that Update Flash has a band to send.
        if (GetParam().command == Command::Band) {
            sendKey(holdTime, Qt::Key_B, kFactoryWindowKey);
            factory = window->factoryWindow();
            ASSERT_NE(factory, nullptr);
            QTest::mouseClick(factory->findChild<QRadioButton*>("optBand(3)"), Qt::LeftButton);
        }
    }

    void TearDown() override {
        // Disarmed before the window goes, so a clock advance during destruction cannot queue
        // input against a window being destroyed.
        armed = false;
        window.reset();
    }

    // Ctrl+letter as the keyboard delivers it: the key and its control character.
    static void sendKey(QWidget* widget, Qt::Key key, char16_t character) {
        // Click sends both press and release; the control character travels as the event's text,
        // e.g. Key_F with kFirmwareUpdateKey for Ctrl+F.
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(QChar(character)), Qt::ControlModifier);
    }

    QPushButton* button(const char* name) const { return child<QPushButton>(name); }

    // What the user does, as real input events.
    std::function<void()> input(const std::string& what) {
        if (what == "click Read") return [this] { QTest::mouseClick(button("cmdRead"), Qt::LeftButton); };
        if (what == "click Write") return [this] { QTest::mouseClick(button("cmdWrite"), Qt::LeftButton); };
        if (what == "double-click Write")
            return [this] {
                // As the window system reports one: press, release, the second press as a double click, release.
                QTest::mouseClick(button("cmdWrite"), Qt::LeftButton);
                QTest::mouseDClick(button("cmdWrite"), Qt::LeftButton);
                QTest::mouseRelease(button("cmdWrite"), Qt::LeftButton);
            };
        if (what == "Ctrl+F") return [this] { sendKey(holdTime, Qt::Key_F, kFirmwareUpdateKey); };
        if (what == "Operations > Read Scanner by keys")
            return [this] {
                // Alt+O opens the Operations menu and Return takes the entry highlighted on
                // opening; when no popup opens, the input ends after Alt+O.
                QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);
                if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Return);
            };
        if (what == "Operations > Verify Scanner by keys")
            return [this] {
                // With no window manager here, nothing makes the window active again after a menu closed.
                QApplication::setActiveWindow(window.get());
                QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);
                if (QWidget* menu = QApplication::activePopupWidget()) {
                    // Two Down presses from the opened Operations menu reach the verify entry
                    // before Return.
                    QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            };
        if (what == "File > Import Channel Plan... by keys")
            return [this] { chooseFromFileMenu("Import Channel Plan..."); };
        if (what == "File > Print Channel Plan... by keys")
            return [this] { chooseFromFileMenu("Print Channel Plan..."); };
        if (what == "close the window")
            return [this] {
                // A close event marked spontaneous, as one from the title bar would be, delivered
                // straight to the window's native handle through the application's notify.
                QCloseEvent close;
                QSpontaneKeyEvent::setSpontaneous(&close);
                qApp->notify(window->windowHandle(), &close);
            };
        if (what == "click Update Flash")
            return [this] {
                // factory is only set by SetUp's Band branch, so this input belongs to Band cases
                // only.
                QTest::mouseClick(factory->findChild<QPushButton*>("cmdUpdateFactoryFlash"), Qt::LeftButton);
            };
        // An unknown name fails the test and hands back a callable that does nothing, so the
        // caller still has something to run.
        ADD_FAILURE() << "no input " << what;
        return [] {};
    }

    void startCommand() {
        switch (GetParam().command) {
        case Command::Read: input("click Read")(); break;
        case Command::Write: input("click Write")(); break;
        case Command::Verify: input("Operations > Verify Scanner by keys")(); break;
        case Command::Flash:
            dialogs.answers = {MessageAnswer::Yes};
            input("Ctrl+F")();
            break;
        case Command::Band: input("click Update Flash")(); break;
        }
        // Back in the event loop: whatever is still queued arrives now.
        QApplication::processEvents();
    }

    bool inPhase() const {
        switch (GetParam().phase) {
        // 150 clock units after startedAt, the point the comment names; only meaningful on the
        // second, armed run.
        case Phase::Handshake: return radioClock.now() >= startedAt + 150;  // "Z" went out, no answer yet
        case Phase::Transfer:
            // Band shows no progress to watch, so 600 units after the start stands for the wait
            // for the radio's answer.
            if (GetParam().command == Command::Band) return radioClock.now() >= startedAt + 600;
            // Any other command is in its transfer once the bar is visible and has reached at
            // least 2.
            return bar->isVisible() && bar->value() >= 2;
        // Only Read, Write and Flash end on one of these three captions, which is why no Verify or
        // Band case uses this phase.
        case Phase::ClosingCaption:
            return label->text() == "Read Complete" || label->text() == "Write Complete" ||
                   label->text() == "Flash Update was Successful!";
        }
        // Not reached for any listed Phase; it only gives the function a return after the switch.
        return false;
    }

    // The input goes to the event queue once, at the chosen moment.
    void maybeQueueInput() {
        // armed is cleared before queuing, so later clock advances in the same command cannot post
        // the input a second time.
        if (!armed || !inPhase()) return;
        armed = false;
        // A queued invocation on qApp runs the input when the program next processes events, as
        // the window system would deliver it.
        QMetaObject::invokeMethod(qApp, input(GetParam().input), Qt::QueuedConnection);
    }

    // Reads and verifies finish no transfer, so the command alone gives 1 for Write and Flash and
    // 0 for the rest.
    int transfers() const { return radio.completedWrites() + radio.completedFlashes(); }

    // Alt+F, Left to the File menu (Frequency Band shares its letter), Down
    // to the entry and Return; nothing when no menu opens.
    void chooseFromFileMenu(const QString& entry) {
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // At most six Left presses walk the open menus until the one named mnuFile is shown; the
        // bound ends the loop when it never appears.
        for (int step = 0; menu && step < 6 && menu->objectName() != "mnuFile"; ++step) {
            QTest::keyClick(menu, Qt::Key_Left);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        // At most twelve Down presses until the highlighted action's text equals entry; if it is
        // never found, Return still takes whatever is highlighted.
        for (int step = 0; menu && step < 12 && !(menu->activeAction() && menu->activeAction()->text() == entry); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        if (menu) QTest::keyClick(menu, Qt::Key_Return);
    }

    sim::SimulatedRadio radio;
    sim::VirtualClock radioClock;
    // Declared after radio and radioClock because members are built in declaration order and the
    // port is built from both.
    sim::MemoryPort radioPort{radio, radioClock};
    EntryField* holdTime = nullptr;
    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    frmFactoryConfig* factory = nullptr;
    // True only from the arming in the test body until maybeQueueInput posts the input.
    bool armed = false;
    // Clock time at the start of the armed run; the Handshake and Band Transfer phases count from
    // it.
    double startedAt = 0;
};

TEST_P(OneRadioCommandTest, InputArrivingMeanwhileIsDropped) {
    // The command alone, for what the radio should hear.
    startCommand();
    const std::string alone = sim::toolText(radio.wire());
    const std::vector<std::string> boxesAlone = dialogs.titles();
    const int transfersAlone = transfers();
    ASSERT_FALSE(alone.empty());
    // Write and Flash each complete one transfer on their own; Read, Verify and Band complete
    // none.
    ASSERT_EQ(transfersAlone, GetParam().command == Command::Write || GetParam().command == Command::Flash ? 1 : 0);

    // The wire and the message list are emptied so the comparisons below see only the armed run.
    radio.clearWire();
    dialogs.messages.clear();
    startedAt = radioClock.now();
    armed = true;
    startCommand();

    // Still armed means the phase was never reached, so the run tested nothing.
    EXPECT_FALSE(armed) << "the input was never queued";
    EXPECT_EQ(sim::toolText(radio.wire()), alone) << sim::transcript(radio.wire());
    EXPECT_EQ(dialogs.titles(), boxesAlone);
    EXPECT_TRUE(dialogs.openSetups.empty() && dialogs.previews.empty()) << "no channel plan command started";
    // Exactly one more transfer than the first run: the command's own, none from the input.
    EXPECT_EQ(transfers(), 2 * transfersAlone);
    // The window still enabled and shown proves the close input was dropped as well and the
    // command left no lock behind.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->radioCommandRunning());

    // Input after the command is the user's next command again.
    radio.clearWire();
    // A click after the command must reach the radio at once; the first eight characters of the
    // wire text are the start a Read sends.
    input("click Read")();
    EXPECT_EQ(sim::toolText(radio.wire()).substr(0, 8), "5A30320D");
}

// The lambda names each instantiated test after its Case.
INSTANTIATE_TEST_SUITE_P(
    Commands, OneRadioCommandTest,
    ::testing::Values(
        Case{"ReadThenReadAgainDuringTheHandshake", Command::Read, Phase::Handshake, "click Read"},
        Case{"ReadThenMenuEntryDuringTheHandshake", Command::Read, Phase::Handshake,
             "Operations > Read Scanner by keys"},
        Case{"ReadThenDoubleClickOnWriteDuringTheTransfer", Command::Read, Phase::Transfer, "double-click Write"},
        Case{"ReadThenCtrlFDuringTheClosingCaption", Command::Read, Phase::ClosingCaption, "Ctrl+F"},
        Case{"WriteThenWriteAgainDuringTheHandshake", Command::Write, Phase::Handshake, "click Write"},
        Case{"WriteThenDoubleClickDuringTheHandshake", Command::Write, Phase::Handshake, "double-click Write"},
        Case{"WriteThenMenuEntryDuringTheHandshake", Command::Write, Phase::Handshake,
             "Operations > Read Scanner by keys"},
        Case{"WriteThenReadDuringTheTransfer", Command::Write, Phase::Transfer, "click Read"},
        Case{"WriteThenCtrlFDuringTheTransfer", Command::Write, Phase::Transfer, "Ctrl+F"},
        Case{"WriteThenWriteAgainDuringTheClosingCaption", Command::Write, Phase::ClosingCaption, "click Write"},
        Case{"WriteThenTheTitleBarCloseDuringTheTransfer", Command::Write, Phase::Transfer, "close the window"},
        Case{"VerifyThenVerifyAgainDuringTheHandshake", Command::Verify, Phase::Handshake,
             "Operations > Verify Scanner by keys"},
        Case{"VerifyThenWriteDuringTheTransfer", Command::Verify, Phase::Transfer, "double-click Write"},
        Case{"VerifyThenImportChannelPlanDuringTheTransfer", Command::Verify, Phase::Transfer,
             "File > Import Channel Plan... by keys"},
        Case{"ReadThenPrintChannelPlanDuringTheTransfer", Command::Read, Phase::Transfer,
             "File > Print Channel Plan... by keys"},
        Case{"WriteThenVerifyDuringTheClosingCaption", Command::Write, Phase::ClosingCaption,
             "Operations > Verify Scanner by keys"},
        Case{"FlashThenCtrlFAgainDuringTheHandshake", Command::Flash, Phase::Handshake, "Ctrl+F"},
        Case{"FlashThenClickOnWriteDuringTheHandshake", Command::Flash, Phase::Handshake, "click Write"},
        Case{"FlashThenDoubleClickOnWriteDuringTheTransfer", Command::Flash, Phase::Transfer,
             "double-click Write"},
        Case{"FlashThenReadDuringTheClosingCaption", Command::Flash, Phase::ClosingCaption, "click Read"},
        Case{"BandThenUpdateFlashAgainDuringTheHandshake", Command::Band, Phase::Handshake,
             "click Update Flash"},
        Case{"BandThenReadWhileWaitingForTheAnswer", Command::Band, Phase::Transfer, "click Read"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qzt::testing
