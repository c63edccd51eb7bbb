// A read stopped half way: how long the simulated radio goes on sending (at
// the pace its packets came), the note that tells a later command so, and
// the flash's time left from the blocks sent.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <optional>

#include "link/interruptible_port.h"
#include "link/packet_table.h"
#include "link/scanner_link.h"
#include "link/stopped_read.h"
#include "link/transfer_pace.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "support/recording_view.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;

// Passes everything on; once packet k of a read has come, runs what the
// test gives: a stop asked for, or a port that fails.
class AtPacket : public Port {
public:
    AtPacket(Port& inner, int k, std::function<void()> then) : inner_(inner), k_(k), then_(std::move(then)) {}
    void setPortNumber(int n) override { inner_.setPortNumber(n); }
    int portNumber() const override { return inner_.portNumber(); }
    void open() override { inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    std::size_t bytesWaiting() override { return inner_.bytesWaiting(); }
    Bytes takeAll() override {
        Bytes bytes = inner_.takeAll();
        if (bytes.size() == static_cast<std::size_t>(kPacketBytes) && ++packets_ == k_) then_();
        return bytes;
    }
    void write(const Bytes& bytes) override { inner_.write(bytes); }

private:
    Port& inner_;
    int k_;
    std::function<void()> then_;
    int packets_ = 0;
};

struct StoppableRead {
    StoppableRead(int stopAfter, sim::RadioTiming timing)
        : radio(timing), asking(memory, stopAfter, [this] { ++requests; }) {}
    sim::SimulatedRadio radio;
    sim::VirtualClock clock;
    sim::MemoryPort memory{radio, clock};
    std::atomic<int> requests{0};
    AtPacket asking;
    InterruptiblePort port{asking, requests};
    test::RecordingView view;
    ScannerLink link{port, clock, view};
};

TEST(StoppedRead, TheRadioSendsForAboutAsLongAsTheStopSaysAtThePaceItsPacketsCame) {
    sim::RadioTiming slow;
    slow.packetPauseMs = 400;
    struct Case {
        const char* name;
        sim::RadioTiming timing;
        int stopAfter;
    };
    for (const Case& c : {Case{"usual pace, early", {}, 3}, Case{"usual pace, late", {}, 40},
                          Case{"slow radio", slow, 10}}) {
        SCOPED_TRACE(c.name);
        StoppableRead run(c.stopAfter, c.timing);
        LineBuffer lines;
        EXPECT_THROW(run.link.ReadScanner(lines), Interrupted);
        const ReadProgress progress = run.link.readProgress();
        EXPECT_TRUE(progress.commandSent);
        EXPECT_EQ(progress.packetsReceived, c.stopAfter);
        EXPECT_EQ(radioPacketsLeft(progress), kRadioReadPackets - c.stopAfter);
        const int left = radioSendingMsLeft(progress);
        // Still sending shortly before the time told, done shortly after it.
        run.clock.advance(left - 1000);
        EXPECT_FALSE(run.radio.idle()) << left;
        run.clock.advance(2000);
        EXPECT_TRUE(run.radio.idle()) << left;
    }

    // A read stopped in its handshake leaves the radio sending nothing.
    StoppableRead before(0, {});
    ++before.requests;
    LineBuffer lines;
    EXPECT_THROW(before.link.ReadScanner(lines), Interrupted);
    EXPECT_FALSE(before.link.readProgress().commandSent);
    EXPECT_EQ(radioSendingMsLeft(before.link.readProgress()), 0);
}

struct FailingRead {
    explicit FailingRead(int portFailsAfter)
        : failing(memory, portFailsAfter, [] { throw PortError(1, "/dev/ttyUSB0", "Input/output error"); }) {}
    sim::SimulatedRadio radio;
    sim::VirtualClock clock;
    sim::MemoryPort memory{radio, clock};
    AtPacket failing;
    test::RecordingView view;
    ScannerLink link{failing, clock, view};
};

TEST(StoppedRead, AReadThatFailedHalfWayLeavesANoteForAsLongAsTheRadioGoesOnSending) {
    struct Case {
        const char* name;
        std::optional<sim::Fault> fault;
        int portFailsAfter;  // packets; 0: the port keeps working
        int packetsReceived;
    };
    const Case cases[] = {
        {"a partial packet", sim::Fault::partial(10, 20), 0, 10},
        {"no packet in time", sim::Fault::partial(30, 0), 0, 30},
        {"the port failing mid-transfer", std::nullopt, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingRead run(c.portFailsAfter);
        if (c.fault) run.radio.addFault(*c.fault);
        LineBuffer lines;
        if (c.portFailsAfter > 0) {
            EXPECT_THROW(run.link.ReadScanner(lines), PortError);
        } else {
            EXPECT_EQ(run.link.ReadScanner(lines).outcome, ReadOutcome::ReadError);
        }
        EXPECT_EQ(run.link.readProgress().packetsReceived, c.packetsReceived);
        const std::optional<StoppedRead> note = unfinishedRead(run.link.readProgress(), ReadEnd::Failed, 1'000);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->end, ReadEnd::Failed);
        EXPECT_EQ(note->packetsLeft, kRadioReadPackets - c.packetsReceived);
        const std::int64_t left = note->untilMs - 1'000;
        run.clock.advance(static_cast<double>(left) - 1000);
        EXPECT_FALSE(run.radio.idle()) << left;
        run.clock.advance(2000);
        EXPECT_TRUE(run.radio.idle()) << left;
    }

    // A radio that never answered, or refused the read, sends nothing after it.
    for (const sim::Fault& fault : {sim::Fault::silentAfter(sim::Command::Handshake),
                                    sim::Fault::reply(sim::Command::Read, {0x15})}) {
        FailingRead run(0);
        run.radio.addFault(fault);
        LineBuffer lines;
        EXPECT_NE(run.link.ReadScanner(lines).outcome, ReadOutcome::Complete);
        EXPECT_FALSE(unfinishedRead(run.link.readProgress(), ReadEnd::Failed, 1'000));
    }
}

TEST(StoppedRead, TheNoteReachesALaterCommandOnAnyNameOfTheDeviceUntilTheRadioIsDone) {
    fixtures::ScratchFolder folder;
    const fs::path device = folder.file("device");
    fixtures::writeBytes(device, "");
    fs::create_symlink(device, folder.file("COM3"));
    fs::create_directories(folder.file("locks"));
    noteStoppedRead(device.string(), folder.file("locks"), {100'000, 40});
    const std::optional<StoppedRead> found = stoppedReadOf(folder.file("COM3").string(), folder.file("locks"), 90'000);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->untilMs, 100'000);
    EXPECT_EQ(found->packetsLeft, 40);
    EXPECT_EQ(found->end, ReadEnd::Stopped);
    noteStoppedRead(device.string(), folder.file("locks"), {100'000, 40, ReadEnd::Failed});
    EXPECT_EQ(stoppedReadOf(device.string(), folder.file("locks"), 90'000)->end, ReadEnd::Failed);
    EXPECT_FALSE(stoppedReadOf(device.string(), folder.file("locks"), 100'000));
    // A note from far ahead (a clock set back since) says nothing.
    EXPECT_FALSE(stoppedReadOf(device.string(), folder.file("locks"), 100'000 - 10 * 60 * 1000));

    // The folder is shared: a link in the note's place is never written through.
    const fs::path note = *stoppedReadFile(device.string(), folder.file("locks"));
    fs::remove(note);
    fixtures::writeBytes(folder.file("precious"), "keep");
    fs::create_symlink(folder.file("precious"), note);
    noteStoppedRead(device.string(), folder.file("locks"), {100'000, 40});
    EXPECT_EQ(fixtures::readBytes(folder.file("precious")), "keep");
    EXPECT_FALSE(stoppedReadOf(device.string(), folder.file("locks"), 90'000));
}

TEST(TransferPace, TimeLeftFollowsTheBlocksTheRadioAcknowledged) {
    struct Case {
        double msToLastBlock;
        int done;
        int total;
        double msSinceLast;
        std::optional<int> seconds;
    };
    // Blocks of 320 ms: 7 done of 192 leave 185 (59.2 s), less the 100 ms of
    // the block in flight; counting one block fewer than were sent would say 73 s.
    const Case cases[] = {
        {2240, 7, 192, 100, 60}, {320, 1, 192, 0, 62}, {61'440, 192, 192, 0, 0},
        {3200, 10, 12, 900, 0},  {0, 0, 192, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
        EXPECT_EQ(transferSecondsLeft(c.msToLastBlock, c.done, c.total, c.msSinceLast), c.seconds);
    }
}

}  // namespace
}  // namespace qzt
