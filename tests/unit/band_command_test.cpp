// The factory band command against the simulated radio: the bytes, the one
// look at the answer after 500 ms, and what the status line says.
#include "factory/band_command.h"
#include "image/radio_models.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/hex_text.h"
#include "link/scanner_link.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "support/recording_view.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

// The factory window's status line, pointer and beeps, in order.
class RecordingFactoryView : public FactoryView {
public:
    // Each override stores the latest state and also appends a line, so tests can check both the
    // final state and the exact order of calls.
    void setStatus(const std::string& text) override {
        status = text;
        lines.push_back("status " + text);
    }
    void setWaitPointer(bool wait) override {
        waiting = wait;
        lines.push_back(wait ? "pointer wait" : "pointer normal");
    }
    void processEvents() override { lines.push_back("events"); }
    // Not an override: the window's beeps arrive here through FactoryTeller.
    void beep() {
        ++beeps;
        lines.push_back("beep");
    }

    // The starting text is the same text the failed-handshake test expects, so that test passes
    // whether the status is left alone or set back to it.
    std::string status = "Status Message";
    bool waiting = false;
    int beeps = 0;
    std::vector<std::string> lines;
};

// A port in front of the radio's own that can make the radio late from the
// band command on, so the handshake before it stays on time.
class LateBandPort : public Port {
public:
    // Forwards every call to the memory port. Only write adds anything.
    LateBandPort(sim::MemoryPort& port, sim::SimulatedRadio& radio) : port_(port), radio_(radio) {}
    double lateMs = 0;

    void setPortNumber(int n) override { port_.setPortNumber(n); }
    int portNumber() const override { return port_.portNumber(); }
    void open() override { port_.open(); }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    std::size_t bytesWaiting() override { return port_.bytesWaiting(); }
    Bytes takeAll() override { return port_.takeAll(); }
    void write(const Bytes& bytes) override {
        // Adds the delay just before a write of exactly the single byte '1' reaches the radio, so
        // writes made before it are answered on time.
        if (lateMs > 0 && bytes == Bytes{'1'}) radio_.addFault(Fault::late(lateMs));
        port_.write(bytes);
    }

private:
    sim::MemoryPort& port_;
    sim::SimulatedRadio& radio_;
};

// The window's dialogs: boxes over the main window, beeps with the factory window's status.
class FactoryTeller : public Teller {
public:
    // Splits the Teller interface: message boxes are recorded on the main view, beeps on the
    // factory view.
    FactoryTeller(RecordingView& boxes, RecordingFactoryView& beeps) : boxes_(boxes), beeps_(beeps) {}
    MessageAnswer message(const std::string& title, const std::vector<std::string>& lines, MessageIcon icon,
                          MessageButtons buttons) override {
        return boxes_.message(title, lines, icon, buttons);
    }
    void beep() override { beeps_.beep(); }

private:
    RecordingView& boxes_;
    RecordingFactoryView& beeps_;
};

class BandCommandTest : public ::testing::Test {
protected:
    // Starting on band 1 lets the failure tests check that the radio's band did not change.
    BandCommandTest() { radio.setBand(1); }

    // Every test runs the command through the fixture's own link, clock, view and teller.
    BandOutcome program(std::optional<int> band) { return programBandAndTell(band, link, clock, view, teller); }

    // Members are built in declaration order, and each later member takes references to earlier
    // ones. Moving one above what it uses would hand it an unconstructed object.
    sim::SimulatedRadio radio;
    sim::VirtualClock clock;
    sim::MemoryPort memoryPort{radio, clock};
    LateBandPort port{memoryPort, radio};
    RecordingView mainView;
    ScannerLink link{port, clock, mainView};
    RecordingFactoryView view;
    FactoryTeller teller{mainView, view};
};

TEST_F(BandCommandTest, EveryBandGoesOutAsOneDigitAndIsStored) {
    // Band n is expected as the hex bytes 31, 30 + n and 0D; band 3, for example, gives "31330D".
    const std::string bytes[kBandCount] = {"31300D", "31310D", "31320D", "31330D", "31340D", "31350D"};
    for (int band = 0; band < kBandCount; ++band) {
        SCOPED_TRACE(band);
        // The wire and the view lines are cleared for each band, so each loop pass checks only its
        // own run.
        radio.clearWire();
        view.lines.clear();

        EXPECT_EQ(program(band), BandOutcome::Programmed);
        const std::string command = bandCommand(band);
        EXPECT_EQ(hexText(Bytes(command.begin(), command.end())), bytes[band]);
        // The wire is expected to hold the handshake followed by the band bytes, with nothing
        // between or after.
        EXPECT_EQ(sim::toolText(radio.wire()), "5A" + bytes[band]) << "the handshake, then the band command only";
        EXPECT_EQ(radio.band(), band);
        EXPECT_EQ(view.lines, (std::vector<std::string>{"pointer wait", "status Programming New RF Band...", "events",
                                                        "pointer normal", "status Programming OK"}));
    }
    EXPECT_EQ(view.beeps, 0);
    EXPECT_TRUE(mainView.messages.empty());
    // One wait of 500 ms between the command and the only look at the answer.
    EXPECT_EQ(clock.sleeps().back(), kBandAnswerMs);
}

TEST_F(BandCommandTest, NoBandSelectedNeverTouchesThePort) {
    // No band, and the values just outside 0 to kBandCount - 1, are all refused.
    for (std::optional<int> band : {std::optional<int>(), std::optional<int>(-1), std::optional<int>(6)}) {
        EXPECT_EQ(program(band), BandOutcome::NoBandSelected);
        EXPECT_EQ(view.status, "No RF Band Selected!");
    }
    // One beep for each of the three refusals.
    EXPECT_EQ(view.beeps, 3);
    // A refusal happens before the port is opened, written to or waited on.
    EXPECT_EQ(memoryPort.opens(), 0);
    EXPECT_TRUE(memoryPort.writes().empty());
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_FALSE(view.waiting);
}

struct AnswerCase {
    const char* name;
    std::optional<Fault> fault;
    // Applied by LateBandPort, so only the answer to the band command is late.
    double lateMs;  // from the band command on
    BandOutcome outcome;
    std::string status;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class BandAnswer : public BandCommandTest, public ::testing::WithParamInterface<AnswerCase> {};

// The single look comes after the 500 ms wait. A reply 400 ms late still counts; one 600 ms late
// does not. Two ACKs, a 0x15 refusal or silence also count as no response.
TEST_P(BandAnswer, OnlyOneTimelyAckCounts) {
    const AnswerCase& c = GetParam();
    if (c.fault) radio.addFault(*c.fault);
    port.lateMs = c.lateMs;

    EXPECT_EQ(program(5), c.outcome) << sim::transcript(radio.wire());
    EXPECT_EQ(view.status, c.status);
    // The factory view beeps on every failure and never on success.
    EXPECT_EQ(view.beeps, c.outcome == BandOutcome::Programmed ? 0 : 1);
    EXPECT_FALSE(view.waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BandAnswer,
    ::testing::Values(
        AnswerCase{"Ack", std::nullopt, 0, BandOutcome::Programmed, "Programming OK"},
        AnswerCase{"AckWithinTheWait", std::nullopt, 400, BandOutcome::Programmed, "Programming OK"},
        AnswerCase{"AckAfterTheWait", std::nullopt, 600, BandOutcome::NoResponse, "No Response from Scanner!"},
        AnswerCase{"TwoAcks", Fault::reply(Command::Band, {0x06, 0x06}), 0, BandOutcome::NoResponse,
                   "No Response from Scanner!"},
        AnswerCase{"Refused", Fault::reply(Command::Band, {0x15}), 0, BandOutcome::NoResponse,
                   "No Response from Scanner!"},
        AnswerCase{"Silent", Fault::silentAfter(Command::Band), 0, BandOutcome::NoResponse,
                   "No Response from Scanner!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The handshake failure reports itself once in a main-window box. The band command then adds no
// beep, sends no band bytes and leaves band 1 in place.
TEST_F(BandCommandTest, FailedHandshakeReturnsToStatusMessage) {
    radio.addFault(Fault::silentAfter(Command::Handshake));

    EXPECT_EQ(program(3), BandOutcome::NoHandshake);
    EXPECT_EQ(view.status, "Status Message");
    EXPECT_FALSE(view.waiting);
    EXPECT_EQ(view.beeps, 0) << "the handshake has shown its own message";
    ASSERT_EQ(mainView.messages.size(), 1u);
    EXPECT_EQ(mainView.messages[0].title, "Communication Error");
    EXPECT_EQ(sim::toolText(radio.wire()).find("3133"), std::string::npos) << "no band command";
    EXPECT_EQ(radio.band(), 1);
}

TEST_F(BandCommandTest, HandshakeAnsweredOnlyWithOtherBytesSendsNoBand) {
    // The greeting is answered with 0x15 and its fallback with two 0x06 bytes, and neither answer
    // counts as a handshake.
    radio.addFault(Fault::reply(Command::Handshake, {0x15}));
    radio.addFault(Fault::reply(Command::Fallback, {0x06, 0x06}));

    EXPECT_EQ(program(3), BandOutcome::NoHandshake);
    EXPECT_EQ(sim::toolText(radio.wire()), "5A30300D") << "the greeting and its fallback, no band command";
    EXPECT_EQ(view.status, "Status Message");
    ASSERT_EQ(mainView.messages.size(), 1u);
    EXPECT_EQ(mainView.messages[0].title, "Communication Error");
    EXPECT_EQ(radio.band(), 1);
}

// The port's open error is shown in the status line with one beep, and the band stays 1.
TEST_F(BandCommandTest, PortThatCannotBeOpenedIsNamedInTheStatusLine) {
    memoryPort.failOpen("Device or resource busy");

    EXPECT_EQ(program(2), BandOutcome::PortFailed);
    EXPECT_EQ(view.status, "Serial port COM1 (memory port) cannot be used: Device or resource busy");
    EXPECT_FALSE(view.waiting);
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(radio.band(), 1);
}

}  // namespace
}  // namespace qzt::test
