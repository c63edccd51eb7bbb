// Reading the radio's configuration memory, and unpacking the packet lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "link/extract_packets.h"
#include "link_session.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

// The hex text of packet p as the radio sends it.
std::string packetText(const sim::SimulatedRadio& radio, int p) {
    // The address of packet p lies 64 bytes per packet past the memory's start, so packet 3 is 192
    // bytes on. The line is the two address bytes, high byte first, then the 64 memory bytes, then
    // CC and 0D: 68 bytes, or 136 hex digits.
    const std::uint32_t address = sim::kConfigStart + 64u * static_cast<std::uint32_t>(p);
    Bytes packet{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    for (std::uint32_t i = 0; i < 64; ++i) packet.push_back(radio.byteAt(address + i));
    packet.push_back(0xCC);
    packet.push_back(0x0D);
    return hexText(packet);
}

// Every cell starts as "5A", and previous keeps that copy, so any cell a read leaves alone shows
// up when the two are compared.
class ReadScanner : public ::testing::Test {
protected:
    ReadScanner() {
        s.radio.setBytes(sim::kConfigStart, patternBytes(sim::kConfigEnd - sim::kConfigStart));
        for (int k = 0; k < kImageCells; ++k) previous[k] = "5A";
        image = previous;
    }

    LinkSession s;
    LineBuffer lines;
    ScannerImage previous;
    ScannerImage image;
};

// The tool sends only "Z" and "02" CR; the 3 packets give 3 × 64 = 192 cells, so cell 192 keeps
// its "5A".
TEST_F(ReadScanner, TakesNPacketsUntilFFAndLoadsOnlyTheirCells) {
    s.radio.setReadPackets(3);
    ASSERT_EQ(s.read(lines), ReadOutcome::Complete);

    EXPECT_EQ(s.toolText(), "5A" + hexOf("02\r")) << "the tool sends nothing while packets arrive";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].size(), 136u);
        EXPECT_EQ(lines[i], packetText(s.radio, i));
    }
    EXPECT_EQ(lines[0].substr(0, 6), "C200A5");
    EXPECT_EQ(lines[3], "");

    EXPECT_EQ(ExtractPackets64(lines, image), 192);
    for (int k = 0; k < 192; ++k) ASSERT_EQ(image[k], hexText({s.radio.byteAt(0xC200u + k)})) << "cell " << k;
    EXPECT_EQ(image[192], "5A");

    // Bar: one step per packet, then filled to 75.
    std::vector<int> expected{0, 0, 1, 2};
    // The fill starts from 2, the last packet's index, so the value 2 appears twice.
    for (int v = 2; v <= 75; ++v) expected.push_back(v);
    EXPECT_EQ(barValues(s.view), expected);
    EXPECT_TRUE(s.view.has("caption Reading Scanner..."));
    EXPECT_TRUE(s.view.has("caption Read Complete"));
    EXPECT_EQ(s.view.lines.back(), "window enabled");
    EXPECT_TRUE(s.view.has("window disabled"));
}

TEST_F(ReadScanner, ShowsTheCaptionItIsGiven) {
    s.radio.setReadPackets(2);
    ASSERT_EQ(s.read(lines, "Verifying Scanner..."), ReadOutcome::Complete);
    EXPECT_TRUE(s.view.has("caption Verifying Scanner..."));
    EXPECT_FALSE(s.view.has("caption Reading Scanner..."));
    EXPECT_TRUE(s.view.has("caption Read Complete"));
}

TEST_F(ReadScanner, WaitsTheWholePacketWaitBeforeTakingTheEndByte) {
    s.radio.setReadPackets(2);
    ASSERT_EQ(s.read(lines), ReadOutcome::Complete);

    const std::vector<int>& sleeps = s.clock.sleeps();
    // After the handshake (300, 100): 100 after "02" CR, then only 10 ms polls
    // until the bar is filled in 50 ms steps.
    ASSERT_GE(sleeps.size(), 4u);
    // The handshake's two sleeps come first, so index 2 is the wait after "02" CR and the polls
    // start at index 3.
    EXPECT_EQ(sleeps[2], 100);
    const auto firstFill = std::find(sleeps.begin() + 3, sleeps.end(), 50);
    ASSERT_NE(firstFill, sleeps.end());
    EXPECT_TRUE(std::all_of(sleeps.begin() + 3, firstFill, [](int ms) { return ms == 10; }));
    // Summing the sleeps before the first 50 ms step gives the virtual time at which the fill
    // starts; the ping test shows the clock counting from 0.
    double fillStart = 0;
    for (auto it = sleeps.begin(); it != firstFill; ++it) fillStart += *it;

    // Radio bytes: 06, 06, packet 0, packet 1, FF. Packet 1 is taken at the
    // first poll after its last byte; the wait for FF then runs out: 101 polls.
    std::vector<sim::WireByte> fromRadio;
    for (const sim::WireByte& b : s.radio.wire())
        if (!b.fromTool) fromRadio.push_back(b);
    // Two 06 answers, two 68-byte packets and the FF make 139 bytes; packet 1 occupies indexes
    // 70..137, so index 137 is its last byte.
    ASSERT_EQ(fromRadio.size(), 2u + 68u * 2u + 1u);
    const double packet1Arrived = fromRadio[137].atMs;
    // The gap is up to 10 ms until the poll that takes packet 1, then 101 polls of 10 ms waiting
    // for FF: above 1010 ms and at most 1020 ms.
    EXPECT_GT(fillStart - packet1Arrived, 1010.0);
    EXPECT_LE(fillStart - packet1Arrived, 1020.0);
    EXPECT_EQ(sleeps.back(), 1000);  // "Read Complete"
}

// With FF sent first, lines[0] stays empty, extraction counts 0 cells and every cell keeps its
// earlier value.
TEST_F(ReadScanner, ImmediateEndByteChangesNoCellAndStillCompletes) {
    s.radio.setReadPackets(0);
    ASSERT_EQ(s.read(lines), ReadOutcome::Complete);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(ExtractPackets64(lines, image), 0);
    EXPECT_EQ(image.cells, previous.cells);
    EXPECT_EQ(barValues(s.view).size(), 1u + 76u);  // reset to 0, then 0..75
    EXPECT_TRUE(s.view.has("caption Read Complete"));
}

struct BrokenRead {
    const char* name;
    Fault fault;
    // How many whole packet lines the read keeps; the line at that index must be empty.
    int linesBeforeError;
};

// Gives gtest the case's name to print instead of the struct's raw bytes.
void PrintTo(const BrokenRead& c, std::ostream* out) { *out << c.name; }

class ReadThatBreaks : public ReadScanner, public ::testing::WithParamInterface<BrokenRead> {};

// The bar is set to each packet's index, so after n lines it shows n − 1, or 0 when none came, and
// no fill follows. The last sleep is 2000 ms, against 1000 after a complete read.
TEST_P(ReadThatBreaks, ShowsReadErrorAndReportsNothingToLoad) {
    s.radio.addFault(GetParam().fault);
    EXPECT_EQ(s.read(lines), ReadOutcome::ReadError) << s.transcript();

    const int n = GetParam().linesBeforeError;
    for (int i = 0; i < n; ++i) EXPECT_EQ(lines[i], packetText(s.radio, i));
    EXPECT_EQ(lines[n], "");
    EXPECT_TRUE(s.view.has("caption Read Error!"));
    EXPECT_TRUE(s.view.has("beep"));
    EXPECT_FALSE(s.view.has("caption Read Complete"));
    // No fill of the bar after the error: it stays at the last packet.
    const std::vector<int> bars = barValues(s.view);
    EXPECT_EQ(bars.back(), std::max(0, n - 1));
    EXPECT_EQ(s.clock.sleeps().back(), 2000);
    EXPECT_EQ(s.view.lines.back(), "window enabled");
    EXPECT_TRUE(s.view.has("caption hidden"));
    EXPECT_TRUE(s.view.has("bar hidden"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadThatBreaks,
    ::testing::Values(BrokenRead{"SilentAtOnce", Fault::silentFrom(0), 0},
                      BrokenRead{"StopsMidRead", Fault::silentFrom(2), 2},
                      BrokenRead{"PartialPacket", Fault::partial(1, 20), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadScanner, RadioRefusingTheReadCommandShowsNothing) {
    // Each fault gets a fresh session so the two faults do not stack in one radio. A refused or
    // unanswered "02" CR leaves only the pointer lines, with no caption or bar.
    for (const Fault& fault : {Fault::reply(Command::Read, {0x15}), Fault::silentAfter(Command::Read)}) {
        LinkSession fresh;
        fresh.radio.addFault(fault);
        EXPECT_EQ(fresh.read(lines), ReadOutcome::Refused) << sim::describeFault(fault);
        EXPECT_EQ(fresh.toolText(), "5A" + hexOf("02\r"));
        EXPECT_EQ(fresh.view.lines, (std::vector<std::string>{"pointer wait", "pointer normal"}));
    }
}

// After "Z" and "00" CR both go unanswered, "02" CR never goes out.
TEST_F(ReadScanner, FailedHandshakeSendsNoReadCommand) {
    s.radio.addFault(Fault::silentAfter(Command::Handshake));
    EXPECT_EQ(s.read(lines), ReadOutcome::NoHandshake);
    EXPECT_EQ(s.toolText(), "5A" + hexOf("00\r"));
    EXPECT_EQ(s.view.messages.size(), 1u);
}

// A 15 to both handshake commands counts as no handshake: one Communication Error box, and no read
// command.
TEST_F(ReadScanner, HandshakeAnsweredOnlyWithOtherBytesSendsNoReadCommand) {
    s.radio.addFault(Fault::reply(Command::Handshake, {0x15}));
    s.radio.addFault(Fault::reply(Command::Fallback, {0x15}));
    EXPECT_EQ(s.read(lines), ReadOutcome::NoHandshake);
    EXPECT_EQ(s.toolText(), "5A" + hexOf("00\r"));
    ASSERT_EQ(s.view.messages.size(), 1u);
    EXPECT_EQ(s.view.messages[0].title, "Communication Error");
}

// The radio's default of 55 packets is 55 × 64 = 3520 cells, more than the image holds; extraction
// stops at kImageCells, and the last cell still matches memory.
TEST_F(ReadScanner, FullRadioFillsTheImageToItsLastCell) {
    ASSERT_EQ(s.radio.readPackets(), 55);
    ASSERT_EQ(s.read(lines), ReadOutcome::Complete);
    EXPECT_EQ(lines[54].size(), 136u);
    EXPECT_EQ(lines[55], "");
    EXPECT_EQ(ExtractPackets64(lines, image), kImageCells);
    EXPECT_EQ(image[kLastCell], hexText({s.radio.byteAt(0xC200u + kLastCell)}));
}

TEST_F(ReadScanner, RadioSendingTooMuchIsCutAtHundredAndOnePacketsAndTheBarAtItsMaximum) {
    s.radio.setReadPackets(110);
    ASSERT_EQ(s.read(lines), ReadOutcome::Complete);
    EXPECT_EQ(lines[100].size(), 136u);
    EXPECT_EQ(lines[101], "");
    const std::vector<int> bars = barValues(s.view);
    EXPECT_EQ(*std::max_element(bars.begin(), bars.end()), 75);
    EXPECT_EQ(ExtractPackets64(lines, image), kImageCells);
}

// The third write, the "2" of "02" CR, fails; the PortError still leaves the window enabled and
// the pointer normal.
TEST_F(ReadScanner, PortFailingMidReadLeavesTheWindowUsable) {
    s.port.failWritesAfter(2, "Input/output error");  // "Z", then "0" of "02" CR
    EXPECT_THROW(s.read(lines), PortError);
    EXPECT_TRUE(s.view.windowEnabled);
    EXPECT_EQ(s.view.linesStartingWith("pointer").back(), "pointer normal");
}

// Each line gives 64 cells after its four address digits, so two lines count 128 even though the
// second is short: A5, then the lone "B", then empty cells up to 127.
TEST(ExtractPackets64, ShortLineGivesEmptyCellsAndLaterCellsKeepTheirValues) {
    ScannerImage image;
    for (int k = 0; k < kImageCells; ++k) image[k] = "77";
    LineBuffer lines;
    lines[0] = "C200" + std::string(128, '1') + "CC0D";
    lines[1] = "C240A5B";  // one whole pair and half of the next
    lines[2] = "";
    lines[3] = "C280" + std::string(128, '9') + "CC0D";  // after the end: ignored

    EXPECT_EQ(ExtractPackets64(lines, image), 128);
    EXPECT_EQ(image[63], "11");
    EXPECT_EQ(image[64], "A5");
    EXPECT_EQ(image[65], "B");
    EXPECT_EQ(image[66], "");
    EXPECT_EQ(image[127], "");
    EXPECT_EQ(image[128], "77");
}

// 101 full lines would fill 6464 cells; extraction stops at kImageCells and returns that count.
TEST(ExtractPackets64, StopsAtTheLastCellOfTheImage) {
    ScannerImage image;
    LineBuffer lines;
    for (int i = 0; i < 101; ++i) lines[i] = "C200" + std::string(128, 'E') + "CC0D";
    lines[101] = "";
    EXPECT_EQ(ExtractPackets64(lines, image), kImageCells);
    EXPECT_EQ(image[kLastCell], "EE");
}

}  // namespace
}  // namespace qzt::test
