// The link fed with whatever the radio might send. The first byte picks the
// operation (handshake, read, write, flash: bits 0-1) and a failure of the
// port itself (bits 2-3: none, open fails, a write fails, the device
// vanishes; for the last two the next byte is the write it happens at); the
// rest is the radio's script (support/scripted_port.h). However the radio
// and the port behave, the operation ends within its bounded time, leaves
// the window usable and a failed port closed, stores no cell past the image
// and no line past the read's last, and sends only the packets it was
// given, in order; the flash changes no cell of the image but the mark.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/transfer_messages.h"
#include "files/line_buffer.h"
#include "files/config_file.h"
#include "firmware/flash_file.h"
#include "firmware/flash_procedure.h"
#include "image/scanner_image.h"
#include "link/extract_packets.h"
#include "link/packet_table.h"
#include "link/scanner_link.h"
#include "sim/virtual_clock.h"
#include "support/checking_view.h"
#include "support/fuzz_check.h"
#include "support/scratch_folder.h"
#include "support/scripted_port.h"

using namespace qzt;

namespace {

// Worst cases in virtual time, from the fixed sleeps and poll counts.
constexpr double kHandshakeBoundMs = 300 + 100 + 30 * 100 + 100 + 100;
constexpr double kReadBoundMs = 100 + 101 * (101 * 10) + 2000 + 76 * 50 + 1000;
constexpr double kResyncBoundMs = 71 * 25;
double transferBoundMs(int packets) {
    return 100 + packets * (kMaxResends + 1) * (81 * 25.0) + kResyncBoundMs + 76 * 50 + 2000;
}

const std::string kSentinel = "not touched";

enum class Operation { Handshake, Read, Write, Flash };

ScannerImage patternImage() {
    ScannerImage image;
    for (int k = 0; k < kImageCells; ++k) image[k] = hexByte(k * 7 + 1);
    image[0] = "A5";
    return image;
}

// A flash file of 19 lines (5 packets), written once for the process.
const std::filesystem::path& flashFile() {
    static const std::filesystem::path path = [] {
        std::vector<std::uint8_t> firmware(300);
        for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<std::uint8_t>(i * 13);
        const auto file = fuzz::scratchFolder() / kFlashFileName;
        FUZZ_CHECK(writeFlashFile(file, firmware, "1.00 ").ok);
        return file;
    }();
    return path;
}

PacketTable flashTable() {
    LineBuffer lines;
    FUZZ_CHECK(readLines(flashFile(), lines).ok);
    PacketTable table;
    buildFlashPackets(lines, table);
    return table;
}

// Every 68-byte write is a packet of the table, the first one first, and
// each after the one before it or the one before it again (a resend).
void checkPacketsSent(const std::vector<Bytes>& writes, const PacketTable& table) {
    int last = -1;
    for (const Bytes& write : writes) {
        if (write.size() != static_cast<std::size_t>(kPacketBytes)) {
            FUZZ_CHECK(write.size() == 1);  // commands go a character a write
            continue;
        }
        const int count = table.count();
        int index = -1;
        for (int p = std::max(last, 0); p < count && p <= last + 1; ++p) {
            const Packet& packet = table.packets[static_cast<std::size_t>(p)];
            if (std::equal(packet.begin(), packet.end(), write.begin())) index = p;
        }
        FUZZ_CHECK(index >= 0);
        last = index;
    }
}

// One operation as the window runs it; a port failure leaves as PortError,
// except from the flash procedure, which reports it itself.
void run(Operation operation, ScannerLink& link, fuzz::ScriptedPort& port, sim::VirtualClock& clock,
         fuzz::CheckingView& view) {
    switch (operation) {
    case Operation::Handshake: {
        pingRadioAndTell(link, view);
        FUZZ_CHECK(clock.now() <= kHandshakeBoundMs);
        break;
    }
    case Operation::Read: {
        LineBuffer lines;
        for (std::string& line : lines.lines) line = kSentinel;
        const ReadOutcome outcome = readScannerAndTell(link, lines, view).outcome;
        FUZZ_CHECK(clock.now() <= kHandshakeBoundMs + kReadBoundMs);
        // The tool sends nothing but its commands during a read.
        for (const Bytes& write : port.writes()) FUZZ_CHECK(write.size() == 1);
        if (outcome == ReadOutcome::Complete) {
            const int n = lines.count();
            FUZZ_CHECK(n <= kMaxReadPackets);
            for (int i = n + 1; i < kLineBufferSize; ++i) FUZZ_CHECK(lines[i] == kSentinel);
            ScannerImage image = patternImage();
            const ScannerImage before = image;
            const int cells = ExtractPackets64(lines, image);
            FUZZ_CHECK(cells <= kImageCells);
            for (int k = cells; k < kImageCells; ++k) FUZZ_CHECK(image[k] == before[k]);
        }
        break;
    }
    case Operation::Write: {
        const ScannerImage image = patternImage();
        PacketTable expected;
        expected.blockAddress = kConfigBaseAddress;
        FUZZ_CHECK(BuildPackets(image, expected) <= kImagePackets);
        // Whether it ends or the port fails midway, what went out is in order.
        auto checkSent = [&] {
            FUZZ_CHECK(clock.now() <= kHandshakeBoundMs + transferBoundMs(kImagePackets));
            checkPacketsSent(port.writes(), expected);
        };
        try {
            if (!pingRadioAndTell(link, view).empty()) writeScannerAndTell(link, image, {}, view);
        } catch (const PortError&) {
            checkSent();
            throw;
        }
        checkSent();
        break;
    }
    case Operation::Flash: {
        ScannerImage image = patternImage();
        const ScannerImage before = image;
        const PacketTable table = flashTable();
        runFirmwareFlash(flashFile(), link, clock, view, image, view);
        FUZZ_CHECK(clock.now() <= kHandshakeBoundMs + transferBoundMs(table.count()));
        checkPacketsSent(port.writes(), table);
        // Only the validity mark may change, and only to "00".
        FUZZ_CHECK(image[0] == before[0] || image[0] == "00");
        for (int k = 1; k < kImageCells; ++k) FUZZ_CHECK(image[k] == before[k]);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto operation = static_cast<Operation>(data[0] % 4);
    const auto fault = static_cast<fuzz::PortFault>((data[0] >> 2) % 4);
    std::size_t at = 1;
    int faultWrite = 0;
    if (fault == fuzz::PortFault::WriteFails || fault == fuzz::PortFault::DeviceVanishes) {
        if (size < 2) return 0;
        faultWrite = 1 + data[at++];
    }

    sim::VirtualClock clock;
    fuzz::ScriptedPort port(data + at, size - at, clock, fault, faultWrite);
    fuzz::CheckingView view;
    ScannerLink link(port, clock, view);

    try {
        run(operation, link, port, clock, view);
    } catch (const PortError&) {
        // The window reports it; the link has closed the port, so the next
        // command looks the device up afresh.
        FUZZ_CHECK(port.failures() > 0);
        FUZZ_CHECK(!port.isOpen());
    }
    if (port.failures() > 0) FUZZ_CHECK(!port.isOpen());
    view.checkIdle();
    return 0;
}
