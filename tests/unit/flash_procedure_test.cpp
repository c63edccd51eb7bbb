// The firmware update from the flash file to the simulated radio's firmware
// memory: what is refused before anything is sent, where it stops, what the
// display says, and what the radio holds afterwards.
#include "firmware/flash_procedure.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "firmware/flash_file.h"
#include "link_session.h"
#include "support/scratch_folder.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

// A valid two-line file written by hand: version "1.03 ", check value 5CF6.
const std::string kLine0 = "S113D000A5312E303320000700000000000D0000AA";
const std::string kLine1 = "S113D01012000000000000F00000000000FF5CF6AA";

// Byte i is i × 13 + i / 251 + 5, truncated to 8 bits: byte 0 is 5, and byte 251 is 3263 + 1 + 5,
// truncated to 197.
Bytes firmwareOf(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 251 + 5);
    return bytes;
}

// The bytes a flash file's lines spell, line after line.
Bytes fileBytes(const std::filesystem::path& path) {
    // Reads through readLines, as the procedure does, and takes characters 8 to 39 of each line,
    // so the result is 16 bytes per line.
    LineBuffer lines;
    EXPECT_TRUE(readLines(path, lines).ok);
    Bytes bytes;
    for (int i = 0; i < lines.count(); ++i)
        for (std::size_t at = 8; at < 40; at += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(lines[i].substr(at, 2), nullptr, 16)));
    return bytes;
}

// The packets the tool wrote, in order (68-byte writes).
std::vector<Bytes> packetWrites(const sim::MemoryPort& port) {
    // Only the length separates packets from the other writes; the handshake, the 04 CR command
    // and the closing EE all have other sizes.
    std::vector<Bytes> packets;
    for (const Bytes& w : port.writes())
        if (w.size() == static_cast<std::size_t>(kPacketBytes)) packets.push_back(w);
    return packets;
}

// Each test gets a scratch folder for the flash file, a LinkSession with the simulated radio,
// port, clock and recording view, and a ScannerImage whose validity cell starts at A5; the tests
// read that cell back as image[0], which stays A5 while nothing reached the radio and reads 00
// once the flash command went out.
class FlashProcedure : public ::testing::Test {
public:  // the case tables' set-up steps reach in
    FlashProcedure() { image[cell::ValidityMark] = "A5"; }

    std::filesystem::path flashFile() const { return folder.file(kFlashFileName); }

    // Goes through writeFlashFile, so the lines come out in the writer's own format.
    void writeFlash(std::size_t size, const std::string& version = "2.10b") {
        const FileResult made = writeFlashFile(flashFile(), firmwareOf(size), version);
        ASSERT_TRUE(made.ok) << made.error;
    }
    // Writes the lines verbatim, each ended by CR LF, so malformed lines reach the procedure
    // exactly as given; an empty list gives an empty file.
    void writeFlashLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        fixtures::writeBytes(flashFile(), text);
    }

    // Only the outcome is kept; everything else is checked through s.view, s.port, s.radio and
    // image.
    FlashOutcome run() { return runFirmwareFlash(flashFile(), s.link, s.clock, s.view, image, s.view).outcome; }

    // toolText() holds the tool's output as hex text, so the command is looked for as the hex of
    // 04 CR.
    bool sentFlashCommand() const { return s.toolText().find(hexOf("04\r")) != std::string::npos; }

    // The display as the user is left with it.
    void expectDisplayIdle() const {
        EXPECT_TRUE(s.view.windowEnabled) << s.view.text();
        // True when shown never appeared, or when the last hiddenLine comes after the last shown:
        // with reverse iterators a smaller position is later in the log, and a hiddenLine that
        // never appeared is rend(), which never compares below a found shown.
        const auto hidden = [&](const std::string& shown, const std::string& hiddenLine) {
            const auto& l = s.view.lines;
            const auto lastShown = std::find(l.rbegin(), l.rend(), shown);
            const auto lastHidden = std::find(l.rbegin(), l.rend(), hiddenLine);
            return lastShown == l.rend() || lastHidden < lastShown;
        };
        EXPECT_TRUE(hidden("caption shown", "caption hidden")) << s.view.text();
        EXPECT_TRUE(hidden("bar shown", "bar hidden")) << s.view.text();
        EXPECT_TRUE(hidden("pointer wait", "pointer normal")) << s.view.text();
    }

    fixtures::ScratchFolder folder;
    LinkSession s;
    ScannerImage image;
};

TEST_F(FlashProcedure, AsksWithTheVersionBeforeTouchingThePort) {
    writeFlashLines({kLine0, kLine1});
    s.view.answers = {MessageAnswer::No};

    EXPECT_EQ(run(), FlashOutcome::Declined);
    ASSERT_EQ(s.view.messages.size(), 1u);
    const RecordingView::Message& box = s.view.messages[0];
    EXPECT_EQ(box.title, "Flash Scanner Firmware");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.lines, (std::vector<std::string>{
                             "New Firmware Version: 1.03 ", "", "This Procedure will Re-Flash the Scanner Firmware.",
                             "Do Not Interupt this Procedure once it begins!", "Click Yes to Start this Procedure."}));
    EXPECT_EQ(s.port.opens(), 0);
    EXPECT_EQ(image[0], "A5");
}

// One successful flash size: image bytes, the lines the file must have and the packets that must
// be sent.
struct CompletedCase {
    const char* name;
    std::size_t firmwareBytes;
    int lines;
    int packets;
};

// gtest prints a parameter through PrintTo, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const CompletedCase& c, std::ostream* os) { *os << c.name; }

class CompletedFlash : public FlashProcedure, public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(CompletedFlash, RadioHoldsTheFileByteForByte) {
    const CompletedCase& c = GetParam();
    writeFlash(c.firmwareBytes);
    const Bytes file = fileBytes(flashFile());
    // 16 bytes per line: FiveLines gives 80, OnePartLine a single byte padded to 16, and the full
    // image 768 × 16.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(16 * c.lines));

    ASSERT_EQ(run(), FlashOutcome::Completed) << s.view.text() << s.transcript();

    // Handshake, "04" CR, the packets from D000 on, EE.
    EXPECT_EQ(s.toolText().substr(0, 8), "5A" + hexOf("04\r"));
    const std::vector<Bytes> packets = packetWrites(s.port);
    ASSERT_EQ(packets.size(), static_cast<std::size_t>(c.packets));
    for (int p = 0; p < c.packets; ++p)
        ASSERT_EQ(packets[static_cast<size_t>(p)][0] << 8 | packets[static_cast<size_t>(p)][1], 0xD000 + 64 * p);
    EXPECT_EQ(s.port.writes().back(), Bytes{0xEE});
    EXPECT_EQ(s.radio.completedFlashes(), 1);

    // Erased before programming: the file, the zero padding of the last packet, then FF.
    const Bytes& memory = s.radio.firmwareMemory();
    // Each packet covers 64 bytes, so memory past the file up to 64 × packets is zero padding; for
    // FiveLines that is bytes 80 to 127.
    const std::size_t padded = 64u * static_cast<std::size_t>(c.packets);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), memory.begin()));
    EXPECT_TRUE(std::all_of(memory.begin() + static_cast<long>(file.size()), memory.begin() + static_cast<long>(padded),
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(memory.begin() + static_cast<long>(padded), memory.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));

    // The bar ends full; a single packet gets a range of 0..1, not Qt's busy 0..0.
    const int barMaximum = std::max(c.packets - 1, 1);
    EXPECT_TRUE(s.view.has("bar range 0.." + std::to_string(barMaximum))) << s.view.text();
    EXPECT_EQ(barValues(s.view).back(), barMaximum);
    // After a completed flash the validity cell reads 00.
    EXPECT_EQ(image[0], "00");
    expectDisplayIdle();
}

// The third argument names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Sizes, CompletedFlash,
                         ::testing::Values(CompletedCase{"FiveLines", 5 * 16, 5, 2},
                                           CompletedCase{"OnePartLine", 1, 1, 1},
                                           CompletedCase{"D000ToFFFF", kMaxFlashImageBytes, 768, 192}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashProcedure, ShowsRedProgressThenBlackSuccessInOrder) {
    // 64 × 3 bytes make 12 lines and 3 packets, so the bar range is 0..2.
    writeFlash(64 * 3);
    ASSERT_EQ(run(), FlashOutcome::Completed);

    // The transfer display is checked as the eight view entries from the red caption on; the
    // window is disabled only after caption and bar are up.
    auto from = std::find(s.view.lines.begin(), s.view.lines.end(), "caption red");
    ASSERT_NE(from, s.view.lines.end()) << s.view.text();
    const std::vector<std::string> start(from, from + 8);
    EXPECT_EQ(start, (std::vector<std::string>{"caption red", "caption Flashing New Firmware to Scanner!",
                                               "caption shown", "events", "bar range 0..2", "bar 0", "bar shown",
                                               "window disabled"}));
    // The last seven entries: the black success caption, then caption and bar hidden and the
    // window enabled again.
    const std::vector<std::string> end(s.view.lines.end() - 7, s.view.lines.end());
    EXPECT_EQ(end, (std::vector<std::string>{"events", "caption black", "caption Flash Update was Successful!",
                                             "events", "caption hidden", "bar hidden", "window enabled"}));
    // 25 ms before the answer to "04" CR is read; the success caption stays 2 s.
    const std::vector<int>& sleeps = s.clock.sleeps();
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), 25), sleeps.end());
    EXPECT_EQ(sleeps.back(), 2000);
}

// Files the procedure refuses before the handshake: nothing goes to the radio.
TEST_F(FlashProcedure, RefusedFilesSendNothing) {
    LineBuffer full;
    ASSERT_TRUE(buildFlashLines(firmwareOf(kMaxFlashImageBytes), "2.10b", full).ok);
    // A maximal image gives exactly 768 lines; the 769th copies the last and only its address
    // changes.
    std::vector<std::string> tooLong(full.lines.begin(), full.lines.begin() + 768);
    // Its address continues the sequence (wrapping past FFF0): only the count is wrong.
    std::string extra = tooLong.back();
    tooLong.push_back(extra.replace(4, 4, "0000"));

    // Each broken file changes a single field of the hand-written lines: the marker at characters
    // 8 and 9 or the check value at 36 to 39.
    std::string lowerMarker = kLine0;
    lowerMarker.replace(8, 2, "a5");
    std::string lowerCheck = kLine1;
    lowerCheck.replace(36, 4, "5cf6");
    std::string wrongCheck = kLine1;
    wrongCheck.replace(36, 4, "5CF7");

    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"lower-case marker", {lowerMarker, kLine1}},
        {"lower-case check value", {kLine0, lowerCheck}},
        {"wrong check value", {kLine0, wrongCheck}},
        {"769 lines", tooLong},
        {"empty file", {}},
    };
    // messages is cleared per case, but s.port.opens() and image are not, so every case must leave
    // both untouched for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.view.messages.clear();
        writeFlashLines(c.lines);
        EXPECT_EQ(run(), FlashOutcome::InvalidFile);
        ASSERT_EQ(s.view.messages.size(), 1u);
        EXPECT_EQ(s.view.messages[0].title, "Error Message");
        EXPECT_EQ(s.view.messages[0].lines, std::vector<std::string>{"Invalid Scanner Flash File"});
        EXPECT_EQ(s.view.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(s.view.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(s.port.opens(), 0);
        EXPECT_EQ(image[0], "A5");
    }
}

// Two lines swapped keep the check value: the addresses tell, and the box
// names the line, never blaming the serial port.
TEST_F(FlashProcedure, AFileWithTwoLinesSwappedIsAnInvalidFlashFileNamingTheLine) {
    LineBuffer full;
    ASSERT_TRUE(buildFlashLines(firmwareOf(256), "2.10b", full).ok);
    std::vector<std::string> lines(full.lines.begin(), full.lines.begin() + full.count());
    // Six lines or more keep both swapped lines apart from the last line, which holds the check
    // value.
    ASSERT_GE(lines.size(), 6u);
    std::swap(lines[3], lines[4]);
    writeFlashLines(lines);
    EXPECT_EQ(run(), FlashOutcome::InvalidFile);
    ASSERT_EQ(s.view.messages.size(), 1u);
    EXPECT_EQ(s.view.messages[0].title, "Error Message");
    ASSERT_EQ(s.view.messages[0].lines.size(), 2u);
    EXPECT_EQ(s.view.messages[0].lines[0], "Invalid Scanner Flash File");
    EXPECT_NE(s.view.messages[0].lines[1].find("Line 4"), std::string::npos) << s.view.messages[0].lines[1];
    EXPECT_EQ(s.port.opens(), 0);
}

// Where the radio stops the procedure before the transfer.
struct StopCase {
    const char* name;
    // Adds the radio faults that make this run stop.
    std::function<void(sim::SimulatedRadio&)> setUp;
    FlashOutcome outcome;
    std::string lastTitle;
    // Whether the hex of 04 CR appears in the tool's output.
    bool flashCommandSent;
    // The validity cell's value once the run has ended.
    std::string cell0;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FlashStops : public FlashProcedure, public ::testing::WithParamInterface<StopCase> {};

// 256 bytes (16 lines, 4 packets) are ready, but every case stops before the first packet; only
// the last box's title is compared.
TEST_P(FlashStops, BeforeAnyPacket) {
    const StopCase& c = GetParam();
    writeFlash(256);
    c.setUp(s.radio);

    EXPECT_EQ(run(), c.outcome) << s.view.text();
    EXPECT_EQ(s.view.messages.back().title, c.lastTitle);
    EXPECT_EQ(sentFlashCommand(), c.flashCommandSent);
    EXPECT_TRUE(packetWrites(s.port).empty());
    EXPECT_EQ(image[0], c.cell0);
    EXPECT_FALSE(s.view.has("caption shown")) << "the flash display belongs to the transfer";
    EXPECT_EQ(s.radio.completedFlashes(), 0);
    expectDisplayIdle();
}

// Lines of the box shown when the radio refuses the flash command.
const std::vector<std::string> kCannotFlash = {
    "Cannot Flash Radio...", "", "1. Check Cable Connections and Serial Port Configuration.",
    "2. Turn Radio OFF, Press the PTT Switch, and Turn Radio back ON.", "3. Radio Display should read PGM MODE."};

// The handshake stops leave the cell at A5 and never send 04 CR; the flash-command stops leave it
// at 00, and a reply of two 06 bytes counts as a refusal just like a single 15.
INSTANTIATE_TEST_SUITE_P(
    Radio, FlashStops,
    ::testing::Values(
        StopCase{"SilentRadio", [](sim::SimulatedRadio& r) { r.addFault(Fault::silentAfter(Command::Handshake)); },
                 FlashOutcome::NoHandshake, "Communication Error", false, "A5"},
        StopCase{"HandshakeAnsweredWrongly",
                 [](sim::SimulatedRadio& r) {
                     // The Fallback command gets the same 15 reply as the handshake; with both
                     // faulted the run ends as NoHandshake.
                     r.addFault(Fault::reply(Command::Handshake, {0x15}));
                     r.addFault(Fault::reply(Command::Fallback, {0x15}));
                 },
                 FlashOutcome::NoHandshake, "Communication Error", false, "A5"},
        StopCase{"FlashCommandRefused",
                 [](sim::SimulatedRadio& r) { r.addFault(Fault::reply(Command::Flash, {0x15})); },
                 FlashOutcome::Refused, "Communication Error", true, "00"},
        StopCase{"FlashCommandUnanswered",
                 [](sim::SimulatedRadio& r) { r.addFault(Fault::silentAfter(Command::Flash)); },
                 FlashOutcome::Refused, "Communication Error", true, "00"},
        StopCase{"FlashCommandDoubleAck",
                 [](sim::SimulatedRadio& r) { r.addFault(Fault::reply(Command::Flash, {0x06, 0x06})); },
                 FlashOutcome::Refused, "Communication Error", true, "00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused flash command gives the Cannot Flash Radio box with its three steps.
TEST_F(FlashProcedure, RefusedFlashCommandSaysCannotFlashRadio) {
    writeFlash(256);
    s.radio.addFault(Fault::reply(Command::Flash, {0x15}));
    ASSERT_EQ(run(), FlashOutcome::Refused);
    EXPECT_EQ(s.view.messages.back().lines, kCannotFlash);
    EXPECT_EQ(s.view.messages.back().icon, MessageIcon::Warning);
}

// Transfers that end without EE: never the success caption, and the bar
// stays where the radio stopped taking packets.
struct BrokenCase {
    const char* name;
    // Fault injected during the packet transfer.
    Fault fault;
    // Exact lines of the last box shown.
    std::vector<std::string> box;
    int lastPacketAccepted;  // -1: none
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenTransfer : public FlashProcedure, public ::testing::WithParamInterface<BrokenCase> {};

// 64 × 16 bytes give 16 packets; the bar's highest value must equal the index of the last accepted
// packet, or 0 when none was.
TEST_P(BrokenTransfer, NeverShowsSuccess) {
    const BrokenCase& c = GetParam();
    writeFlash(64 * 16);  // 16 packets
    s.radio.addFault(c.fault);

    EXPECT_EQ(run(), FlashOutcome::Failed) << s.view.text();
    EXPECT_FALSE(s.view.has("caption Flash Update was Successful!")) << s.view.text();
    EXPECT_TRUE(s.view.has(std::string("caption ") + kFlashFailedCaption)) << s.view.text();
    EXPECT_EQ(s.view.messages.back().title, "Flash Error");
    EXPECT_EQ(s.view.messages.back().lines, c.box);
    const std::vector<int> bar = barValues(s.view);
    // abortAt(7) leaves packets 0 to 6 taken, so the bar peaks at 6; abortAt(0) leaves none, and
    // max(-1, 0) keeps the expectation at 0.
    EXPECT_EQ(*std::max_element(bar.begin(), bar.end()), std::max(c.lastPacketAccepted, 0));
    EXPECT_NE(s.port.writes().back(), Bytes{0xEE});
    EXPECT_EQ(s.radio.completedFlashes(), 0);
    EXPECT_EQ(image[0], "00");
    expectDisplayIdle();
}

// In KeepsRejecting, packet 2 sits at D000 + 2 × 64 = D080; the box counts 11 sends before the
// procedure gives up, and packet 1 is the last one accepted.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTransfer,
    ::testing::Values(BrokenCase{"AbortAtFirst", Fault::abortAt(0), {"Scanner Aborted the Flashing Process!"}, -1},
                      BrokenCase{"AbortMidway", Fault::abortAt(7), {"Scanner Aborted the Flashing Process!"}, 6},
                      BrokenCase{"AbortAtLast", Fault::abortAt(15), {"Scanner Aborted the Flashing Process!"}, 14},
                      BrokenCase{"SyncLost", Fault::syncLostAt(4), {"Sync has been Lost!"}, 3},
                      BrokenCase{"FallsSilent", Fault::silentFrom(9), {"No Resonse from Scanner...Flash Aborted!"}, 8},
                      BrokenCase{"KeepsRejecting", Fault::reject(2, 100),
                                 {"Scanner Refused a Packet 11 Times...Flash Aborted!",
                                  "Packet 2 (address D080) was refused each time it was sent; nothing after it was "
                                  "sent.",
                                  "Turn the scanner off and on again in programming mode, then start again."},
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The catch-all box keeps its words and names the real cause.
TEST_F(FlashProcedure, FailuresOutsideTheProtocolNameTheirCause) {
    struct Case {
        const char* name;
        std::function<void(FlashProcedure&)> setUp;
        FlashOutcome outcome;
        std::string cause;
        std::string cell0;
    };
    // The cases call folder and flashFile() through this, so the expected paths match the
    // fixture's own folder.
    const Case cases[] = {
        {"missing file", [](FlashProcedure&) {}, FlashOutcome::FileError,
         "The flash file qztflash.dat was not found in " + folder.path().string() + ".", "A5"},
        {"more than 1000 lines",
         [](FlashProcedure& t) { t.writeFlashLines(std::vector<std::string>(1001, kLine0)); },
         FlashOutcome::FileError, "\"" + flashFile().string() + "\" holds more than 1000 lines.", "A5"},
        {"a FIFO in its place, which would block the window",
         [](FlashProcedure& t) { ASSERT_EQ(::mkfifo(t.flashFile().c_str(), 0600), 0); }, FlashOutcome::FileError,
         "\"" + flashFile().string() + "\" is a named pipe (FIFO), not a regular file; a flash file is read "
         "only from a regular file.",
         "A5"},
        {"port cannot be opened",
         [](FlashProcedure& t) {
             t.writeFlash(256);
             t.s.port.failOpen("No such file or directory");
         },
         FlashOutcome::PortFailed, "Serial port COM1 (memory port) cannot be used: No such file or directory", "A5"},
        {"port fails during the transfer",
         [](FlashProcedure& t) {
             t.writeFlash(64 * 8);
             t.s.port.failWritesAfter(7, "Input/output error");  // "Z", "04" CR, three packets
         },
         FlashOutcome::PortFailed, "Serial port COM1 (memory port) cannot be used: Input/output error", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file gives the missing-file case its absence and clears the FIFO before
        // later cases write a flash file at that path.
        std::filesystem::remove(flashFile());
        // Reset per case, because the transfer failure leaves the cell at 00.
        image[0] = "A5";
        s.view.messages.clear();
        s.view.lines.clear();
        c.setUp(*this);

        ::alarm(20);  // a reader that blocks ends the test here instead of hanging it
        EXPECT_EQ(run(), c.outcome) << s.view.text();
        ::alarm(0);
        ASSERT_FALSE(s.view.messages.empty());
        const RecordingView::Message& box = s.view.messages.back();
        EXPECT_EQ(box.title, "Flash Error");
        EXPECT_EQ(box.icon, MessageIcon::Warning);
        // Every case here, file problems included, ends in the Invalid Serial Port box with its
        // specific cause as the second line.
        EXPECT_EQ(box.lines, (std::vector<std::string>{"Invalid Serial Port", c.cause}));
        EXPECT_FALSE(s.view.has("caption Flash Update was Successful!"));
        EXPECT_EQ(image[0], c.cell0);
        expectDisplayIdle();
    }
}

// varnell-flashfile's output goes through the procedure to the radio unchanged.
TEST_F(FlashProcedure, FlashfileToolOutputIsStoredByteForByte) {
    // The tool is looked for in the build tree, under tools.
    const std::filesystem::path tool = std::filesystem::path(QZT_BINARY_DIR) / "tools" / "varnell-flashfile";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is not built (target varnell-flashfile)";
    const Bytes firmware = firmwareOf(5000);
    const std::filesystem::path bin = folder.file("firmware.bin");
    fixtures::writeBytes(bin, std::string(firmware.begin(), firmware.end()));
    // Single-quoted paths and the double-quoted version keep "1.07 " with its trailing space as
    // one shell argument.
    const std::string command =
        "'" + tool.string() + "' '" + bin.string() + "' --version \"1.07 \" -o '" + flashFile().string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, hence WIFEXITED and WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    ASSERT_EQ(run(), FlashOutcome::Completed) << s.view.text();
    EXPECT_EQ(s.view.messages.front().lines.front(), "New Firmware Version: 1.07 ");
    const Bytes file = fileBytes(flashFile());
    // 5000 bytes take 313 lines (312.5 rounded up), which is 5008 bytes.
    ASSERT_EQ(file.size(), 5008u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), s.radio.firmwareMemory().begin()));
    // The image's own bytes, past the marker and version, arrive as they were.
    EXPECT_TRUE(std::equal(firmware.begin() + 6, firmware.end(), s.radio.firmwareMemory().begin() + 6));
}

}  // namespace
}  // namespace qzt::test
