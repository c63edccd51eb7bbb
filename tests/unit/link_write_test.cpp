// Packets, the block transfer and the write of the configuration memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "files/config_file.h"
#include "link_session.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

// 54 whole blocks of 64 cells make 3456 cells; the image's cells past them are never sent.
constexpr int kFullImagePackets = 54;

// Seed 11 makes the image differ from the radio's seed-5 memory, so a cell that did not arrive
// shows up.
Bytes fullImageBytes() { return patternBytes(kImageCells, 11); }

// The writes the tool made after the handshake and "03" CR: the packets
// (68 bytes each), filler bytes and the end byte, in order.
std::vector<Bytes> transferWrites(const sim::MemoryPort& port) {
    const auto& writes = port.writes();
    // Send writes text one character a write, so "03" CR ends in a lone CR write. With the
    // handshake answered to "Z" alone, no earlier CR exists. When there is no CR, the result is
    // empty.
    auto start = std::find(writes.begin(), writes.end(), Bytes{'\r'});  // end of "03" CR
    if (start == writes.end()) return {};
    return std::vector<Bytes>(start + 1, writes.end());
}

int packetWrites(const std::vector<Bytes>& writes) {
    // Packets are the only 68-byte writes; filler and the end byte go out one byte a write.
    return static_cast<int>(std::count_if(writes.begin(), writes.end(), [](const Bytes& w) { return w.size() == 68; }));
}

class WriteUserFlash : public ::testing::Test {
protected:
    // The image fills every cell with the seed-11 pattern, and the radio's memory gets seed 5, so
    // old and new bytes differ.
    WriteUserFlash() : image(imageOf(fullImageBytes())) {
        // What the radio held before: cells 3456..3500 must survive the write.
        s.radio.setBytes(sim::kConfigStart, patternBytes(sim::kConfigEnd - sim::kConfigStart, 5));
    }

    // Pings first, expecting 06, then runs the window's write and keeps only its outcome.
    WriteOutcome write() {
        EXPECT_EQ(s.ping(), "06");
        return s.write(image).outcome;
    }

    LinkSession s;
    ScannerImage image;
};

TEST_F(WriteUserFlash, FullImageGoesOutAsFiftyFourPacketsThenEE) {
    ASSERT_EQ(write(), WriteOutcome::Completed) << s.transcript();

    const Bytes tool = s.toolBytes();
    // Tool bytes are "Z", "03" CR, 54 packets of 68 bytes and the end byte: 1 + 3 + 3672 + 1 =
    // 3677.
    ASSERT_EQ(tool.size(), 1u + 3u + 68u * kFullImagePackets + 1u);
    EXPECT_EQ(hexText(Bytes(tool.begin(), tool.begin() + 4)), "5A" + hexOf("03\r"));
    const std::vector<Bytes> writes = transferWrites(s.port);
    ASSERT_EQ(writes.size(), kFullImagePackets + 1u);
    for (int p = 0; p < kFullImagePackets; ++p) {
        const Bytes& packet = writes[static_cast<size_t>(p)];
        ASSERT_EQ(packet.size(), 68u) << "one write call per packet";
        // Packet p's address lies 64 bytes per block past C200, so packet 3 is at C2C0 and packet
        // 53 at CF40.
        const unsigned address = 0xC200u + 64u * static_cast<unsigned>(p);
        EXPECT_EQ(packet[0], address >> 8);
        EXPECT_EQ(packet[1], address & 0xFF);
        EXPECT_EQ(packet[66], 0xCC);
        EXPECT_EQ(packet[67], 0x0D);
    }
    EXPECT_EQ(hexText(Bytes(writes[0].begin(), writes[0].begin() + 3)), "C200A5");
    EXPECT_EQ(writes.back(), (Bytes{0xEE}));

    // The radio holds cells 0..3455; the 45 cells after them are never sent.
    const Bytes sent = fullImageBytes();
    const Bytes& memory = s.radio.configMemory();
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 3456, memory.begin()));
    const Bytes before = patternBytes(sim::kConfigEnd - sim::kConfigStart, 5);
    EXPECT_TRUE(std::equal(before.begin() + 3456, before.end(), memory.begin() + 3456));
    EXPECT_EQ(s.radio.completedWrites(), 1);

    // The bar is reset to 0, takes one value per packet from 0 to 53, then fills from 53 to 75.
    std::vector<int> bars{0};
    for (int p = 0; p < kFullImagePackets; ++p) bars.push_back(p);
    for (int v = kFullImagePackets - 1; v <= 75; ++v) bars.push_back(v);
    EXPECT_EQ(barValues(s.view), bars);
    EXPECT_TRUE(s.view.has("caption Writing to Scanner..."));
    EXPECT_TRUE(s.view.has("bar range 0..75"));
    EXPECT_EQ(s.view.caption, "Write Complete");
    // The last sleep holds the Write Complete caption for one second.
    EXPECT_EQ(s.clock.sleeps().back(), 1000);
    EXPECT_EQ(s.view.lines.back(), "window enabled");
    EXPECT_TRUE(s.view.messages.empty());
}

// The shipped default file is read with ExtractPackets16, 16 cells per line, and must start with
// A5, as a valid image does.
TEST_F(WriteUserFlash, NewImageGoesOutFromC200InItsOwnTimeAndEndsWithWriteComplete) {
    LineBuffer lines;
    ASSERT_TRUE(readLines(std::string(QZT_SOURCE_DIR) + "/data/default_9160UHF.qzt", lines).ok);
    ScannerImage fresh;
    ASSERT_TRUE(ExtractPackets16(lines, fresh).ok);
    ASSERT_EQ(fresh[0], "A5");
    ASSERT_EQ(s.ping(), "06");
    ASSERT_EQ(s.write(fresh), WriteOutcome::Completed) << s.transcript();

    // 201 lines fill cells 0..3215: blocks 0..50, the last one ending in 00 bytes.
    const std::vector<Bytes> writes = transferWrites(s.port);
    // 3216 cells are 50 whole blocks plus 16 cells of the block at index 50, so 51 packets go out,
    // then the end byte.
    ASSERT_EQ(writes.size(), 51u + 1u);
    EXPECT_EQ(hexText(Bytes(writes[0].begin(), writes[0].begin() + 3)), "C200A5");
    // Packet 50 is at C200 + 50 × 64 = CE80. Its cell 16 is image cell 3216, the first one the
    // file left empty, and it goes out as 00.
    EXPECT_EQ(hexText(Bytes(writes[50].begin(), writes[50].begin() + 2)), "CE80");
    EXPECT_EQ(writes[50][2 + 16], 0x00);
    for (int p = 0; p < 51; ++p) EXPECT_EQ(hexText(Bytes(writes[p].end() - 2, writes[p].end())), "CC0D");
    EXPECT_EQ(writes.back(), (Bytes{0xEE}));
    for (int k = 0; k < 3216; ++k) ASSERT_EQ(hexText({s.radio.byteAt(0xC200u + k)}), fresh[k]) << "cell " << k;

    // Virtual timing: 100 ms after "03" CR, 25 ms polls for the answers, the
    // bar filled from 50 to 75 in 50 ms steps, one second of "Write Complete".
    const std::vector<int>& sleeps = s.clock.sleeps();
    // The first three sleeps are 300 after "Z", 100 of settling and 100 after "03" CR.
    EXPECT_EQ(std::vector<int>(sleeps.begin(), sleeps.begin() + 3), (std::vector<int>{300, 100, 100}));
    const auto firstFill = std::find(sleeps.begin() + 3, sleeps.end(), 50);
    EXPECT_TRUE(std::all_of(sleeps.begin() + 3, firstFill, [](int ms) { return ms == 25; }));
    // After the last packet the bar stands at 50, packet 50's index, and fills through 50..75: 26
    // steps.
    EXPECT_EQ(std::count(firstFill, sleeps.end(), 50), 26);
    EXPECT_EQ(sleeps.back(), 1000);
    EXPECT_EQ(s.view.caption, "Write Complete");
}

TEST_F(WriteUserFlash, RadioRefusingTheWriteCommandGetsNothingMoreAndNothingShows) {
    s.radio.addFault(Fault::reply(Command::Write, {0x15}));
    s.ping();
    // Clearing the view's lines after ping leaves only what the write adds, which must be nothing.
    s.view.lines.clear();
    EXPECT_EQ(s.write(image), WriteOutcome::Refused);
    EXPECT_EQ(s.toolText(), "5A" + hexOf("03\r"));
    EXPECT_TRUE(s.view.lines.empty());
    EXPECT_TRUE(s.view.messages.empty());
}

// The window keeps its backup of what a write sends at this moment: the
// radio has taken "03" CR and no packet has gone out yet.
TEST_F(WriteUserFlash, RunsTheStepBeforeTheTransferOnceTheRadioTookTheCommand) {
    std::vector<std::string> seen;
    // The step records the tool text at the moment of its call and the first two cells it is
    // given. The caption is still empty then, so the step runs before the transfer display.
    const auto step = [&](const ScannerImage& sent) {
        seen.push_back(s.toolText() + " " + sent[0] + sent[1]);
        EXPECT_EQ(s.view.caption, "") << "before the transfer display";
    };
    EXPECT_EQ(s.ping(), "06");
    ASSERT_EQ(s.write(image, step), WriteOutcome::Completed);
    // The step runs once, with exactly "Z" and "03" CR sent: nothing of packet 0 has gone out.
    EXPECT_EQ(seen, std::vector<std::string>{"5A" + hexOf("03\r") + " " + image[0] + image[1]});

    // A second session, whose radio refuses "03" CR, checks that the step is skipped.
    LinkSession refusing;
    refusing.radio.addFault(Fault::reply(Command::Write, {0x15}));
    refusing.ping();
    seen.clear();
    EXPECT_EQ(refusing.write(image, step), WriteOutcome::Refused);
    EXPECT_TRUE(seen.empty()) << "no transfer, no step";
}

TEST_F(WriteUserFlash, RejectedPacketIsSentAgainUnchangedAndTheBarWaits) {
    // Packet 2 is refused three times, so it goes out four times in all.
    s.radio.addFault(Fault::reject(2, 3));
    ASSERT_EQ(write(), WriteOutcome::Completed);

    const std::vector<Bytes> writes = transferWrites(s.port);
    ASSERT_EQ(packetWrites(writes), kFullImagePackets + 3);
    // Writes 2 to 5 are packet 2 and its three resends, byte for byte; write 6 is packet 3.
    for (int again = 3; again <= 5; ++again) EXPECT_EQ(writes[static_cast<size_t>(again)], writes[2]);
    EXPECT_EQ(writes[6][1], 0xC0);  // packet 3: C2C0
    const std::vector<int> bars = barValues(s.view);
    // The bar shows 2 once, after packet 2 is accepted, not once for each send.
    EXPECT_EQ(std::vector<int>(bars.begin(), bars.begin() + 5), (std::vector<int>{0, 0, 1, 2, 3}));
    EXPECT_TRUE(s.view.messages.empty());
}

TEST_F(WriteUserFlash, DoubleAcknowledgementCountsAsAccepted) {
    // With a doubled 06 for each packet, no packet is resent: 54 packet writes, then the end byte.
    s.radio.addFault(Fault::doubleAck());
    ASSERT_EQ(write(), WriteOutcome::Completed);
    EXPECT_EQ(packetWrites(transferWrites(s.port)), kFullImagePackets);
    EXPECT_EQ(transferWrites(s.port).back(), (Bytes{0xEE}));
}

// The second write rebuilds the packets from the same image, and from the write after its own "03"
// CR onwards they match the first write's.
TEST_F(WriteUserFlash, WritingTwiceSendsIdenticalPackets) {
    ASSERT_EQ(write(), WriteOutcome::Completed);
    const std::vector<Bytes> first = transferWrites(s.port);
    const std::size_t before = s.port.writes().size();
    ASSERT_EQ(write(), WriteOutcome::Completed);
    const std::vector<Bytes> all = s.port.writes();
    std::vector<Bytes> second(all.begin() + static_cast<long>(before), all.end());
    // Drops the second run's "Z" and "03" CR, up to and including the first lone CR.
    second.erase(second.begin(), std::find(second.begin(), second.end(), Bytes{'\r'}) + 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(s.radio.completedWrites(), 2);
}

// An empty cell 0 leaves no block to send, so only the end byte EE follows "03" CR, and the
// outcome is still Completed.
TEST_F(WriteUserFlash, ImageWithEmptyFirstCellSendsOnlyTheEndByte) {
    image[0] = "";
    ASSERT_EQ(write(), WriteOutcome::Completed);
    EXPECT_EQ(transferWrites(s.port), (std::vector<Bytes>{{0xEE}}));
}

// Each failure case's fault, expected outcome, box lines and counts of packet and FE writes.
struct FailedTransfer {
    const char* name;
    Fault fault;
    WriteOutcome outcome;
    std::vector<std::string> message;
    int packetWrites;  // packet writes the tool makes
    int fillerBytes;   // FE bytes after them: only for a radio that stopped answering
};

void PrintTo(const FailedTransfer& c, std::ostream* out) { *out << c.name; }

class TransferThatFails : public WriteUserFlash, public ::testing::WithParamInterface<FailedTransfer> {};

// Every failure stops at packet 3 after packets 0 to 2 were accepted, so the bar peaks at 2; no EE
// goes out and the radio records no completed write.
TEST_P(TransferThatFails, StopsWithItsMessageAndNeverClaimsCompletion) {
    const FailedTransfer& c = GetParam();
    s.radio.addFault(c.fault);
    EXPECT_EQ(write(), c.outcome) << s.transcript();

    const std::vector<Bytes> writes = transferWrites(s.port);
    EXPECT_EQ(packetWrites(writes), c.packetWrites);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), Bytes{0xEE}), 0) << "no end byte after a failure";
    EXPECT_EQ(std::count(writes.begin(), writes.end(), Bytes{0xFE}), c.fillerBytes);

    ASSERT_EQ(s.view.messages.size(), 1u);
    EXPECT_EQ(s.view.messages[0].title, "Flash Error");
    EXPECT_EQ(s.view.messages[0].lines, c.message);
    EXPECT_EQ(s.view.messages[0].icon, MessageIcon::Warning);

    EXPECT_FALSE(s.view.has("caption Write Complete"));
    EXPECT_EQ(s.view.caption, "Write Aborted");
    const std::vector<int> bars = barValues(s.view);
    EXPECT_EQ(*std::max_element(bars.begin(), bars.end()), 2) << "the bar stays at the last accepted packet";
    EXPECT_EQ(s.view.lines.back(), "window enabled");
    EXPECT_TRUE(s.view.has("caption hidden"));
    EXPECT_TRUE(s.view.has("bar hidden"));
    EXPECT_EQ(s.radio.completedWrites(), 0);
}

// A fault at packet 3 leaves 4 packet writes, packets 0 to 3; refusing it 11 times adds 10
// resends, 14 in all. Only the silent radio gets 71 FE bytes. The last case's box has three lines
// and names packet 3 and its address C2C0.
INSTANTIATE_TEST_SUITE_P(
    Faults, TransferThatFails,
    ::testing::Values(
        FailedTransfer{"RadioAborts", Fault::abortAt(3), WriteOutcome::Aborted,
                       {"Scanner Aborted the Flashing Process!"}, 4, 0},
        FailedTransfer{"SyncLost", Fault::syncLostAt(3), WriteOutcome::SyncLost, {"Sync has been Lost!"}, 4, 0},
        FailedTransfer{"RadioFallsSilent", Fault::silentFrom(3), WriteOutcome::NoResponse,
                       {"No Resonse from Scanner...Flash Aborted!"}, 4, 71},
        FailedTransfer{"RejectedBeyondTenResends", Fault::reject(3, 11), WriteOutcome::TooManyRejects,
                       {"Scanner Refused a Packet 11 Times...Flash Aborted!",
                        "Packet 3 (address C2C0) was refused each time it was sent; nothing after it was sent.",
                        "Turn the scanner off and on again in programming mode, then start again."},
                       4 + 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The link alone: what it returns for each way a transfer stops, with the
// progress display still up and no filler sent, whatever the front end does next.
struct StoppedTransfer {
    const char* name;
    Fault fault;
    TransferOutcome outcome;
    // packetIndex and address are where the transfer stopped, refusals is how often that packet
    // was refused, and reply is the hex text of the answer the result reports.
    int packetIndex;
    std::uint16_t address;
    int refusals;
    std::string reply;
};

void PrintTo(const StoppedTransfer& c, std::ostream* out) { *out << c.name; }

class LinkResult : public WriteUserFlash, public ::testing::WithParamInterface<StoppedTransfer> {};

// Calls the link directly, without the front end: the result alone reports the stop, with no box,
// no beep and no filler, and the window still disabled.
TEST_P(LinkResult, SaysWhereAndWhyAndLeavesTheRestToTheFrontEnd) {
    const StoppedTransfer& c = GetParam();
    s.radio.addFault(c.fault);
    ASSERT_EQ(s.link.PingRadio(), "06");
    const WriteResult result = s.link.WriteUserFlash(image);

    EXPECT_EQ(result.transfer.outcome, c.outcome) << s.transcript();
    EXPECT_EQ(result.transfer.packetIndex, c.packetIndex);
    EXPECT_EQ(result.transfer.address, c.address);
    EXPECT_EQ(result.transfer.refusals, c.refusals);
    EXPECT_EQ(result.transfer.reply, c.reply);
    EXPECT_EQ(result.transfer.packetsAccepted, 3);
    EXPECT_TRUE(s.view.messages.empty()) << "the core tells nobody";
    EXPECT_FALSE(s.view.has("beep"));
    EXPECT_FALSE(s.view.windowEnabled) << "the display waits for the front end";
    const std::vector<Bytes> before = transferWrites(s.port);
    EXPECT_EQ(std::count(before.begin(), before.end(), Bytes{0xFE}), 0);

    // ResyncRadio runs only for NoResponse, between taking the result and EndWrite.
    if (c.outcome == TransferOutcome::NoResponse) s.link.ResyncRadio();
    const std::size_t sleeps = s.clock.sleeps().size();
    s.link.EndWrite(result);
    EXPECT_EQ(s.view.caption, "Write Aborted");
    EXPECT_TRUE(s.view.windowEnabled);
    EXPECT_EQ(s.clock.sleeps().size(), sleeps + 1) << "only the view's own hold of the closing caption";
}

// Every case stops at packet 3, address C2C0. Only the refusal case counts refusals, 11, and only
// the silent case has an empty reply.
INSTANTIATE_TEST_SUITE_P(
    Faults, LinkResult,
    ::testing::Values(StoppedTransfer{"Aborted", Fault::abortAt(3), TransferOutcome::Aborted, 3, 0xC2C0, 0, "00"},
                      StoppedTransfer{"SyncLost", Fault::syncLostAt(3), TransferOutcome::SyncLost, 3, 0xC2C0, 0, "17"},
                      StoppedTransfer{"Silent", Fault::silentFrom(3), TransferOutcome::NoResponse, 3, 0xC2C0, 0, ""},
                      StoppedTransfer{"RefusedElevenTimes", Fault::reject(3, 11), TransferOutcome::TooManyRejects, 3,
                                      0xC2C0, 11, "15"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window closes the box before the radio is brought back in step.
TEST_F(WriteUserFlash, TheFillerGoesOutOnlyAfterTheBoxIsClosed) {
    s.radio.addFault(Fault::silentFrom(3));
    // A Teller that counts the FE writes at the moment the box shows and answers Ok; 0 at that
    // point and 71 afterwards means the filler follows the box.
    struct CountingTeller : Teller {
        sim::MemoryPort& port;
        long fillerAtBox = -1;
        explicit CountingTeller(sim::MemoryPort& p) : port(p) {}
        MessageAnswer message(const std::string&, const std::vector<std::string>&, MessageIcon,
                              MessageButtons) override {
            const std::vector<Bytes>& writes = port.writes();
            fillerAtBox = std::count(writes.begin(), writes.end(), Bytes{0xFE});
            return MessageAnswer::Ok;
        }
        void beep() override {}
    } teller(s.port);
    ASSERT_EQ(s.ping(), "06");
    // Passing the teller in place of the view sends the box and the beep to it.
    EXPECT_EQ(writeScannerAndTell(s.link, image, {}, teller), WriteOutcome::NoResponse);
    EXPECT_EQ(teller.fillerAtBox, 0);
    const std::vector<Bytes> writes = transferWrites(s.port);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), Bytes{0xFE}), 71);
}

TEST_F(WriteUserFlash, SilentRadioIsWaitedForThenGetsAllTheFillerBytes) {
    s.radio.addFault(Fault::silentFrom(3));
    ASSERT_EQ(write(), WriteOutcome::NoResponse);

    const std::vector<Bytes> writes = transferWrites(s.port);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), Bytes{0xFE}), 71);

    // The first filler byte goes out when the 81 polls of 25 ms for packet 3
    // have run out, and the others 25 ms apart.
    std::vector<sim::WireByte> fromTool;
    for (const sim::WireByte& b : s.radio.wire())
        if (b.fromTool) fromTool.push_back(b);
    // Tool byte 0 is "Z" and bytes 1..3 are "03" CR, so packet 3 starts at 1 + 3 + 68 × 3 = 208
    // and the first filler byte is at 276.
    const std::size_t packet3 = 1 + 3 + 68 * 3;
    const std::size_t firstFiller = packet3 + 68;
    ASSERT_EQ(fromTool.size(), firstFiller + 71);
    EXPECT_EQ(fromTool[firstFiller].value, 0xFE);
    // 81 × 25 = 2025 ms runs from packet 3's first byte to the first filler byte; the other 70
    // filler bytes then take 1750 ms.
    EXPECT_DOUBLE_EQ(fromTool[firstFiller].atMs - fromTool[packet3].atMs, 81 * 25);
    EXPECT_DOUBLE_EQ(fromTool.back().atMs - fromTool[firstFiller].atMs, 70 * 25);
}

TEST_F(WriteUserFlash, FillerStopsAtTheRadiosFirstAnswer) {
    // A radio that takes packets in but has stopped answering them.
    s.radio.addFault(Fault::reply(Command::Packet, {}));
    // With no packet answered, the wait runs out and filler follows, until the radio answers what
    // it takes as one more packet.
    ASSERT_EQ(write(), WriteOutcome::NoResponse);
    const std::vector<Bytes> writes = transferWrites(s.port);
    const long filler = std::count(writes.begin(), writes.end(), Bytes{0xFE});
    // The radio frames the filler as a packet and answers it when 68 have come.
    EXPECT_EQ(filler, 68);
}

// A radio that keeps refusing a packet answers and holds its framing: filler
// would reach its memory as a packet for address FEFE.
TEST_F(WriteUserFlash, ARefusedPacketEndsTheWriteWithoutFiller) {
    // The eleventh refusal ends the write; the link's own packet table supplies the bytes of
    // packet 3 to compare against the last write.
    s.radio.addFault(Fault::reject(3, 11));
    ASSERT_EQ(write(), WriteOutcome::TooManyRejects);
    const std::vector<Bytes> writes = transferWrites(s.port);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), Bytes{0xFE}), 0);
    EXPECT_EQ(writes.back(), Bytes(s.link.packetTable().packets[3].begin(), s.link.packetTable().packets[3].end()))
        << "the refused packet is the last thing sent";
}

TEST_F(WriteUserFlash, PortFailingMidTransferLeavesTheWindowUsable) {
    ASSERT_EQ(s.ping(), "06");
    // The allowance covers "0", "3", CR and ten packets, so the next packet write fails and
    // throws.
    s.port.failWritesAfter(static_cast<int>(s.port.writes().size()) + 3 + 10, "Input/output error");
    EXPECT_THROW(s.write(image), PortError);
    EXPECT_TRUE(s.view.windowEnabled);
    const auto& lines = s.view.lines;
    ASSERT_GE(lines.size(), 4u);
    // The view is restored in this order: pointer, caption, bar, then the window.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"pointer normal", "caption hidden", "bar hidden", "window enabled"}));
}

// 202 cells with cell 192 empty: only blocks 0 to 2 are sent, 3 packets. A zero first byte in
// packets[3] marks the end, and blockAddress is left at C2C0, the address after the last packet.
TEST(BuildPackets, ImageFilledUpToABlockGivesOnePacketPerBlockAndTheEndMark) {
    ScannerImage image = imageOf(patternBytes(64 * 3 + 10));
    image[64 * 3] = "";  // block 3 starts empty: it and everything after is not sent
    PacketTable table;
    table.blockAddress = 0xC200;
    EXPECT_EQ(BuildPackets(image, table), 3);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.packets[1][0], 0xC2);
    EXPECT_EQ(table.packets[1][1], 0x40);
    EXPECT_EQ(table.packets[2][1], 0x80);
    EXPECT_EQ(table.packets[3][0], 0x00);
    EXPECT_EQ(table.blockAddress, 0xC2C0);
}

// An empty cell inside a sent block goes out as 00, and a lower-case cell is read as its byte.
TEST(BuildPackets, EmptyAndLowerCaseCellsInsideABlock) {
    ScannerImage image = imageOf(patternBytes(64));
    image[5] = "";
    image[6] = "a5";
    PacketTable table;
    table.blockAddress = 0xC200;
    ASSERT_EQ(BuildPackets(image, table), 1);
    EXPECT_EQ(table.packets[0][2], 0xA5);
    EXPECT_EQ(table.packets[0][2 + 5], 0x00);
    EXPECT_EQ(table.packets[0][2 + 6], 0xA5);
    EXPECT_EQ(table.packets[1][0], 0x00);
}

// Packet 53 at CF40 is the last packet; its byte 2 + 63 is cell 53 × 64 + 63 = 3455, and
// blockAddress ends at CF80.
TEST(BuildPackets, FullImageStopsBeforeTheCellsPastTheLastWholeBlock) {
    const ScannerImage image = imageOf(patternBytes(kImageCells));
    PacketTable table;
    table.blockAddress = 0xC200;
    EXPECT_EQ(BuildPackets(image, table), kImagePackets);
    EXPECT_EQ(table.packets[53][0], 0xCF);
    EXPECT_EQ(table.packets[53][1], 0x40);
    EXPECT_EQ(table.packets[54][0], 0x00);
    EXPECT_EQ(table.blockAddress, 0xCF80);
    EXPECT_EQ(table.packets[53][2 + 63], cellByte(image[3455]));
}

// An empty image builds nothing and leaves blockAddress at C200; count is 0 even though
// packets[0][0] held C2 from an earlier build.
TEST(BuildPackets, EmptyImageGivesNoPacket) {
    PacketTable table;
    table.blockAddress = 0xC200;
    table.packets[0][0] = 0xC2;  // left from an earlier build
    EXPECT_EQ(BuildPackets(ScannerImage{}, table), 0);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.blockAddress, 0xC200);
}

// Returns -1 when every cell that would be sent is two hex digits in either case; otherwise it
// returns the first cell that is not.
TEST(FirstMalformedPacketCell, OnlyCellsThatWouldBeSentAndAreNoTwoHexDigits) {
    const ScannerImage whole = imageOf(patternBytes(kImageCells));
    EXPECT_EQ(firstMalformedPacketCell(whole), -1);
    const struct {
        int cell;
        const char* text;
        int found;
    } rows[] = {
        {5, "", 5},        {6, "5", 6},        {7, "G1", 7},         {8, "ABC", 8},
        {9, "a5", -1},     {3455, "5", 3455},  {3456, "5", -1},      // past the last packet
        {64 * 3, "", -1},  // an empty first cell ends the packets there
    };
    // Each row changes one cell of a valid image. An empty cell, one digit, a non-hex digit and
    // three digits are all found. Cell 3456 lies past packet 53. An emptied cell 192 ends the
    // packets, so the "x" in cell 193 is never checked.
    for (const auto& row : rows) {
        ScannerImage image = whole;
        image[row.cell] = row.text;
        if (row.cell == 64 * 3) image[64 * 3 + 1] = "x";  // not sent either
        EXPECT_EQ(firstMalformedPacketCell(image), row.found) << row.cell << " \"" << row.text << '"';
    }

    // A file of 201 lines ends inside packet 50: the rest of it goes as 00.
    ScannerImage file = whole;
    // 16 × 201 = 3216, so the file's cells end inside packet 50, and the empty cells from there to
    // the end are not faults.
    for (int k = 16 * 201; k < kImageCells; ++k) file[k] = "";
    EXPECT_EQ(firstMalformedPacketCell(file), -1);
    file[16 * 200 + 5] = "";  // its last line cut short
    // Cell 3205 is empty while cells 3206 to 3215 of that line are still filled, so it is found.
    EXPECT_EQ(firstMalformedPacketCell(file), 16 * 200 + 5);
    // An empty line with filled lines after it is a hole, not an end.
    ScannerImage hole = whole;
    for (int k = 16 * 10; k < 16 * 11; ++k) hole[k] = "";
    EXPECT_EQ(firstMalformedPacketCell(hole), 16 * 10);
}

}  // namespace
}  // namespace qzt::test
