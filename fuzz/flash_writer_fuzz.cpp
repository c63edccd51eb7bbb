// Any firmware bytes and version: what the writer accepts, the reader accepts
// with the same version, and the packets carry the firmware outside the
// bytes the format takes (marker, version, check value).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "firmware/flash_file.h"
#include "support/fuzz_check.h"
#include "support/scratch_folder.h"

using namespace qzt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first kFlashVersionLength bytes are the version, and the rest is the firmware, which may
    // be empty.
    if (size < static_cast<std::size_t>(kFlashVersionLength)) return 0;
    const std::string version(reinterpret_cast<const char*>(data), kFlashVersionLength);
    const std::span<const std::uint8_t> firmware(data + kFlashVersionLength, size - kFlashVersionLength);

    const auto path = fuzz::scratchFolder() / kFlashFileName;
    if (!writeFlashFile(path, firmware, version).ok) return 0;

    LineBuffer lines;
    FUZZ_CHECK(readLines(path, lines).ok);
    FUZZ_CHECK(validateFlashLines(lines).ok());
    FUZZ_CHECK(flashVersion(lines) == version);

    const int count = lines.count();
    // The file holds one line per kFlashLineBytes of firmware, rounded up.
    FUZZ_CHECK(count == static_cast<int>((firmware.size() + kFlashLineBytes - 1) / kFlashLineBytes));
    PacketTable table;
    const int packets = buildFlashPackets(lines, table);
    // The offset of the check value in the last line, counted in the same data-byte positions as
    // the packets.
    const int checkAt = (count - 1) * kFlashLineBytes + kFlashCheckValueByte;
    for (int p = 0; p < packets; ++p) {
        for (int b = 0; b < kPacketDataBytes; ++b) {
            const int at = p * kPacketDataBytes + b;
            // Skips the bytes up to and including kFlashVersionLength and the two bytes of the
            // check value, which the format takes; every other byte is the firmware, or 0 past its
            // end.
            if (at <= kFlashVersionLength || at == checkAt || at == checkAt + 1) continue;
            const std::uint8_t expected = at < static_cast<int>(firmware.size()) ? firmware[static_cast<std::size_t>(at)] : 0;
            FUZZ_CHECK(table.packets[static_cast<std::size_t>(p)][static_cast<std::size_t>(2 + b)] == expected);
        }
    }
    return 0;
}
