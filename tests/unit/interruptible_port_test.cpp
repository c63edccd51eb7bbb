// Stopping a radio command at a safe point, and a transfer that runs to its
// end whatever is asked: a write to the simulated radio with a request to
// stop coming while packet k goes out, as a signal would.
#include <gtest/gtest.h>

#include <atomic>

#include "link/interruptible_port.h"
#include "link/packet_table.h"
#include "link/scanner_link.h"
#include "link_session.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "support/recording_view.h"

namespace qzt {
namespace {

// Passes everything on; asks to stop right after packet k has gone out.
class StopAtPacket : public Port {
public:
    StopAtPacket(Port& inner, std::atomic<int>& requests, int k) : inner_(inner), requests_(requests), k_(k) {}
    void setPortNumber(int n) override { inner_.setPortNumber(n); }
    int portNumber() const override { return inner_.portNumber(); }
    void open() override { inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    std::size_t bytesWaiting() override { return inner_.bytesWaiting(); }
    Bytes takeAll() override { return inner_.takeAll(); }
    void write(const Bytes& bytes) override {
        inner_.write(bytes);
        if (bytes.size() == static_cast<std::size_t>(kPacketBytes) && packets_++ == k_) ++requests_;
    }

private:
    Port& inner_;
    std::atomic<int>& requests_;
    int k_;
    int packets_ = 0;
};

struct StoppableWrite {
    explicit StoppableWrite(int stopAt) : asking(memory, requests, stopAt) {}
    sim::SimulatedRadio radio;
    sim::VirtualClock clock;
    sim::MemoryPort memory{radio, clock};
    std::atomic<int> requests{0};
    StopAtPacket asking;
    InterruptiblePort port{asking, requests};
    test::RecordingView view;
    ScannerLink link{port, clock, view};
    ScannerImage image = test::imageOf(test::patternBytes(54 * 64));
};

TEST(InterruptiblePort, AStopMidWriteLetsThePacketInFlightBeAcknowledgedAndSendsNoMore) {
    StoppableWrite run(9);
    ASSERT_TRUE(handshakeSucceeded(run.link.PingRadio()));
    EXPECT_THROW(run.link.WriteUserFlash(run.image), Interrupted);
    EXPECT_EQ(run.port.packetsSent(), 10);
    EXPECT_EQ(run.link.packetsAccepted(), 10);
    EXPECT_EQ(run.radio.completedWrites(), 0);

    // What follows, a read-back, stops before its first byte.
    run.port.resetCount();
    const std::size_t written = run.memory.writes().size();
    LineBuffer lines;
    EXPECT_THROW(run.link.ReadScanner(lines), Interrupted);
    EXPECT_EQ(run.memory.writes().size(), written);
}

TEST(InterruptiblePort, ATransferThatRunsToItsEndOnlyNoticesEachRequest) {
    StoppableWrite run(9);
    int notices = 0;
    run.port.runToEnd([&] { ++notices; });
    ASSERT_TRUE(handshakeSucceeded(run.link.PingRadio()));
    EXPECT_EQ(run.link.WriteUserFlash(run.image), WriteOutcome::Completed);
    run.link.SettleAfterTransfer();
    EXPECT_EQ(run.radio.completedWrites(), 1);
    EXPECT_EQ(run.link.packetsAccepted(), 54);
    EXPECT_EQ(notices, 1);
    ++run.requests;
    EXPECT_EQ(run.link.ReadBytes(), "");
    EXPECT_EQ(notices, 2);
}

TEST(InterruptiblePort, ATransferThatRunsToItsEndStillStopsBeforeItsFirstByte) {
    StoppableWrite run(0);
    int notices = 0;
    run.port.runToEnd([&] { ++notices; });
    ++run.requests;
    EXPECT_THROW(run.link.PingRadio(), Interrupted);
    EXPECT_TRUE(run.memory.writes().empty());
    EXPECT_EQ(notices, 0);
}

}  // namespace
}  // namespace qzt
