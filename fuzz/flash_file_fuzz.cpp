// Any bytes as "qztflash.dat": read, checked, and when accepted, its version
// and packets taken; the packets carry exactly the file's data bytes.
#include <cstddef>
#include <cstdint>

#include "firmware/flash_file.h"
#include "support/fuzz_check.h"
#include "support/scratch_folder.h"

using namespace qzt;

namespace {

// Any other character counts as 0, the same as a missing one.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Data byte j of a line as the format defines it; missing characters count 0.
std::uint8_t dataByte(const std::string& line, int j) {
    // Data begins after the first 8 characters of a line. Byte j is the two hex characters
    // starting at 8 + 2j, so byte 3 is read from characters 14 and 15.
    const std::size_t at = 8 + 2 * static_cast<std::size_t>(j);
    unsigned value = 0;
    for (std::size_t c = at; c < at + 2 && c < line.size(); ++c) value = value * 16 + hexDigit(line[c]);
    return static_cast<std::uint8_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::writeScratchFile(kFlashFileName, data, size);

    LineBuffer lines;
    if (!readLines(input, lines).ok) return 0;
    const FlashValidation validation = validateFlashLines(lines);
    FUZZ_CHECK(!validation.explain().empty());
    // The yes-or-no check and the detailed validation must agree, and even an accepted file has an
    // explanation.
    FUZZ_CHECK(checkFlashLines(lines).ok == validation.ok());
    if (!validation.ok()) return 0;

    const int count = lines.count();
    FUZZ_CHECK(count >= 1 && count <= kMaxFlashLines);
    FUZZ_CHECK(flashVersion(lines).size() == static_cast<std::size_t>(kFlashVersionLength));

    PacketTable table;
    const int packets = buildFlashPackets(lines, table);
    // The packet count is the line count divided by kFlashLinesPerPacket, rounded up.
    FUZZ_CHECK(packets == (count + kFlashLinesPerPacket - 1) / kFlashLinesPerPacket);
    FUZZ_CHECK(table.count() == packets);
    for (int p = 0; p < packets; ++p) {
        const Packet& packet = table.packets[static_cast<std::size_t>(p)];
        const int address = kFlashBaseAddress + p * kPacketDataBytes;
        // The first two bytes are the packet's address, high byte first, kPacketDataBytes past the
        // packet before it. Bytes 66 and 67 are fixed.
        FUZZ_CHECK(packet[0] == (address >> 8) && packet[1] == (address & 0xFF));
        FUZZ_CHECK(packet[66] == 0xCC && packet[67] == 0x0D);
        for (int b = 0; b < kPacketDataBytes; ++b) {
            const int line = p * kFlashLinesPerPacket + b / kFlashLineBytes;
            // Data byte b comes from line p*kFlashLinesPerPacket + b/kFlashLineBytes, at byte b %
            // kFlashLineBytes; a last packet reaching past the final line is padded with 0.
            const std::uint8_t expected = line < count ? dataByte(lines[line], b % kFlashLineBytes) : 0;
            FUZZ_CHECK(packet[static_cast<std::size_t>(2 + b)] == expected);
        }
    }
    return 0;
}
