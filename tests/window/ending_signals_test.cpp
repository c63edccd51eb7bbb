// SIGTERM, SIGINT and SIGHUP end the window at a safe point: at once when no
// radio command runs, with the port it keeps open between commands closed;
// during a command only after the command and its closing message.
#include <QLabel>
#include <QTimer>
#include <csignal>

#include "app/ending_signals.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

using sim::Fault;

class EndingSignalsTest : public RadioWindowTest {
protected:
    void SetUp() override {
        RadioWindowTest::SetUp();
        dialogs.letEventsRun = true;  // the signal arrives while a transfer lets events run
        ending = std::make_unique<EndingSignals>([this](int signal) {
            received.push_back(signal);
            window->endSafely();
        });
        ASSERT_TRUE(ending->installed());
    }
    void TearDown() override { ending.reset(); }

    // Runs the event loop as the program does, with the first step in it;
    // the program's exit status, or -1 when it never ended.
    int runProgram(const std::function<void()>& first) {
        QTimer::singleShot(0, window.get(), first);
        QTimer::singleShot(20000, window.get(), [] { QCoreApplication::exit(-1); });
        return QApplication::exec();
    }

    // Once, from inside the transfer.
    void raise(int signal) {
        raised = true;
        std::raise(signal);
    }

    std::unique_ptr<EndingSignals> ending;
    std::vector<int> received;
    bool raised = false;
};

class IdleEndingTest : public EndingSignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(IdleEndingTest, TheWindowEndsAtOnceAndClosesItsPort) {
    readScanner();
    ASSERT_TRUE(radioPort.isOpen()) << "the port stays open between commands";
    EXPECT_EQ(runProgram([] { std::raise(GetParam()); }), 0);
    EXPECT_EQ(received, std::vector<int>{GetParam()});
    EXPECT_FALSE(radioPort.isOpen());
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, IdleEndingTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hangup";
                         });

// No one answers a box at a signal: what can be kept is kept, and why the
// rest could not be is printed.
TEST_F(EndingSignalsTest, ChangesThatCannotBeKeptAreSaidOnTheErrorStream) {
    writeFile(folder.file("backups"), "not a folder");
    retype("mebScanHoldTime", "9");
    focus(child<QLineEdit>("mebSquelchSetting"));
    ::testing::internal::CaptureStderr();
    const int status = runProgram([] { std::raise(SIGTERM); });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_NE(said.find("unsaved changes could not be kept"), std::string::npos) << said;
    EXPECT_NE(said.find("backup folder"), std::string::npos) << "names why: " << said;
}

TEST_F(EndingSignalsTest, DuringAReadTheReadEndsFirst) {
    radioClock.onAdvance([this](double) {
        if (!raised && radioPort.writes().size() >= 2) raise(SIGTERM);  // once "02" CR is out
    });
    EXPECT_EQ(runProgram([this] { readScanner(); }), 0);
    ASSERT_EQ(received, std::vector<int>{SIGTERM});
    EXPECT_EQ(child<QLabel>("lblProgressBar")->text(), "Read Complete");
    EXPECT_EQ(window->document().image()[cell::SquelchSetting], "07") << "the whole read was loaded";
    EXPECT_FALSE(radioPort.isOpen());
}

TEST_F(EndingSignalsTest, DuringAWriteTheWriteEndsWithItsMessageFirst) {
    radio.addFault(Fault::abortAt(3));
    radioClock.onAdvance([this](double) {
        const auto& writes = radioPort.writes();
        if (!raised && !writes.empty() && writes.back().size() == 68) raise(SIGHUP);
    });
    std::vector<bool> runningAtMessage;
    dialogs.onMessage = [&](const ShownMessage&) { runningAtMessage.push_back(window->radioCommandRunning()); };

    EXPECT_EQ(runProgram([this] { writeScanner(); }), 0);
    ASSERT_EQ(received, std::vector<int>{SIGHUP});
    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{"Flash Error"}) << "the abort was still told";
    EXPECT_EQ(runningAtMessage, std::vector<bool>{true});
    EXPECT_EQ(child<QLabel>("lblProgressBar")->text(), "Write Aborted");
    EXPECT_FALSE(radioPort.isOpen());
}

}  // namespace
}  // namespace qzt::testing
