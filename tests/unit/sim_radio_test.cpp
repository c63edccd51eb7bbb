// The simulated radio on its own: commands, transfers, timing, recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "link/hex_text.h"
#include "sim/simulated_radio.h"

namespace qzt::sim {
namespace {

// Drives the radio directly: the tool writes at a moment, then looks later.
struct Wire {
    SimulatedRadio radio;
    // The wire's clock in ms; send stamps bytes with it, and after moves it on before collecting
    // what the radio has made due.
    double now = 0;

    void send(const std::string& text) { radio.fromTool(Bytes(text.begin(), text.end()), now); }
    void send(const Bytes& bytes) { radio.fromTool(bytes, now); }
    std::string after(double ms) {
        now += ms;
        // The radio's due bytes as hex text, so an acknowledgement reads "06".
        return hexText(radio.takeDue(now));
    }
};

// A 68-byte frame: the address high byte first, 64 data bytes fill, fill + 1, ..., then CC and 0D;
// packet(0xC200, 0x10) carries 10 to 4F.
Bytes packet(std::uint32_t address, std::uint8_t fill) {
    Bytes p{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    for (int i = 0; i < 64; ++i) p.push_back(static_cast<std::uint8_t>(fill + i));
    p.push_back(0xCC);
    p.push_back(0x0D);
    return p;
}

struct BandCase {
    const char* name;
    const char* command;
    const char* reply;
    int band;
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class BandCommand : public ::testing::TestWithParam<BandCase> {};

// The radio starts on band 1, so only a different band fires onBandChanged.
TEST_P(BandCommand, AnswersAndStoresTheBand) {
    Wire w;
    w.radio.setBand(1);
    int changes = 0;
    w.radio.onBandChanged = [&](int) { ++changes; };
    w.send(GetParam().command);
    EXPECT_EQ(w.after(100), GetParam().reply);
    EXPECT_EQ(w.radio.band(), GetParam().band);
    EXPECT_EQ(changes, GetParam().band == 1 ? 0 : 1);
}

// Digit 9 is answered with 15 and leaves band 1; "1\r" gets no answer.
INSTANTIATE_TEST_SUITE_P(Digits, BandCommand,
                         ::testing::Values(BandCase{"Band0", "10\r", "06", 0}, BandCase{"Band5", "15\r", "06", 5},
                                           BandCase{"TheSameBandAgain", "11\r", "06", 1},
                                           BandCase{"Digit9IsRefused", "19\r", "15", 1},
                                           BandCase{"NoDigitIsIgnored", "1\r", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedRadio, LateAnswerArrivesAfterItsDelay) {
    Wire w;
    // The answer is held 600 ms: nothing at 500 ms, present at 700 ms.
    w.radio.addFault(Fault::late(600));
    w.send("13\r");
    EXPECT_EQ(w.after(500), "");
    EXPECT_EQ(w.after(200), "06");
    EXPECT_EQ(w.radio.band(), 3);
}

TEST(SimulatedRadio, FlashStoresFirmwarePacketsAndEndsOnEE) {
    Wire w;
    w.radio.setBytes(0xF000, Bytes(16, 0x42));  // old firmware: erased when the flash starts
    w.send("04\r");
    EXPECT_EQ(w.after(50), "06");
    w.send(packet(0xD000, 0x10));
    EXPECT_EQ(w.after(300), "06");
    // Inside a flash, a leading EE is the address of a frame in progress, not the end byte.
    w.send(packet(0xEE00, 0x20));  // starts with EE, like the end byte
    EXPECT_EQ(w.after(300), "06");
    w.send(Bytes{0xEE});
    w.after(100);

    EXPECT_EQ(w.radio.completedFlashes(), 1);
    EXPECT_EQ(w.radio.byteAt(0xD000), 0x10);
    // The last of 64 bytes from fill 0x10 is 0x10 + 63 = 0x4F.
    EXPECT_EQ(w.radio.byteAt(0xD03F), 0x4F);
    EXPECT_EQ(w.radio.byteAt(0xEE00), 0x20);
    // D040 lies past the one packet sent there, so it stays erased.
    EXPECT_EQ(w.radio.byteAt(0xD040), 0xFF);
    EXPECT_EQ(w.radio.byteAt(0xF000), 0xFF);
    // A flash is counted apart from configuration writes.
    EXPECT_EQ(w.radio.completedWrites(), 0);
    EXPECT_TRUE(w.radio.idle());
}

TEST(SimulatedRadio, PacketsOutsideTheAreaAreRejectedAndBrokenFramesLoseSync) {
    Wire w;
    w.send("03\r");
    EXPECT_EQ(w.after(50), "06");
    w.send(packet(0xD000, 0));  // firmware address during a configuration write
    // A firmware address inside a configuration write is answered 15 and nothing is stored.
    EXPECT_EQ(w.after(300), "15");
    EXPECT_EQ(w.radio.byteAt(0xD000), 0xFF);
    Bytes broken = packet(0xC200, 0);
    // Index 67 is the frame's final 0D; replacing it breaks the frame, which is answered 17 and
    // leaves the radio idle.
    broken[67] = 0x0A;
    w.send(broken);
    EXPECT_EQ(w.after(300), "17");
    EXPECT_TRUE(w.radio.idle());
}

TEST(SimulatedRadio, TransferLeftHalfWayEndsAfterFiveQuietSecondsAndTheRadioServesAgain) {
    Wire w;
    w.send("03\r");
    EXPECT_EQ(w.after(50), "06");
    w.send(Bytes(10, 0xC2));  // a tool that stopped mid-packet
    // This "Z" arrives as the eleventh byte of the unfinished packet.
    w.send("Z");
    EXPECT_EQ(w.after(1000), "") << "still inside the packet";
    // The clock reaches 6050 ms, over five quiet seconds since the last byte at 50 ms, so the
    // transfer is dropped.
    w.after(5000);
    w.send("Z");
    EXPECT_EQ(w.after(50), "06");
    EXPECT_EQ(w.radio.completedWrites(), 0);
}

TEST(SimulatedRadio, SilentRadioWakesAfterFiveQuietSeconds) {
    Wire w;
    w.radio.addFault(Fault::silentAfter(Command::Write));
    w.send("Z");
    EXPECT_EQ(w.after(50), "06");
    w.send("03\r");
    EXPECT_EQ(w.after(100), "");
    w.send("Z");
    // Each "Z" restarts the quiet time, so the one sent at 4150 ms is not answered even after 6000
    // more ms.
    EXPECT_EQ(w.after(4000), "") << "deaf while the tool keeps trying";
    w.send("Z");
    EXPECT_EQ(w.after(6000), "");
    w.send("Z");
    EXPECT_EQ(w.after(50), "06");
}

TEST(SimulatedRadio, ReadStreamLeavesTheAcknowledgementAloneAndPausesBetweenPackets) {
    Wire w;
    // Three packets follow the acknowledgement, then a single FF.
    w.radio.setReadPackets(3);
    w.send("02\r");
    EXPECT_EQ(w.after(100), "06") << "nothing of packet 0 yet when the tool looks after 100 ms";
    w.after(5000);

    std::vector<WireByte> fromRadio;
    for (const WireByte& b : w.radio.wire())
        if (!b.fromTool) fromRadio.push_back(b);
    // One 06, three 68-byte packets and the FF: 206 bytes from the radio.
    ASSERT_EQ(fromRadio.size(), 1u + 3u * 68u + 1u);
    EXPECT_EQ(fromRadio.back().value, 0xFF);
    for (int p = 0; p < 3; ++p) {
        const WireByte& first = fromRadio[1 + 68 * p];
        const WireByte& last = fromRadio[68 * (p + 1)];
        EXPECT_EQ(first.value, 0xC2);
        EXPECT_EQ(last.value, 0x0D);
        // First to last byte of a packet spans 67 byte times at 2400 baud.
        EXPECT_NEAR(last.atMs - first.atMs, 67 * kByteMs2400, 1e-6);
        const WireByte& next = fromRadio[68 * (p + 1) + 1];
        EXPECT_GE(next.atMs - last.atMs, 150.0) << "a pause after packet " << p;
    }
}

TEST(SimulatedRadio, CommandsDuringARunningReadAreIgnored) {
    Wire w;
    w.radio.setReadPackets(2);
    w.send("02\r");
    w.after(400);
    w.send("Z");
    const std::string during = w.after(2000);
    // The "Z" sent mid-stream adds no byte: the count stays 1 + 2 × 68 + 1, ending in FF.
    EXPECT_EQ(radioBytes(w.radio.wire()).size(), 1u + 2u * 68u + 1u) << "no answer inside the stream";
    EXPECT_EQ(during.substr(during.size() - 2), "FF");
    w.send("Z");
    EXPECT_EQ(w.after(50), "06");
}

TEST(SimulatedRadio, FaultsCountPacketsAfreshInEveryTransfer) {
    Wire w;
    // Packet 0 is refused once; the resend is taken, and the same happens in the second transfer,
    // so the count restarts with each one.
    w.radio.addFault(Fault::reject(0, 1));
    for (int transfer = 0; transfer < 2; ++transfer) {
        w.send("03\r");
        EXPECT_EQ(w.after(50), "06");
        w.send(packet(0xC200, 0));
        EXPECT_EQ(w.after(300), "15");
        w.send(packet(0xC200, 0));
        EXPECT_EQ(w.after(300), "06");
        w.send(Bytes{0xEE});
        w.after(100);
    }
    EXPECT_EQ(w.radio.completedWrites(), 2);
}

TEST(SimulatedRadio, CorruptFaultStoresOneWrongByteOfAWriteAndAcknowledgesIt) {
    Wire w;
    // Packet 1 of a write gets data byte 5 XORed with 1: 0x25 is stored as 0x24.
    w.radio.addFault(Fault::corrupt(1, 5));
    w.send("03\r");
    EXPECT_EQ(w.after(50), "06");
    w.send(packet(0xC200, 0x10));
    EXPECT_EQ(w.after(300), "06");
    w.send(packet(0xC240, 0x20));
    EXPECT_EQ(w.after(300), "06");
    w.send(Bytes{0xEE});
    w.after(100);
    EXPECT_EQ(w.radio.completedWrites(), 1);
    EXPECT_EQ(w.radio.byteAt(0xC200 + 5), 0x15) << "packet 0 is stored as sent";
    EXPECT_EQ(w.radio.byteAt(0xC240 + 4), 0x24);
    EXPECT_EQ(w.radio.byteAt(0xC240 + 5), 0x25 ^ 0x01);
    EXPECT_EQ(w.radio.byteAt(0xC240 + 6), 0x26);

    // A flash is not a write: its packets are stored as sent.
    w.send("04\r");
    EXPECT_EQ(w.after(50), "06");
    w.send(packet(0xD000, 0x30));
    EXPECT_EQ(w.after(300), "06");
    w.send(packet(0xD040, 0x40));
    EXPECT_EQ(w.after(300), "06");
    // The same fault leaves flash packets as sent.
    EXPECT_EQ(w.radio.byteAt(0xD040 + 0), 0x40);
}

TEST(SimulatedRadio, PacedInputHoldsTheAcknowledgementUntilThePacketHasCrossedTheWire) {
    for (const bool paced : {false, true}) {
        RadioTiming timing;
        timing.byteMs = paced ? kByteMs2400 : 0;
        timing.paceInput = paced;
        Wire w{SimulatedRadio(timing)};
        w.send("03\r");
        EXPECT_EQ(w.after(50), "06");
        w.send(packet(0xC200, 0));  // all 68 bytes written at once
        // 68 bytes take 283.3 ms at 2400 baud; the 06 then takes 4.2 ms more.
        EXPECT_EQ(w.after(280), paced ? "" : "06") << (paced ? "paced" : "unpaced");
        if (paced) {
            EXPECT_EQ(w.after(10), "06");
        }
    }
}

TEST(WireLog, TranscriptGroupsRunsOfBytes) {
    // Entries are time in ms, whether from the tool, and the byte; the tool bytes at 400 and 404
    // ms share one transcript line.
    WireLog log{{0, true, 0x5A}, {9.3, false, 0x06}, {400, true, 0x30}, {404, true, 0x33}};
    EXPECT_EQ(transcript(log), "       0.0 tool  5A\n       9.3 radio 06\n     400.0 tool  30 33\n");
    EXPECT_EQ(hexText(toolBytes(log)), "5A3033");
    EXPECT_EQ(hexText(radioBytes(log)), "06");
}

}  // namespace
}  // namespace qzt::sim
