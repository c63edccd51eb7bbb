// The named protocol bytes against what the link really sends and what the
// simulated radio (which keeps its own copy of the values) answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "factory/band_command.h"
#include "link/protocol_bytes.h"
#include "link_session.h"

namespace qzt::test {
namespace {

namespace p = qzt::protocol;
using sim::Fault;

// Copies each character of the text into a byte, so command strings can be compared with the bytes
// taken from the wire.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Appends the parts in the order given; it builds the expected run of commands that begins the
// tool's bytes.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 128 pattern bytes make exactly two packets of 64 data bytes, which the size and offset checks in
// the write test rely on.
ScannerImage smallImage() {
    ScannerImage image = imageOf(patternBytes(64 * 2));  // two packets
    return image;
}

// Each reply constant must be the hex text of its single byte. A band command is the prefix, the
// band digit and the command end, and the read command also ends with the command end.
TEST(ProtocolBytes, RepliesAreTheHexTextOfTheirBytes) {
    EXPECT_EQ(hexText({p::kAcknowledge}), p::kAcknowledgeReply);
    EXPECT_EQ(hexText({p::kReject}), p::kRejectReply);
    EXPECT_EQ(hexText({p::kAbort}), p::kAbortReply);
    EXPECT_EQ(hexText({p::kSyncLost}), p::kSyncLostReply);
    EXPECT_EQ(hexText({p::kEndOfData}), p::kEndOfDataReply);
    EXPECT_EQ(bandCommand(3), std::string{p::kBandCommandPrefix} + "3" + p::kCommandEnd);
    EXPECT_EQ(p::kReadCommand.back(), p::kCommandEnd);
}

TEST(ProtocolBytes, AWriteIsTheHandshakeTheWriteCommandPacketsAndTheEndMarker) {
    LinkSession s;
    ASSERT_EQ(s.ping(), p::kAcknowledgeReply);
    ASSERT_EQ(s.write(smallImage()), WriteOutcome::Completed) << s.transcript();

    const Bytes tool = s.toolBytes();
    const Bytes commands = concat({bytesOf(p::kHandshakeCommand), bytesOf(p::kWriteCommand)});
    // Worked size: the handshake and write commands, then two packets of 68 bytes each, then one
    // end-marker byte.
    ASSERT_EQ(tool.size(), commands.size() + 2 * 68 + 1);
    EXPECT_TRUE(std::equal(commands.begin(), commands.end(), tool.begin()));
    // These are one past the last byte of packet 1 and of packet 2, so each packet's final two
    // bytes must be the trailer followed by the packet end.
    for (std::size_t end : {commands.size() + 68, commands.size() + 136}) {
        EXPECT_EQ(tool[end - 2], p::kPacketTrailer);
        EXPECT_EQ(tool[end - 1], p::kPacketEnd);
    }
    EXPECT_EQ(tool.back(), p::kEndMarker);
    // The radio acknowledged the handshake, the command and both packets.
    EXPECT_EQ(sim::radioBytes(s.radio.wire()), Bytes(4, p::kAcknowledge));
}

TEST(ProtocolBytes, AReadEndsWithTheEndOfDataByte) {
    LinkSession s;
    s.radio.setReadPackets(2);
    LineBuffer lines;
    ASSERT_EQ(s.read(lines), ReadOutcome::Complete) << s.transcript();
    // During a read the tool sends only the two commands; nothing else from its side reaches the
    // wire, even while two packets come back.
    EXPECT_EQ(s.toolBytes(), concat({bytesOf(p::kHandshakeCommand), bytesOf(p::kReadCommand)}));
    const Bytes radio = sim::radioBytes(s.radio.wire());
    EXPECT_EQ(radio.front(), p::kAcknowledge);
    EXPECT_EQ(radio.back(), p::kEndOfData);
}

TEST(ProtocolBytes, AnUnansweredHandshakeFallsBackToItsSecondForm) {
    LinkSession s;
    // Under this fault the radio answers only the fallback form. The tool's bytes are the first
    // handshake then the fallback one, and the ping still gets an acknowledgement.
    s.radio.addFault(Fault::fallbackOnly());
    ASSERT_EQ(s.ping(), p::kAcknowledgeReply);
    EXPECT_EQ(s.toolBytes(), concat({bytesOf(p::kHandshakeCommand), bytesOf(p::kHandshakeFallbackCommand)}));
}

struct PacketAnswerCase {
    const char* name;
    Fault fault;
    std::uint8_t answer;
    WriteOutcome outcome;
};

void PrintTo(const PacketAnswerCase& c, std::ostream* out) { *out << c.name; }

class PacketAnswer : public ::testing::TestWithParam<PacketAnswerCase> {};

TEST_P(PacketAnswer, IsTheNamedByteAndEndsTheWriteAsNamed) {
    LinkSession s;
    s.radio.addFault(GetParam().fault);
    ASSERT_EQ(s.ping(), p::kAcknowledgeReply);
    EXPECT_EQ(s.write(smallImage()), GetParam().outcome) << s.transcript();
    const Bytes radio = sim::radioBytes(s.radio.wire());
    // The answer byte only has to appear somewhere in what the radio sent, not at a set position.
    EXPECT_NE(std::find(radio.begin(), radio.end(), GetParam().answer), radio.end()) << s.transcript();
}

// A rejected packet still lets the write end Completed, while an abort or a lost sync ends it with
// that outcome.
INSTANTIATE_TEST_SUITE_P(
    Faults, PacketAnswer,
    ::testing::Values(PacketAnswerCase{"Reject", Fault::reject(1, 1), p::kReject, WriteOutcome::Completed},
                      PacketAnswerCase{"Abort", Fault::abortAt(1), p::kAbort, WriteOutcome::Aborted},
                      PacketAnswerCase{"SyncLost", Fault::syncLostAt(1), p::kSyncLost, WriteOutcome::SyncLost}),
    [](const ::testing::TestParamInfo<PacketAnswerCase>& info) { return info.param.name; });

// After the radio goes silent from packet 1 the tool keeps sending filler. Counting more than 9 in
// the last 10 bytes means all 10 are filler.
TEST(ProtocolBytes, ASilentRadioGetsFillerBytes) {
    LinkSession s;
    s.radio.addFault(Fault::silentFrom(1));
    ASSERT_EQ(s.ping(), p::kAcknowledgeReply);
    EXPECT_EQ(s.write(smallImage()), WriteOutcome::NoResponse);
    const Bytes tool = s.toolBytes();
    EXPECT_EQ(tool.back(), p::kFiller);
    EXPECT_GT(std::count(tool.end() - 10, tool.end(), p::kFiller), 9);
}

}  // namespace
}  // namespace qzt::test
