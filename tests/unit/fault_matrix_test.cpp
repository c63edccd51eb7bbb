// Every fault the simulated radio can show, during every transfer, at the
// first, second, middle and last packet. Whatever the radio does, the
// operation ends with its own message, the window enabled, the progress
// display hidden, and within a bounded (virtual) time; and it keeps these
// promises about the data:
//
//   read   a complete read loads the radio's memory into the image; any
//          other ending leaves the image exactly as it was.
//   write  the radio holds the new bytes in the packets it acknowledged and
//          its old bytes everywhere else; the end byte EE goes out only after
//          the last packet was acknowledged; after a failure no packet past
//          the failing one is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/extract_packets.h"
#include "link_session.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

enum class Transfer { Read, Write };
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
    TooManyRejects,  // the same message, after ten resends
};

const char* name(Transfer t) { return t == Transfer::Read ? "Read" : "Write"; }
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

// Packets the radio sends in a read (C200..CFBF), and that a full image
// gives to the write (cells 0..3455).
constexpr int kReadPackets = sim::kDefaultReadPackets;
constexpr int kWritePackets = kImagePackets;
// Far above the slowest legal run (a full read with the radio's pauses is
// about 25 s; a write with ten resends and the filler about 30 s).
constexpr double kVirtualTimeBoundMs = 120000;

int packetsOf(Transfer t) { return t == Transfer::Read ? kReadPackets : kWritePackets; }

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
// transfer's command ("02" or "03").
struct FaultRow {
    const char* name;
    std::function<Fault(Command command, int packet)> fault;
    bool placed;      // at a packet, so it runs at each position
    Ending read;      // the radio sends the packets
    Ending transfer;  // the radio receives them (write)
};

const std::vector<FaultRow>& faultRows() {
    static const std::vector<FaultRow> rows = {
        // Answers to packets the radio receives; a read has none, so it is untouched.
        {"RejectOnce", [](Command, int k) { return Fault::reject(k, 1); }, true, Ending::Success, Ending::Success},
        {"RejectTenTimes", [](Command, int k) { return Fault::reject(k, kMaxResends); }, true, Ending::Success, Ending::Success},
        {"RejectElevenTimes", [](Command, int k) { return Fault::reject(k, kMaxResends + 1); }, true, Ending::Success,
         Ending::TooManyRejects},
        {"Abort", [](Command, int k) { return Fault::abortAt(k); }, true, Ending::Success, Ending::Aborted},
        {"SyncLost", [](Command, int k) { return Fault::syncLostAt(k); }, true, Ending::Success, Ending::SyncLost},
        {"SilentFrom", [](Command, int k) { return Fault::silentFrom(k); }, true, Ending::ReadError, Ending::NoResponse},
        // Only a packet the radio sends can arrive in part.
        {"Partial", [](Command, int k) { return Fault::partial(k, 20); }, true, Ending::ReadError, Ending::Success},
        // Faults of the commands and of every answer.
        {"FallbackOnly", [](Command, int) { return Fault::fallbackOnly(); }, false, Ending::Success, Ending::Success},
        {"SilentAfterHandshake", [](Command, int) { return Fault::silentAfter(Command::Handshake); }, false,
         Ending::NoHandshake, Ending::NoHandshake},
        {"SilentAfterCommand", [](Command c, int) { return Fault::silentAfter(c); }, false, Ending::Refused,
         Ending::Refused},
        {"CommandRefused", [](Command c, int) { return Fault::reply(c, {0x15}); }, false, Ending::Refused,
         Ending::Refused},
        {"LateBy50ms", [](Command, int) { return Fault::late(50); }, false, Ending::Success, Ending::Success},
        {"LateBy600ms", [](Command, int) { return Fault::late(600); }, false, Ending::Refused, Ending::Refused},
        {"DoubleAcknowledgement", [](Command, int) { return Fault::doubleAck(); }, false, Ending::Success, Ending::Success},
    };
    return rows;
}

Command commandOf(Transfer t) { return t == Transfer::Read ? Command::Read : Command::Write; }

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
    for (Transfer t : {Transfer::Read, Transfer::Write}) {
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
std::optional<std::pair<std::string, std::string>> messageOf(Ending e) {
    switch (e) {
    case Ending::NoHandshake: return {{"Communication Error", "Cannot Communicate with Scanner..."}};
    case Ending::Aborted: return {{"Flash Error", "Scanner Aborted the Flashing Process!"}};
    case Ending::SyncLost: return {{"Flash Error", "Sync has been Lost!"}};
    case Ending::NoResponse:
    case Ending::TooManyRejects: return {{"Flash Error", "No Resonse from Scanner...Flash Aborted!"}};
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

std::vector<int> barValues(const RecordingView& view) {
    std::vector<int> values;
    for (const std::string& line : view.linesStartingWith("bar ")) {
        if (line.find_first_not_of("0123456789", 4) == std::string::npos) values.push_back(std::stoi(line.substr(4)));
    }
    return values;
}

// The position of the last line equal to text, or -1.
long lastIndexOf(const RecordingView& view, const std::string& text) {
    const auto found = std::find(view.lines.rbegin(), view.lines.rend(), text);
    return found == view.lines.rend() ? -1 : static_cast<long>(view.lines.rend() - found) - 1;
}

class FaultMatrix : public ::testing::TestWithParam<Case> {
protected:
    // The radio's memory before the transfer, and the tool's image: two
    // different patterns, so every cell shows where it came from.
    const Bytes radioBefore = patternBytes(sim::kConfigEnd - sim::kConfigStart, 5);
    const ScannerImage imageBefore = imageOf(patternBytes(kImageCells, 11));
    LinkSession s;
};

TEST_P(FaultMatrix, EndsAsTheSystemPromises) {
    const Case& c = GetParam();
    const int packets = packetsOf(c.transfer);
    const int k = packetAt(c.position, packets);
    const Ending expected = c.transfer == Transfer::Read ? c.row->read : c.row->transfer;

    s.radio.setBytes(sim::kConfigStart, radioBefore);
    s.radio.addFault(c.row->fault(commandOf(c.transfer), k));
    ScannerImage image = imageBefore;

    Ending ending;
    if (c.transfer == Transfer::Read) {
        LineBuffer lines;
        const ReadOutcome outcome = s.link.ReadScanner(lines);
        if (outcome == ReadOutcome::Complete) ExtractPackets64(lines, image);  // as the window does
        ending = endingOf(outcome);
    } else {
        ending = s.link.PingRadio().empty() ? Ending::NoHandshake : endingOf(s.link.WriteUserFlash(image));
    }
    ASSERT_EQ(static_cast<int>(ending), static_cast<int>(expected)) << s.transcript() << s.view.text();

    // Never a hang.
    EXPECT_LT(s.clock.now(), kVirtualTimeBoundMs);

    // The right message, and only that one.
    const auto message = messageOf(expected);
    ASSERT_EQ(s.view.messages.size(), message ? 1u : 0u) << s.view.text();
    if (message) {
        EXPECT_EQ(s.view.messages[0].title, message->first);
        EXPECT_EQ(s.view.messages[0].lines.front(), message->second);
        EXPECT_EQ(s.view.messages[0].icon, MessageIcon::Warning);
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
    }

    // The bar never passes its maximum, and after a failure it stays where
    // the transfer stopped instead of filling up.
    const std::vector<int> bars = barValues(s.view);
    for (int v : bars) EXPECT_LE(v, kTransferBarMaximum);
    const bool failedInTransfer = shown && expected != Ending::Success;
    if (failedInTransfer && !bars.empty()) EXPECT_LE(*std::max_element(bars.begin(), bars.end()), std::max(k - 1, 0));

    // The closing caption says how it went.
    if (shown) {
        const std::string closing = c.transfer == Transfer::Read
                                        ? (expected == Ending::Success ? "Read Complete" : "Read Error!")
                                        : (expected == Ending::Success ? "Write Complete" : "Write Aborted");
        EXPECT_EQ(s.view.caption, closing);
    }

    if (c.transfer == Transfer::Read) {
        // The tool sends nothing but its commands during a read.
        for (const Bytes& w : s.port.writes()) EXPECT_EQ(w.size(), 1u);
        if (expected == Ending::Success) {
            for (int cell = 0; cell < kImageCells; ++cell)
                ASSERT_EQ(image[cell], hexText(Bytes{radioBefore[static_cast<std::size_t>(cell)]})) << "cell " << cell;
        } else {
            EXPECT_EQ(image.cells, imageBefore.cells) << "a read that did not complete loads nothing";
        }
        EXPECT_EQ(s.radio.configMemory(), radioBefore) << "a read never changes the radio";
        return;
    }

    // Write: what reached the radio.
    const bool sent = expected != Ending::NoHandshake && expected != Ending::Refused;
    const int accepted = !sent ? 0 : expected == Ending::Success ? packets : k;
    const Bytes newBytes = [&] {
        Bytes b;
        for (int cell = 0; cell < kImageCells; ++cell) b.push_back(static_cast<std::uint8_t>(cellValue(image[cell])));
        return b;
    }();
    const Bytes& memory = s.radio.configMemory();
    for (std::size_t i = 0; i < memory.size(); ++i) {
        const bool written = i < static_cast<std::size_t>(accepted) * kPacketDataBytes;
        ASSERT_EQ(memory[i], written ? newBytes[i] : radioBefore[i])
            << "radio byte " << i << " (" << accepted << " packets acknowledged)";
    }
    EXPECT_EQ(s.radio.completedWrites(), expected == Ending::Success ? 1 : 0);

    // The tool's writes: the packets in order, no packet past the failing
    // one, and the end byte only after a complete transfer.
    std::vector<int> packetIndexes;
    for (const Bytes& w : s.port.writes()) {
        if (w.size() != static_cast<std::size_t>(kPacketBytes)) continue;
        const int address = (w[0] << 8) | w[1];
        packetIndexes.push_back((address - kConfigBaseAddress) / kPacketDataBytes);
    }
    const int lastSent = packetIndexes.empty() ? -1 : packetIndexes.back();
    EXPECT_TRUE(std::is_sorted(packetIndexes.begin(), packetIndexes.end()));
    EXPECT_EQ(lastSent, !sent ? -1 : expected == Ending::Success ? packets - 1 : k);
    const auto endBytes = std::count(s.port.writes().begin(), s.port.writes().end(), Bytes{0xEE});
    EXPECT_EQ(endBytes, expected == Ending::Success ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Transfers, FaultMatrix, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace qzt::test
