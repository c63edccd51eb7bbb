// Every fault the simulated radio can show, during every transfer, at the
// first, second, middle and last packet. Whatever the radio does, the
// operation ends with its own message, the window enabled, the progress
// display hidden, and within a bounded (virtual) time; and it keeps these
// promises about the data:
//
//   read   a complete read loads the radio's memory into the image; any
//          other ending leaves the image exactly as it was.
//   write  the radio holds the new bytes in the packets it acknowledged and
//   flash  its old bytes everywhere else (firmware the radio erased when it
//          took "04" CR stays erased); the end byte EE goes out only after
//          the last packet was acknowledged; after a failure no packet past
//          the failing one is sent. Once "04" CR has gone out, cell 0 of the
//          image is "00" and nothing else in it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "firmware/flash_file.h"
#include "firmware/flash_procedure.h"
#include "link/extract_packets.h"
#include "link_session.h"
#include "support/scratch_folder.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

enum class Transfer { Read, Write, Flash };
enum class Position { First, Second, Middle, Last, None };

// How an operation ends, in the terms of all three transfers.
enum class Ending {
    Success,
    NoHandshake,     // the handshake's own message, nothing else
    Refused,         // the command was not acknowledged: nothing shown
    ReadError,       // "Read Error!"
    Aborted,         // "Scanner Aborted the Flashing Process!"
    SyncLost,        // "Sync has been Lost!"
    NoResponse,      // "No Resonse from Scanner...Flash Aborted!"
    TooManyRejects,  // "Scanner Refused a Packet 11 Times...Flash Aborted!", no filler
    Failed,          // one of the four above, as the flash reports it
};

const char* name(Transfer t) {
    switch (t) {
    case Transfer::Read: return "Read";
    case Transfer::Write: return "Write";
    case Transfer::Flash: return "Flash";
    }
    return "";
}
const char* name(Position p) {
    switch (p) {
    case Position::First: return "First";
    case Position::Second: return "Second";
    case Position::Middle: return "Middle";
    case Position::Last: return "Last";
    case Position::None: return "";
    }
    return "";
}

// Packets the radio sends in a read (C200..CFBF), that a full image gives to
// the write (cells 0..3455), and that the flash file below gives.
constexpr int kReadPackets = sim::kDefaultReadPackets;
constexpr int kWritePackets = kImagePackets;
constexpr int kFlashLines = 40;
constexpr int kFlashPackets = kFlashLines / kFlashLinesPerPacket;
// Far above the slowest legal run (a full read with the radio's pauses is
// about 25 s; a write with ten resends and the filler about 30 s).
constexpr double kVirtualTimeBoundMs = 120000;

int packetsOf(Transfer t) {
    switch (t) {
    case Transfer::Read: return kReadPackets;
    case Transfer::Write: return kWritePackets;
    case Transfer::Flash: return kFlashPackets;
    }
    return 0;
}

int packetAt(Position p, int packets) {
    switch (p) {
    case Position::First: return 0;
    case Position::Second: return 1;
    case Position::Middle: return packets / 2;
    case Position::Last: return packets - 1;
    case Position::None: return -1;
    }
    return -1;
}

// One fault of the radio and how each kind of transfer must end with it.
// Faults placed at a packet take the packet number, those of a command the
// transfer's command ("02", "03" or "04").
struct FaultRow {
    const char* name;
    std::function<Fault(Command command, int packet)> fault;
    bool placed;  // at a packet, so it runs at each position
    Ending read;  // the radio sends the packets
    Ending write; // the radio receives them
    Ending flash;
    // A second fault shown together with the first, where a row needs two.
    std::function<Fault(Command command, int packet)> alsoFault = nullptr;
};

const std::vector<FaultRow>& faultRows() {
    static const std::vector<FaultRow> rows = {
        // Answers to packets the radio receives; a read has none, so it is untouched.
        {"RejectOnce", [](Command, int k) { return Fault::reject(k, 1); }, true, Ending::Success, Ending::Success,
         Ending::Success},
        {"RejectTenTimes", [](Command, int k) { return Fault::reject(k, kMaxResends); }, true, Ending::Success,
         Ending::Success, Ending::Success},
        {"RejectElevenTimes", [](Command, int k) { return Fault::reject(k, kMaxResends + 1); }, true,
         Ending::Success, Ending::TooManyRejects, Ending::TooManyRejects},
        {"Abort", [](Command, int k) { return Fault::abortAt(k); }, true, Ending::Success, Ending::Aborted,
         Ending::Aborted},
        {"SyncLost", [](Command, int k) { return Fault::syncLostAt(k); }, true, Ending::Success, Ending::SyncLost,
         Ending::SyncLost},
        {"SilentFrom", [](Command, int k) { return Fault::silentFrom(k); }, true, Ending::ReadError,
         Ending::NoResponse, Ending::NoResponse},
        // Only a packet the radio sends can arrive in part.
        {"Partial", [](Command, int k) { return Fault::partial(k, 20); }, true, Ending::ReadError, Ending::Success,
         Ending::Success},
        // Faults of the commands and of every answer.
        {"FallbackOnly", [](Command, int) { return Fault::fallbackOnly(); }, false, Ending::Success,
         Ending::Success, Ending::Success},
        {"SilentAfterHandshake", [](Command, int) { return Fault::silentAfter(Command::Handshake); }, false,
         Ending::NoHandshake, Ending::NoHandshake, Ending::NoHandshake},
        // Bytes came, but never the acknowledgement: the box, and nothing after it.
        {"HandshakeAnsweredWrongly", [](Command, int) { return Fault::reply(Command::Handshake, {0x15}); }, false,
         Ending::NoHandshake, Ending::NoHandshake, Ending::NoHandshake,
         [](Command, int) { return Fault::reply(Command::Fallback, {0x06, 0x06}); }},
        {"SilentAfterCommand", [](Command c, int) { return Fault::silentAfter(c); }, false, Ending::Refused,
         Ending::Refused, Ending::Refused},
        {"CommandRefused", [](Command c, int) { return Fault::reply(c, {0x15}); }, false, Ending::Refused,
         Ending::Refused, Ending::Refused},
        // 100 ms are waited for the answer to "02" and "03", 25 ms for "04".
        {"LateBy50ms", [](Command, int) { return Fault::late(50); }, false, Ending::Success, Ending::Success,
         Ending::Refused},
        {"LateBy600ms", [](Command, int) { return Fault::late(600); }, false, Ending::Refused, Ending::Refused,
         Ending::Refused},
        {"DoubleAcknowledgement", [](Command, int) { return Fault::doubleAck(); }, false, Ending::Success,
         Ending::Success, Ending::Success},
    };
    return rows;
}

Command commandOf(Transfer t) {
    switch (t) {
    case Transfer::Read: return Command::Read;
    case Transfer::Write: return Command::Write;
    case Transfer::Flash: return Command::Flash;
    }
    return Command::Read;
}

Ending expectedEnding(const FaultRow& row, Transfer t) {
    switch (t) {
    case Transfer::Read: return row.read;
    case Transfer::Write: return row.write;
    case Transfer::Flash: return row.flash;
    }
    return row.read;
}

// The flash tells a transfer that failed from one that completed; its box
// says how it failed.
Ending asFlashReports(Ending e) {
    switch (e) {
    case Ending::Aborted:
    case Ending::SyncLost:
    case Ending::NoResponse:
    case Ending::TooManyRejects: return Ending::Failed;
    default: return e;
    }
}

struct Case {
    Transfer transfer;
    const FaultRow* row;
    Position position;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << name(c.transfer) << ", " << c.row->name << (c.position == Position::None ? "" : " at ")
        << name(c.position);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (Transfer t : {Transfer::Read, Transfer::Write, Transfer::Flash}) {
        for (const FaultRow& row : faultRows()) {
            if (!row.placed) {
                cases.push_back({t, &row, Position::None});
                continue;
            }
            for (Position p : {Position::First, Position::Second, Position::Middle, Position::Last})
                cases.push_back({t, &row, p});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    return std::string(name(c.transfer)) + "_" + c.row->name + (c.position == Position::None ? "" : "_At") +
           name(c.position);
}

// The one box each ending shows: title and first line; none for the others.
std::optional<std::pair<std::string, std::string>> messageOf(Ending e, Transfer t) {
    switch (e) {
    case Ending::Refused:
        if (t == Transfer::Flash) return {{"Communication Error", "Cannot Flash Radio..."}};
        return std::nullopt;
    case Ending::NoHandshake: return {{"Communication Error", "Cannot Communicate with Scanner..."}};
    case Ending::Aborted: return {{"Flash Error", "Scanner Aborted the Flashing Process!"}};
    case Ending::SyncLost: return {{"Flash Error", "Sync has been Lost!"}};
    case Ending::NoResponse: return {{"Flash Error", "No Resonse from Scanner...Flash Aborted!"}};
    case Ending::TooManyRejects: return {{"Flash Error", "Scanner Refused a Packet 11 Times...Flash Aborted!"}};
    default: return std::nullopt;
    }
}

Ending endingOf(ReadOutcome o) {
    switch (o) {
    case ReadOutcome::NoHandshake: return Ending::NoHandshake;
    case ReadOutcome::Refused: return Ending::Refused;
    case ReadOutcome::ReadError: return Ending::ReadError;
    case ReadOutcome::Complete: return Ending::Success;
    }
    return Ending::ReadError;
}

Ending endingOf(WriteOutcome o) {
    switch (o) {
    case WriteOutcome::Refused: return Ending::Refused;
    case WriteOutcome::Completed: return Ending::Success;
    case WriteOutcome::Aborted: return Ending::Aborted;
    case WriteOutcome::NoResponse: return Ending::NoResponse;
    case WriteOutcome::SyncLost: return Ending::SyncLost;
    case WriteOutcome::TooManyRejects: return Ending::TooManyRejects;
    }
    return Ending::NoResponse;
}

Ending endingOf(FlashOutcome o) {
    switch (o) {
    case FlashOutcome::NoHandshake: return Ending::NoHandshake;
    case FlashOutcome::Refused: return Ending::Refused;
    case FlashOutcome::Completed: return Ending::Success;
    case FlashOutcome::Failed: return Ending::Failed;
    default: return Ending::ReadError;  // the file and the port are not at fault here
    }
}

std::string closingCaption(Transfer t, bool success) {
    switch (t) {
    case Transfer::Read: return success ? "Read Complete" : "Read Error!";
    case Transfer::Write: return success ? "Write Complete" : "Write Aborted";
    case Transfer::Flash: return success ? "Flash Update was Successful!" : kFlashFailedCaption;
    }
    return {};
}

// The position of the last line equal to text, or -1.
long lastIndexOf(const RecordingView& view, const std::string& text) {
    const auto found = std::find(view.lines.rbegin(), view.lines.rend(), text);
    return found == view.lines.rend() ? -1 : static_cast<long>(view.lines.rend() - found) - 1;
}

// The bytes of a memory area, packet by packet, that the tool sends.
Bytes dataOf(const PacketTable& table) {
    Bytes data;
    for (int p = 0; p < table.count(); ++p) {
        const Packet& packet = table.packets[static_cast<std::size_t>(p)];
        data.insert(data.end(), packet.begin() + 2, packet.begin() + 2 + kPacketDataBytes);
    }
    return data;
}

class FaultMatrix : public ::testing::TestWithParam<Case> {
protected:
    FaultMatrix() {
        s.radio.setBytes(sim::kConfigStart, configBefore);
        s.radio.setBytes(sim::kFirmwareStart, firmwareBefore);
        Bytes firmware = patternBytes(kFlashLines * kFlashLineBytes, 23);
        EXPECT_TRUE(writeFlashFile(flashFile, firmware, "1.03 ").ok);
    }

    // What each transfer sends: the image's packets from C200, the flash
    // file's from D000.
    Bytes newData(Transfer t) const {
        PacketTable table;
        if (t == Transfer::Write) {
            table.blockAddress = kConfigBaseAddress;
            BuildPackets(imageBefore, table);
        } else {
            LineBuffer lines;
            EXPECT_TRUE(readLines(flashFile, lines).ok);
            buildFlashPackets(lines, table);
        }
        return dataOf(table);
    }

    // The radio's memory before, and the tool's image: different patterns
    // (none with FF, the erased value), so every byte shows where it came from.
    const Bytes configBefore = patternBytes(sim::kConfigEnd - sim::kConfigStart, 5);
    const Bytes firmwareBefore = patternBytes(sim::kFirmwareEnd - sim::kFirmwareStart, 7);
    const ScannerImage imageBefore = imageOf(patternBytes(kImageCells, 11));
    fixtures::ScratchFolder folder;
    const std::filesystem::path flashFile = folder.file(kFlashFileName);
    LinkSession s;
};

TEST_P(FaultMatrix, EndsAsTheSystemPromises) {
    const Case& c = GetParam();
    const int packets = packetsOf(c.transfer);
    const int k = packetAt(c.position, packets);
    const Ending expected = expectedEnding(*c.row, c.transfer);
    const bool success = expected == Ending::Success;

    s.radio.addFault(c.row->fault(commandOf(c.transfer), k));
    if (c.row->alsoFault) s.radio.addFault(c.row->alsoFault(commandOf(c.transfer), k));
    ScannerImage image = imageBefore;

    Ending ending = Ending::Success;
    switch (c.transfer) {
    case Transfer::Read: {
        LineBuffer lines;
        const ReadOutcome outcome = s.read(lines).outcome;
        if (outcome == ReadOutcome::Complete) ExtractPackets64(lines, image);  // as the window does
        ending = endingOf(outcome);
        break;
    }
    case Transfer::Write:
        // As the window does.
        ending = !handshakeSucceeded(s.ping()) ? Ending::NoHandshake
                                                         : endingOf(s.write(image).outcome);
        break;
    case Transfer::Flash:
        ending = endingOf(runFirmwareFlash(flashFile, s.link, s.clock, s.view, image, s.view).outcome);
        break;
    }
    const Ending reported = c.transfer == Transfer::Flash ? asFlashReports(expected) : expected;
    ASSERT_EQ(static_cast<int>(ending), static_cast<int>(reported)) << s.transcript() << s.view.text();

    // Never a hang.
    EXPECT_LT(s.clock.now(), kVirtualTimeBoundMs);

    // The right message, and only that one (after the flash's question).
    std::vector<RecordingView::Message> messages = s.view.messages;
    if (c.transfer == Transfer::Flash) {
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().title, "Flash Scanner Firmware");
        messages.erase(messages.begin());
    }
    const auto message = messageOf(expected, c.transfer);
    ASSERT_EQ(messages.size(), message ? 1u : 0u) << s.view.text();
    if (message) {
        EXPECT_EQ(messages[0].title, message->first);
        EXPECT_EQ(messages[0].lines.front(), message->second);
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    }

    // The window usable again: enabled, pointer normal, display hidden.
    EXPECT_TRUE(s.view.windowEnabled);
    EXPECT_GT(lastIndexOf(s.view, "pointer normal"), lastIndexOf(s.view, "pointer wait"));
    const bool shown = s.view.has("caption shown");
    EXPECT_EQ(shown, expected != Ending::NoHandshake && expected != Ending::Refused)
        << "the progress display belongs to a transfer that started";
    if (shown) {
        EXPECT_GT(lastIndexOf(s.view, "caption hidden"), lastIndexOf(s.view, "caption shown"));
        EXPECT_GT(lastIndexOf(s.view, "bar hidden"), lastIndexOf(s.view, "bar shown"));
        EXPECT_GT(lastIndexOf(s.view, "window enabled"), lastIndexOf(s.view, "window disabled"));
        EXPECT_EQ(s.view.caption, closingCaption(c.transfer, success)) << "the closing caption says how it went";
    }

    // The bar stays in its range, and after a failure where the transfer
    // stopped instead of filling up.
    const std::vector<int> bars = barValues(s.view);
    const int barMaximum = c.transfer == Transfer::Flash ? packets - 1 : kTransferBarMaximum;
    for (int v : bars) EXPECT_LE(v, barMaximum);
    if (shown && !success && !bars.empty()) {
        EXPECT_LE(*std::max_element(bars.begin(), bars.end()), std::max(k - 1, 0));
    }

    if (c.transfer == Transfer::Read) {
        // The tool sends nothing but its commands during a read.
        for (const Bytes& w : s.port.writes()) EXPECT_EQ(w.size(), 1u);
        if (success) {
            for (int cell = 0; cell < kImageCells; ++cell)
                ASSERT_EQ(image[cell], hexText(Bytes{configBefore[static_cast<std::size_t>(cell)]})) << "cell " << cell;
        } else {
            EXPECT_EQ(image.cells, imageBefore.cells) << "a read that did not complete loads nothing";
        }
        EXPECT_EQ(s.radio.configMemory(), configBefore) << "a read never changes the radio";
        EXPECT_EQ(s.radio.firmwareMemory(), firmwareBefore);
        return;
    }

    // The image: the write only reads it; the flash marks it invalid once
    // "04" CR has gone out, and touches nothing else.
    const bool commandSent = expected != Ending::NoHandshake;
    ScannerImage imageAfter = imageBefore;
    if (c.transfer == Transfer::Flash && commandSent) imageAfter[cell::ValidityMark] = "00";
    EXPECT_EQ(image.cells, imageAfter.cells);

    // What reached the radio: the new bytes in the acknowledged packets only.
    const bool sent = commandSent && expected != Ending::Refused;
    const int accepted = !sent ? 0 : success ? packets : k;
    const Bytes sentData = newData(c.transfer);
    const Bytes& memory = c.transfer == Transfer::Write ? s.radio.configMemory() : s.radio.firmwareMemory();
    const Bytes& before = c.transfer == Transfer::Write ? configBefore : firmwareBefore;
    const std::size_t written = static_cast<std::size_t>(accepted) * kPacketDataBytes;
    for (std::size_t i = 0; i < memory.size(); ++i) {
        if (i < written) {
            ASSERT_EQ(memory[i], sentData[i]) << "radio byte " << i << " of an acknowledged packet";
        } else {
            ASSERT_TRUE(memory[i] == before[i] || (c.transfer == Transfer::Flash && memory[i] == 0xFF))
                << "radio byte " << i << " changed, " << accepted << " packets acknowledged";
        }
    }
    EXPECT_EQ(c.transfer == Transfer::Write ? s.radio.firmwareMemory() : s.radio.configMemory(),
              c.transfer == Transfer::Write ? firmwareBefore : configBefore)
        << "the other memory area is never touched";
    const int completed = c.transfer == Transfer::Write ? s.radio.completedWrites() : s.radio.completedFlashes();
    EXPECT_EQ(completed, success ? 1 : 0);

    // The tool's writes: the packets in order, no packet past the failing
    // one, and the end byte only after a complete transfer.
    const int base = c.transfer == Transfer::Write ? kConfigBaseAddress : kFlashBaseAddress;
    std::vector<int> packetIndexes;
    for (const Bytes& w : s.port.writes()) {
        if (w.size() != static_cast<std::size_t>(kPacketBytes)) continue;
        packetIndexes.push_back((((w[0] << 8) | w[1]) - base) / kPacketDataBytes);
    }
    const int lastSent = packetIndexes.empty() ? -1 : packetIndexes.back();
    EXPECT_TRUE(std::is_sorted(packetIndexes.begin(), packetIndexes.end()));
    EXPECT_EQ(lastSent, !sent ? -1 : success ? packets - 1 : k);
    const auto endBytes = std::count(s.port.writes().begin(), s.port.writes().end(), Bytes{0xEE});
    EXPECT_EQ(endBytes, success ? 1 : 0);
    // Filler bytes only for a radio that stopped answering; one that refuses
    // still frames packets and would take them as one.
    const auto fillerBytes = std::count(s.port.writes().begin(), s.port.writes().end(), Bytes{0xFE});
    EXPECT_EQ(fillerBytes > 0, expected == Ending::NoResponse) << fillerBytes << " filler bytes";
}

INSTANTIATE_TEST_SUITE_P(Transfers, FaultMatrix, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace qzt::test
