// The sequences both front ends run: where a front end's own steps fall
// among the bytes on the wire, what each sequence reports, and what a
// verify and a read leave in the images.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/flash_file.h"
#include "image/configuration.h"
#include "link_session.h"
#include "operations/flash_operation.h"
#include "operations/read_operation.h"
#include "operations/verify_operation.h"
#include "operations/write_operation.h"
#include "support/default_images.h"
#include "support/scratch_folder.h"

namespace qzt::test {
namespace {

using sim::Command;
using sim::Fault;

constexpr int kFlashLines = 40;

// Where a front end's step ran: the number of the tool's writes before it.
struct StepsSeen {
    std::optional<std::size_t> prepared;
    std::optional<std::size_t> beforeTransfer;
    std::optional<std::size_t> starting;  // the flash's: just before cell 0 becomes "00"
    std::optional<std::size_t> stopped;
    int stoppedAtPacket = -1;
};

std::size_t firstWriteOf(const sim::MemoryPort& port, const Bytes& bytes) {
    const auto& writes = port.writes();
    return static_cast<std::size_t>(std::find(writes.begin(), writes.end(), bytes) - writes.begin());
}

bool wrote(const sim::MemoryPort& port, const Bytes& bytes) { return firstWriteOf(port, bytes) < port.writes().size(); }

enum class Operation { Write, Flash };

struct StepRow {
    const char* name;
    Operation operation;
    std::optional<Fault> fault;
    bool prepareAgrees;
    // What the sequence reports: the write's stage and outcome, or the flash's outcome.
    WriteStage stage;
    WriteOutcome write;
    FlashOutcome flash;
    int stoppedAt;  // the packet the stop step was told of; -1: not told
    bool filler;    // the radio fell silent and gets filler bytes
};

void PrintTo(const StepRow& row, std::ostream* os) { *os << row.name; }

// One operation of a row over a simulated radio, with steps that note when they ran.
struct SequenceRun {
    SequenceRun() { EXPECT_TRUE(writeFlashFile(flashFile, patternBytes(kFlashLines * kFlashLineBytes, 23), "1.03 ").ok); }

    void run(const StepRow& row, bool settle = false) {
        if (row.fault) s.radio.addFault(*row.fault);
        const auto note = [this] { return s.port.writes().size(); };
        WriteSteps steps;
        steps.settle = settle;
        steps.stopped = [this, note](const TransferResult& t) {
            seen.stopped = note();
            seen.stoppedAtPacket = t.packetIndex;
        };
        if (row.operation == Operation::Write) {
            steps.prepare = [this, note, agrees = row.prepareAgrees] {
                seen.prepared = note();
                return agrees;
            };
            steps.beforeTransfer = [this, note](const ScannerImage&) { seen.beforeTransfer = note(); };
            written = writeConfiguration(s.link, image, steps);
        } else {
            const auto lines = std::make_unique<LineBuffer>();
            EXPECT_FALSE(readFlashFile(flashFile, *lines).has_value());
            FlashSteps flashSteps;
            static_cast<TransferSteps&>(flashSteps) = steps;
            flashSteps.starting = [this, note] {
                seen.starting = note();
                validityMarkWhenStarting = image[cell::ValidityMark];
            };
            flashed = flashFirmware(*lines, s.link, s.clock, s.view, image, flashSteps);
        }
    }
    bool transferStarted(const StepRow& row) const {
        return row.operation == Operation::Write ? written.transferStarted() : flashed.transferStarted();
    }

    fixtures::ScratchFolder folder;
    const std::filesystem::path flashFile = folder.file(kFlashFileName);
    ScannerImage image = imageOf(patternBytes(kImageCells, 11));
    LinkSession s;
    StepsSeen seen;
    std::string validityMarkWhenStarting;
    ScannerWrite written;
    FlashResult flashed;
};

class SequenceSteps : public ::testing::TestWithParam<StepRow> {};

TEST_P(SequenceSteps, FrontEndStepsRunAtTheirPlaceAmongTheBytes) {
    const StepRow& row = GetParam();
    SequenceRun r;
    r.run(row);
    const sim::MemoryPort& port = r.s.port;
    const StepsSeen& seen = r.seen;

    if (row.operation == Operation::Write) {
        const ScannerWrite& written = r.written;
        EXPECT_EQ(written.stage, row.stage) << r.s.transcript();
        if (row.stage == WriteStage::Written) {
            EXPECT_EQ(written.write.outcome, row.write) << r.s.transcript();
        }
        EXPECT_EQ(written.completed(), row.stage == WriteStage::Written && row.write == WriteOutcome::Completed);

        // The check runs once the radio has shaken hands, just before "03"
        // CR; a refusal sends nothing more.
        const Bytes command = {'3'};
        EXPECT_EQ(seen.prepared.has_value(), row.stage != WriteStage::NoHandshake);
        EXPECT_EQ(wrote(port, command), row.stage == WriteStage::Written);
        if (seen.prepared && wrote(port, command)) {
            EXPECT_EQ(*seen.prepared, firstWriteOf(port, command) - 1);
        }
        if (row.stage == WriteStage::NotPrepared) {
            EXPECT_EQ(port.writes().size(), *seen.prepared);
        }

        // The step before the transfer runs only once the radio took "03" CR,
        // before the first packet.
        EXPECT_EQ(seen.beforeTransfer.has_value(), written.transferStarted());
        if (seen.beforeTransfer) {
            EXPECT_EQ(*seen.beforeTransfer, firstWriteOf(port, Bytes{'\r'}) + 1);
        }
    } else {
        EXPECT_EQ(r.flashed.outcome, row.flash) << r.s.transcript();
        // The flash has started once the radio shook hands, before "04" CR;
        // the front end keeps what it must there, while the image is as it was.
        const Bytes command = {'4'};
        EXPECT_EQ(seen.starting.has_value(), row.flash != FlashOutcome::NoHandshake);
        EXPECT_EQ(wrote(port, command), seen.starting.has_value());
        if (seen.starting) {
            EXPECT_EQ(*seen.starting, firstWriteOf(port, command) - 1);
            EXPECT_NE(r.validityMarkWhenStarting, "00");
            EXPECT_EQ(r.image[cell::ValidityMark], "00");
        }
    }

    // A stop is told once, of the packet it happened at, and before the
    // first filler byte of a silent radio.
    EXPECT_EQ(seen.stoppedAtPacket, row.stoppedAt);
    EXPECT_EQ(wrote(port, Bytes{0xFE}), row.filler);
    if (row.filler && seen.stopped) {
        EXPECT_EQ(*seen.stopped, firstWriteOf(port, Bytes{0xFE}));
    }

    // Whatever happened, the window is usable again.
    EXPECT_TRUE(r.s.view.windowEnabled);
}

const StepRow kStepRows[] = {
    {"WriteCompletes", Operation::Write, std::nullopt, true, WriteStage::Written, WriteOutcome::Completed,
     FlashOutcome::Completed, -1, false},
    {"WriteWithoutHandshake", Operation::Write, Fault::silentAfter(Command::Handshake), true,
     WriteStage::NoHandshake, WriteOutcome::Refused, FlashOutcome::Completed, -1, false},
    {"WriteCheckRefuses", Operation::Write, std::nullopt, false, WriteStage::NotPrepared, WriteOutcome::Refused,
     FlashOutcome::Completed, -1, false},
    {"WriteCommandRefused", Operation::Write, Fault::reply(Command::Write, {0x15}), true, WriteStage::Written,
     WriteOutcome::Refused, FlashOutcome::Completed, -1, false},
    {"WriteRadioFallsSilent", Operation::Write, Fault::silentFrom(3), true, WriteStage::Written,
     WriteOutcome::NoResponse, FlashOutcome::Completed, 3, true},
    {"WriteRadioAborts", Operation::Write, Fault::abortAt(2), true, WriteStage::Written, WriteOutcome::Aborted,
     FlashOutcome::Completed, 2, false},
    {"FlashCompletes", Operation::Flash, std::nullopt, true, WriteStage::Written, WriteOutcome::Completed,
     FlashOutcome::Completed, -1, false},
    {"FlashCommandRefused", Operation::Flash, Fault::reply(Command::Flash, {0x15}), true, WriteStage::Written,
     WriteOutcome::Completed, FlashOutcome::Refused, -1, false},
    {"FlashRadioFallsSilent", Operation::Flash, Fault::silentFrom(1), true, WriteStage::Written,
     WriteOutcome::Completed, FlashOutcome::Failed, 1, true},
    {"FlashWithoutHandshake", Operation::Flash, Fault::silentAfter(Command::Handshake), true, WriteStage::Written,
     WriteOutcome::Completed, FlashOutcome::NoHandshake, -1, false},
    {"FlashLosesSync", Operation::Flash, Fault::syncLostAt(0), true, WriteStage::Written, WriteOutcome::Completed,
     FlashOutcome::Failed, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, SequenceSteps, ::testing::ValuesIn(kStepRows),
                         [](const ::testing::TestParamInfo<StepRow>& info) { return std::string(info.param.name); });

// The quiet spell after EE is the sequence's only for a front end that asks
// for it, and only after a transfer that started.
TEST(SequenceSettle, WaitsAfterTheTransferOnlyWhenAsked) {
    for (const StepRow& row : kStepRows) {
        SequenceRun plain;
        plain.run(row, false);
        SequenceRun settled;
        settled.run(row, true);
        EXPECT_EQ(settled.s.clock.now() - plain.s.clock.now(), settled.transferStarted(row) ? kSettleAfterTransferMs : 0)
            << row.name;
    }
}

// Verify Scanner and varnell-cli verify read the same way and compare as
// each tells it: a radio that stores no band differs for the cells only.
TEST(VerifySequence, ComparesByFieldOrByCell) {
    ScannerImage toSend = fixtures::imageOfDataFile("default_9160UHF.qzt");
    Configuration fields = decodeConfiguration(toSend);
    fields.bandIndex = 1;
    ASSERT_EQ(encodeConfiguration(fields, toSend), EncodeResult::Ok);
    ScannerImage held = toSend;
    held[cell::Band] = "FF";
    Bytes memory;
    for (int k = 0; k < sentCellCount(held); ++k)
        memory.push_back(held[k].empty() ? 0 : static_cast<std::uint8_t>(std::stoi(held[k], nullptr, 16)));

    struct Row {
        VerifyComparison comparison;
        bool same;
        std::vector<int> differingCells;
    };
    const Row rows[] = {{VerifyComparison::ByField, true, {}}, {VerifyComparison::ByCell, false, {cell::Band}}};
    for (const Row& row : rows) {
        LinkSession s;
        s.radio.setBytes(sim::kConfigStart, memory);
        const VerifyResult verified = verifyConfiguration(s.link, toSend, row.comparison);
        ASSERT_EQ(verified.read.outcome, ReadOutcome::Complete) << s.transcript();
        EXPECT_EQ(verified.held[cell::Band], "FF");
        EXPECT_GT(verified.comparison.comparedCells, cell::Band);
        EXPECT_EQ(verified.same(), row.same);
        std::vector<int> cells;
        for (const CellDifference& d : verified.comparison.cells) cells.push_back(d.cell);
        EXPECT_EQ(cells, row.differingCells);
        EXPECT_EQ(verified.comparison.radioStoresNoBand, row.comparison == VerifyComparison::ByField);
    }
}

TEST(VerifySequence, AReadThatFailedComparesNothing) {
    LinkSession s;
    s.radio.addFault(Fault::silentFrom(2));
    const ScannerImage toSend = imageOf(patternBytes(kImageCells, 11));
    const VerifyResult verified = verifyConfiguration(s.link, toSend, VerifyComparison::ByCell);
    EXPECT_EQ(verified.read.outcome, ReadOutcome::ReadError);
    EXPECT_EQ(verified.read.packetIndex, 2);
    EXPECT_FALSE(verified.same());
    EXPECT_EQ(verified.comparison.comparedCells, 0);
    EXPECT_EQ(verified.held.cells, ScannerImage{}.cells) << "nothing of a broken read is kept";
}

// Only a complete read reaches the image, and it replaces only the cells
// the radio sent.
TEST(ReadSequence, LoadsACompleteReadOverTheImageAndNothingElse) {
    struct Row {
        const char* name;
        std::optional<Fault> fault;
        ReadOutcome outcome;
        int cellsReplaced;
    };
    const Row rows[] = {
        {"Complete", std::nullopt, ReadOutcome::Complete, 2 * kPacketDataBytes},
        {"ReadError", Fault::silentFrom(1), ReadOutcome::ReadError, 0},
        {"Refused", Fault::reply(Command::Read, {0x15}), ReadOutcome::Refused, 0},
    };
    const Bytes radioMemory = patternBytes(sim::kConfigEnd - sim::kConfigStart, 5);
    const ScannerImage before = imageOf(patternBytes(kImageCells, 11));
    for (const Row& row : rows) {
        LinkSession s;
        s.radio.setBytes(sim::kConfigStart, radioMemory);
        s.radio.setReadPackets(2);
        if (row.fault) s.radio.addFault(*row.fault);
        ScannerImage image = before;
        const auto lines = std::make_unique<LineBuffer>();
        const ReadResult read = readConfiguration(s.link, *lines, image);
        EXPECT_EQ(read.outcome, row.outcome) << row.name;
        EXPECT_EQ(read.cellsRead, row.cellsReplaced) << row.name;
        for (int k = 0; k < kImageCells; ++k) {
            const std::string expected =
                k < row.cellsReplaced ? hexText(Bytes{radioMemory[static_cast<std::size_t>(k)]}) : before[k];
            ASSERT_EQ(image[k], expected) << row.name << ", cell " << k;
        }
    }
}

}  // namespace
}  // namespace qzt::test
