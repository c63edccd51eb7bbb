// The byte primitives and the handshake against the simulated radio.
#include <gtest/gtest.h>

#include "link_session.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

// The five lines of the box shown after the last failed attempt, the second one empty; the
// silent-radio test compares the box's lines to them whole.
const std::vector<std::string> kNoContactLines = {
    "Cannot Communicate with Scanner...", "", "1. Check Programming Cable Connections.",
    "2. Check Serial Port Configuration.", "3. Make Sure Scanner is in Programming Mode."};

// The radio answers the "Z" with 06, so no fallback goes out: 300 ms after "Z", then 100 ms of
// settling, 400 ms in all.
TEST(PingRadio, RadioAnsweringAtOnceTakesFourHundredMilliseconds) {
    LinkSession s;
    EXPECT_EQ(s.ping(), "06");

    EXPECT_EQ(s.toolText(), "5A") << s.transcript();
    EXPECT_EQ(hexText(sim::radioBytes(s.radio.wire())), "06");
    EXPECT_EQ(s.clock.sleeps(), (std::vector<int>{300, 100}));
    EXPECT_DOUBLE_EQ(s.clock.now(), 400);
    EXPECT_EQ(s.view.lines, (std::vector<std::string>{"pointer wait", "pointer normal"}));
    EXPECT_TRUE(s.view.messages.empty());
}

// With the "Z" ignored, "00" CR follows and its first attempt takes the 06: 300 + 100 + 100 + 100
// = 600 ms.
TEST(PingRadio, RadioAnsweringOnlyTheFallbackSucceedsWithoutMessage) {
    LinkSession s;
    s.radio.addFault(Fault::fallbackOnly());
    EXPECT_EQ(s.ping(), "06");

    EXPECT_EQ(s.toolText(), "5A" + hexOf("00\r")) << s.transcript();
    // 300 after "Z", 100 after "00" CR, the first attempt, then the settling time.
    EXPECT_EQ(s.clock.sleeps(), (std::vector<int>{300, 100, 100, 100}));
    EXPECT_DOUBLE_EQ(s.clock.now(), 600);
    EXPECT_TRUE(s.view.messages.empty());
    EXPECT_EQ(s.view.lines.back(), "pointer normal");
}

// The late answer still arrives inside the attempts of 100 ms, so ping returns 06 with no box, and
// the clock stays under 3500 ms.
TEST(PingRadio, FallbackAnsweredLateIsStillTakenWithinThirtyAttempts) {
    LinkSession s;
    s.radio.addFault(Fault::fallbackOnly());
    s.radio.addFault(Fault::late(2500));
    EXPECT_EQ(s.ping(), "06");
    EXPECT_TRUE(s.view.messages.empty());
    EXPECT_LT(s.clock.now(), 3500);
}

// Neither command is answered: 300 and 100 ms, then 30 attempts of 100 ms with no settling after,
// 3400 ms in all, and then the one warning box.
TEST(PingRadio, SilentRadioGetsThirtyAttemptsThenTheMessageAndAnEmptyReply) {
    LinkSession s;
    s.radio.addFault(Fault::silentAfter(Command::Handshake));
    EXPECT_EQ(s.ping(), "");

    EXPECT_EQ(s.toolText(), "5A" + hexOf("00\r")) << s.transcript();
    std::vector<int> expected{300, 100};
    expected.insert(expected.end(), 30, 100);
    EXPECT_EQ(s.clock.sleeps(), expected);
    EXPECT_DOUBLE_EQ(s.clock.now(), 3400);

    ASSERT_EQ(s.view.messages.size(), 1u);
    const auto& box = s.view.messages[0];
    EXPECT_EQ(box.title, "Communication Error");
    EXPECT_EQ(box.lines, kNoContactLines);
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // The pointer is back to normal before the box shows.
    EXPECT_EQ(s.view.lines, (std::vector<std::string>{"pointer wait", "pointer normal",
                                                      "message Communication Error: Cannot Communicate with Scanner..."}));
}

// Bytes other than 06 do not end the attempts early, and ping hands the 15 it read back to its
// caller while the box still shows.
TEST(PingRadio, RadioAnsweringOtherBytesFailsButLeavesThemForTheCaller) {
    LinkSession s;
    s.radio.addFault(Fault::reply(Command::Handshake, {0x15}));
    s.radio.addFault(Fault::reply(Command::Fallback, {0x15}));
    const std::string reply = s.ping();

    EXPECT_EQ(reply, "15");  // what came, though the command it opened stops
    EXPECT_EQ(s.view.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(s.clock.now(), 3400);  // still all 30 attempts
}

// Only the exact text "06" passes; a longer reply that holds 06, or any other byte, fails.
TEST(PingRadio, OnlyTheAcknowledgementCountsAsAHandshake) {
    EXPECT_TRUE(handshakeSucceeded("06"));
    for (const char* reply : {"", "15", "0606", "00", "FF06"}) EXPECT_FALSE(handshakeSucceeded(reply)) << reply;
}

TEST(PingRadio, DoubleAcknowledgementIsNoHandshake) {
    LinkSession s;
    s.radio.addFault(Fault::reply(Command::Handshake, {0x06, 0x06}));
    // "0606" is not "06": the fallback follows, and the radio answers it properly.
    EXPECT_EQ(s.ping(), "06");
    EXPECT_EQ(s.toolText(), "5A" + hexOf("00\r"));
}

// The port is opened and "Z" written by hand, so the radio's answer to it lies unread when Send
// runs; had Send kept it, ReadBytes would give "0606".
TEST(Send, DiscardsBytesLeftFromAnEarlierExchange) {
    LinkSession s;
    s.port.open();
    s.port.write({'Z'});
    s.clock.advance(50);  // the radio's 06 now waits, unread

    s.link.Send(std::string("00\r"));
    s.clock.sleep(100);
    EXPECT_EQ(s.link.ReadBytes(), "06");  // one 06, the answer to "00" CR; the stale one went
}

// Three writes for "03" CR and one for the bytes make four; opens() stays at 1, so the second Send
// reuses the port the first one opened.
TEST(Send, WritesATextOneCharacterAWriteAndBytesInOneWrite) {
    LinkSession s;
    s.link.Send(std::string("03\r"));
    s.link.Send(Bytes{0xC2, 0x00, 0xA5});
    EXPECT_EQ(s.port.opens(), 1);
    ASSERT_EQ(s.port.writes().size(), 4u);
    EXPECT_EQ(s.port.writes()[0], (Bytes{'0'}));
    EXPECT_EQ(s.port.writes()[2], (Bytes{'\r'}));
    EXPECT_EQ(s.port.writes()[3], (Bytes{0xC2, 0x00, 0xA5}));
}

// The stale 06 from the hand-written "Z" must not pass the handshake: with the radio silent to the
// real one, ping gives an empty reply and shows the box.
TEST(PingRadio, LeftoverAcknowledgementIsNotTakenForTheHandshake) {
    LinkSession s;
    s.port.open();
    s.port.write({'Z'});
    s.clock.advance(50);  // a 06 from an earlier exchange waits
    s.radio.addFault(Fault::silentAfter(Command::Handshake));

    EXPECT_EQ(s.ping(), "");
    EXPECT_EQ(s.view.messages.size(), 1u);
}

// Reading takes the bytes away, so a second ReadBytes after the same answer is empty.
TEST(ReadBytes, GivesTwoUpperCaseDigitsPerByteAndNothingWhenNothingCame) {
    LinkSession s;
    s.port.open();
    EXPECT_EQ(s.link.ReadBytes(), "");
    s.radio.addFault(Fault::reply(Command::Band, {0x06, 0x0D, 0xFF, 0x00}));
    s.link.Send(std::string("13\r"));
    s.clock.sleep(100);
    EXPECT_EQ(s.link.ReadBytes(), "060DFF00");
    EXPECT_EQ(s.link.ReadBytes(), "");
}

// The open fails inside ping, so the PortError carries the port's reason and port number 1, and
// the pointer and window are restored before the error leaves.
TEST(PingRadio, PortThatCannotOpenLeavesThePointerNormal) {
    LinkSession s;
    s.port.failOpen("Device or resource busy");
    try {
        s.ping();
        FAIL() << "no PortError";
    } catch (const PortError& e) {
        EXPECT_EQ(e.reason(), "Device or resource busy");
        EXPECT_EQ(e.portNumber(), 1);
    }
    EXPECT_EQ(s.view.linesStartingWith("pointer").back(), "pointer normal");
    EXPECT_TRUE(s.view.windowEnabled);
}

}  // namespace
}  // namespace qzt::test
