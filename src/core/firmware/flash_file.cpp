/*
 * Turns flash-file lines into a verdict, a check value, a version string and packets, and lays raw
 * firmware out as such lines. Every read of a data byte goes through dataByte, which counts
 * missing or stray characters as 0, so sums and packets can be taken over short lines.
 * validateFlashLines checks in a fixed order (empty, marker, line count, hex digits, check value)
 * and reports only the first problem it meets. buildFlashPackets expects lines that passed that
 * check. buildFlashLines writes the marker and version over the first six firmware bytes and fills
 * in the check value last, because flashCheckValue never reads bytes 14 and 15.
 */
#include "firmware/flash_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "files/qzt_line.h"
#include "image/scanner_image.h"

namespace qzt {

namespace {

// Compared as text, so a lower-case "a5" is refused as BadMarker even though it parses to the same
// byte.
constexpr char kMarker[] = "A5";

// The last line's check value must not feed its own sum.
constexpr bool checkFieldsAvoidCheckValue() {
    // Any index from 14 up is refused: this covers both bytes of the value, 14 and 15, and
    // anything beyond them.
    for (int b : kFlashCheckBytes)
        if (b < 0 || b >= kFlashCheckValueByte) return false;
    return true;
}
static_assert(checkFieldsAvoidCheckValue());

// Data byte j of a line; what lies beyond the end of a short line counts 0.
// Callers have checked the digits, so a stray character also counts 0.
std::uint8_t dataByte(const std::string& line, int j) {
    // The digits are folded left to right: "3F" gives 0*16+3 = 3, then 3*16+15 = 63. Text beyond
    // the line's end is empty and leaves 0.
    unsigned value = 0;
    for (char c : qztByteText(line, j)) value = value * 16 + static_cast<unsigned>(std::max(hexDigitValue(c), 0));
    return static_cast<std::uint8_t>(value);
}

// The last line's check-value characters are held to an exact comparison
// instead, so the explanation can show the value found next to the one computed.
FlashValidation findNonHex(const LineBuffer& lines, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        // On the last line only bytes 0..13 are checked here, so a bad check-value character is
        // reported as CheckValue, not NotHex.
        const int bytes = i == count - 1 ? kFlashCheckValueByte : kFlashLineBytes;
        for (int j = 0; j < bytes; ++j) {
            const std::string text = qztByteText(line, j);
            const bool bad = std::any_of(text.begin(), text.end(), [](char c) { return hexDigitValue(c) < 0; });
            if (bad) {
                FlashValidation v{FlashValidation::Problem::NotHex, i, text, {}};
                // Gives the 1-based position of the byte's first character, even when its second
                // character is the one that is not hex.
                v.character = static_cast<int>(qztByteColumn(j)) + 1;
                return v;
            }
        }
    }
    return {};
}

}  // namespace

std::string FlashValidation::explain() const {
    const std::string where = "line " + std::to_string(line + 1) + ": ";
    switch (problem) {
        case Problem::None:
            return "valid";
        case Problem::Empty:
            return "the file holds no lines";
        case Problem::TooManyLines:
            return where + found + " lines found, at most " + computed + " fit D000 to FFFF";
        case Problem::BadMarker:
            return where + "marker \"" + found + "\" found, \"" + computed + "\" expected";
        case Problem::NotHex:
            return where + "\"" + found + "\" at character " + std::to_string(character) +
                   " is not hexadecimal";
        case Problem::CheckValue:
            return where + "check value \"" + found + "\" found, \"" + computed + "\" computed";
    }
    return {};
}

std::string flashCheckValue(const LineBuffer& lines, int count) {
    // The sum is kept unsigned and masked to 16 bits, so carries wrap. One line whose bytes 0, 7
    // and 13 are A5, 01 and 02 gives 0x5A3C+0xA8 = "5AE4".
    unsigned sum = kFlashCheckInitial;
    for (int i = 0; i < count; ++i)
        for (int j : kFlashCheckBytes) sum += dataByte(lines[i], j);
    return hexWord(static_cast<int>(sum & 0xFFFF));
}

FlashValidation validateFlashLines(const LineBuffer& lines) {
    using Problem = FlashValidation::Problem;
    const int count = lines.count();
    if (count == 0) return {Problem::Empty, 0, {}, {}};

    const std::string marker = qztByteText(lines[0], 0);
    // The marker is checked before the count, so an overlong file with a wrong marker reports the
    // marker.
    if (marker != kMarker) return {Problem::BadMarker, 0, marker, kMarker};

    if (count > kMaxFlashLines)
        return {Problem::TooManyLines, kMaxFlashLines, std::to_string(count), std::to_string(kMaxFlashLines)};

    // Digits are checked before the sum, so the check value is never computed over characters that
    // dataByte silently counts as 0.
    if (FlashValidation v = findNonHex(lines, count); !v.ok()) return v;

    const std::string& last = lines[count - 1];
    const size_t at = qztByteColumn(kFlashCheckValueByte);
    // A last line too short to reach the value yields fewer than four characters, or none. That
    // never matches the computed value, so it is reported as CheckValue.
    const std::string found = at < last.size() ? last.substr(at, 4) : std::string();
    const std::string computed = flashCheckValue(lines, count);
    if (found != computed) return {Problem::CheckValue, count - 1, found, computed};
    return {};
}

FileResult checkFlashLines(const LineBuffer& lines) {
    const FlashValidation validation = validateFlashLines(lines);
    if (!validation.ok()) return FileResult::failure(validation.explain());
    return {};
}

std::string flashVersion(const LineBuffer& lines) {
    std::string version;
    // A non-hex digit here counts 0, which puts a NUL character into the version.
    for (int j = 1; j <= kFlashVersionLength; ++j) version += static_cast<char>(dataByte(lines[0], j));
    return version;
}

int buildFlashPackets(const LineBuffer& lines, PacketTable& table) {
    // The count is clamped to 768, so even unchecked longer lines never produce packets past FFFF.
    const int count = std::min(lines.count(), kMaxFlashLines);
    const int packets = (count + kFlashLinesPerPacket - 1) / kFlashLinesPerPacket;
    // Every slot is rewritten for each packet, so nothing carries over from the previous one.
    std::array<std::uint8_t, kPacketDataBytes> data{};
    for (int p = 0; p < packets; ++p) {
        for (int i = 0; i < kFlashLinesPerPacket; ++i) {
            const int line = p * kFlashLinesPerPacket + i;
            for (int j = 0; j < kFlashLineBytes; ++j)
                data[static_cast<size_t>(i * kFlashLineBytes + j)] =
                    line < count ? dataByte(lines[line], j) : 0;
        }
        // Each packet starts 64 bytes after the last: packet 2 goes to D080.
        const auto address = static_cast<std::uint16_t>(kFlashBaseAddress + p * kPacketDataBytes);
        fillPacket(table.packets[static_cast<size_t>(p)], address, data.data());
    }
    // The slot after the last packet gets first byte 0, which ends the table.
    table.packets[static_cast<size_t>(packets)][0] = 0;
    // This is the address just past the data: 3 packets give D0C0.
    table.blockAddress = static_cast<std::uint16_t>(kFlashBaseAddress + packets * kPacketDataBytes);
    return packets;
}

FileResult buildFlashLines(std::span<const std::uint8_t> firmware, std::string_view version,
                           LineBuffer& lines) {
    if (firmware.empty()) return FileResult::failure("the firmware image is empty");
    if (firmware.size() > static_cast<size_t>(kMaxFlashImageBytes))
        return FileResult::failure("the firmware image holds " + std::to_string(firmware.size()) +
                                   " bytes; D000 to FFFF holds " + std::to_string(kMaxFlashImageBytes));
    const bool printable =
        std::all_of(version.begin(), version.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    // "1.0.2" passes; "1.02" fails on length, and a tab or non-ASCII byte fails as unprintable.
    if (version.size() != static_cast<size_t>(kFlashVersionLength) || !printable)
        return FileResult::failure("the version must be five printable ASCII characters, not \"" +
                                   std::string(version) + "\"");

    // The count is rounded up to whole lines: 100 bytes become 7 lines, with bytes 100..111 set to
    // zero.
    const int count = static_cast<int>((firmware.size() + kFlashLineBytes - 1) / kFlashLineBytes);
    std::vector<std::uint8_t> bytes(firmware.begin(), firmware.end());
    bytes.resize(static_cast<size_t>(count * kFlashLineBytes), 0);
    bytes[0] = 0xA5;
    for (int i = 0; i < kFlashVersionLength; ++i)
        bytes[static_cast<size_t>(1 + i)] = static_cast<std::uint8_t>(version[static_cast<size_t>(i)]);

    // Every line is cleared, so a buffer that held a longer file keeps nothing past count.
    for (std::string& line : lines.lines) line.clear();
    for (int k = 0; k < count; ++k) {
        const int first = k * kFlashLineBytes;
        std::string data;
        for (int j = 0; j < kFlashLineBytes; ++j) data += hexByte(bytes[static_cast<size_t>(first + j)]);
        lines[k] = qztLine(kFlashBaseAddress + first, data);
    }
    // The sum never reads bytes 14 and 15, so it can go in after the lines are built.
    lines[count - 1].replace(qztByteColumn(kFlashCheckValueByte), 4,
                             flashCheckValue(lines, count));
    return {};
}

FileResult writeFlashFile(const std::filesystem::path& path, std::span<const std::uint8_t> firmware,
                          std::string_view version) {
    LineBuffer lines;
    // The lines are built locally, so a refused image or version writes nothing to path.
    if (FileResult built = buildFlashLines(firmware, version, lines); !built.ok) return built;
    return writeLines(path, lines);
}

}  // namespace qzt
