#pragma once
// The flash file "qztflash.dat": configuration-file lines whose sixteen data
// bytes (characters 9..40) are firmware for D000h + 16 * line.
//
//   line 0,    data byte 0        "A5", the marker (exact text)
//   line 0,    data bytes 1..5    the version, one character code per byte
//   last line, data bytes 14..15  the check value, four upper-case hex digits
//
// Every byte, these included, is firmware and goes to the radio: an image
// handed to the writer gives up its first six bytes and the last line's
// bytes 14 and 15 to the format.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "files/config_file.h"
#include "files/file_result.h"
#include "files/line_buffer.h"
#include "files/qzt_line.h"
#include "link/packet_table.h"

namespace qzt {

inline constexpr char kFlashFileName[] = "qztflash.dat";
constexpr int kFlashBaseAddress = 0xD000;
// Read like a configuration file: the same lines, the same bounds.
inline constexpr LineFileKind kFlashFile{{"flash file", kConfigurationFile.maxBytes}, kFlashBaseAddress};
constexpr int kFlashLineBytes = kQztLineBytes;
constexpr int kFlashLinesPerPacket = kPacketDataBytes / kFlashLineBytes;
// D000..FFFF; a longer file's packets past FFC0 would wrap to low addresses.
constexpr int kMaxFlashLines = 768;
constexpr int kMaxFlashImageBytes = kMaxFlashLines * kFlashLineBytes;  // 12288
constexpr int kFlashVersionLength = 5;

// The check value: a 16-bit sum, starting at kFlashCheckInitial, of three
// data bytes of every line, the last line included. None of the three is
// byte 14 or 15, where the last line keeps the value itself. A byte beyond
// the end of a short line counts 0.
constexpr std::uint16_t kFlashCheckInitial = 0x5A3C;
constexpr int kFlashCheckBytes[3] = {0, 7, 13};  // characters 9, 23, 35
constexpr int kFlashCheckValueByte = 14;         // bytes 14 and 15: characters 37..40

// Why a flash file is refused. line is 0-based; explain() counts from 1.
struct FlashValidation {
    enum class Problem { None, Empty, TooManyLines, BadMarker, NotHex, CheckValue };

    Problem problem = Problem::None;
    int line = 0;
    std::string found;     // the text in the file
    std::string computed;  // what it should have been
    int character = 0;     // 1-based position of a character that is not hex

    bool ok() const { return problem == Problem::None; }
    // One line for a person: the line, the value found, the value expected.
    std::string explain() const;
};

// Checks the first lines.count() entries of lines: at most 768 lines, the
// marker, hex digits in every data character present, the check value.
FlashValidation validateFlashLines(const LineBuffer& lines);

// The same check as a front end takes it: ok, or the finding in words
// (explain()).
FileResult checkFlashLines(const LineBuffer& lines);

// The check value over lines 0..count-1, as four upper-case hex digits.
std::string flashCheckValue(const LineBuffer& lines, int count);

// The five characters whose codes stand in data bytes 1..5 of line 0.
std::string flashVersion(const LineBuffer& lines);

// Fills packets from D000h on, four lines a packet, zero bytes for lines
// past the end, and ends the table after them. Returns the number of packets
// built. The lines must have passed validateFlashLines.
int buildFlashPackets(const LineBuffer& lines, PacketTable& table);

// Lays out firmware (1..12288 bytes, zero-padded to whole lines) as flash
// file lines with the marker, the version (five printable ASCII characters)
// and the check value in place.
FileResult buildFlashLines(std::span<const std::uint8_t> firmware, std::string_view version,
                           LineBuffer& lines);

// buildFlashLines, then the atomic writeLines.
FileResult writeFlashFile(const std::filesystem::path& path, std::span<const std::uint8_t> firmware,
                          std::string_view version);

}  // namespace qzt
