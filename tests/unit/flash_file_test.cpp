/*
 * Checks the flash-file format end to end: buildFlashLines turns an image into 42-character lines
 * (S113, a four-digit address, sixteen data bytes as hex, an AA trailer), validateFlashLines and
 * flashCheckValue check them, flashVersion reads back the version, and buildFlashPackets groups
 * four lines into one packet of two address bytes, 64 data bytes and a CC 0D trailer. Pinned
 * hand-written lines fix the check-value layout, and table-driven cases pin each refusal's
 * problem, line and found/computed text. Round trips through memory and through a real file
 * confirm that every image byte past the marker and version survives.
 */
#include "firmware/flash_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qzt {
namespace {

using Problem = FlashValidation::Problem;

// Written by hand, not by our writer, so it pins the check value's initial
// value and field positions: flash files already made depend on them.
// Sum: 5A3C + (A5 + 07 + 0D) + (12 + F0 + FF) = 5CF6.
const char* const kPinnedLine0 = "S113D000A5312E303320000700000000000D0000AA";
// The check value 5CF6 sits in the last line's bytes 14 and 15 (characters 36 to 39, zero-based),
// right before the AA trailer; the summed fields are bytes 0, 7 and 13 of every line.
const char* const kPinnedLine1 = "S113D01012000000000000F00000000000FF5CF6AA";

// Puts texts[i] at LineBuffer index i, so an empty vector gives a buffer with no lines, which
// validation reports as Empty.
LineBuffer linesOf(const std::vector<std::string>& texts) {
    LineBuffer lines;
    for (size_t i = 0; i < texts.size(); ++i) lines[static_cast<int>(i)] = texts[i];
    return lines;
}

// Filler with no short period: byte i is i × 7 + i / 256, truncated to 8 bits, so blocks of 256
// don't repeat each other; byte 0 is 0, while byte 256 is 1792 + 1, truncated to 1.
std::vector<std::uint8_t> pattern(size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions only compile in functions
// returning void.
LineBuffer madeLines(size_t size, std::string_view version = "2.10b") {
    LineBuffer lines;
    const FileResult made = buildFlashLines(pattern(size), version, lines);
    EXPECT_TRUE(made.ok) << made.error;
    return lines;
}

// The sixteen bytes a line's characters 9..40 spell.
std::vector<std::uint8_t> lineBytes(const std::string& line) {
    // Skips the eight characters of S113 and address and stops before the AA trailer, two hex
    // digits per byte.
    std::vector<std::uint8_t> bytes;
    for (size_t at = 8; at < 40; at += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(at, 2), nullptr, 16)));
    return bytes;
}

// The bytes a table carries, packet after packet, without address and trailer.
std::vector<std::uint8_t> packetData(const PacketTable& table, int packets) {
    // A packet's first two bytes are its address, so begin() + 2 skips them and the trailer after
    // the 64 data bytes is left out; concatenated from packet 0, data[i] is image byte i.
    std::vector<std::uint8_t> data;
    for (int p = 0; p < packets; ++p) {
        const Packet& packet = table.packets[static_cast<size_t>(p)];
        data.insert(data.end(), packet.begin() + 2, packet.begin() + 2 + kPacketDataBytes);
    }
    return data;
}

TEST(FlashFileFormat, HandWrittenFileIsValidAndCarriesItsVersion) {
    const LineBuffer lines = linesOf({kPinnedLine0, kPinnedLine1});
    const FlashValidation v = validateFlashLines(lines);
    EXPECT_TRUE(v.ok()) << v.explain();
    EXPECT_EQ(flashCheckValue(lines, 2), "5CF6");
    EXPECT_EQ(flashVersion(lines), "1.03 ");  // bytes 31 2E 30 33 20
}

// A short line contributes zero for each summed field it lacks, so a cut line and the same line
// padded with zeros give the same check value.
TEST(FlashFileFormat, FieldBeyondShortLineCountsZero) {
    // Cut before byte 7: of the three fields only byte 0 (12) is left.
    const LineBuffer cut = linesOf({kPinnedLine0, "S113D01012000000", "S113D020"});
    const LineBuffer padded = linesOf({kPinnedLine0, "S113D01012" + std::string(30, '0') + "AA",
                                       "S113D020" + std::string(32, '0') + "AA"});
    EXPECT_EQ(flashCheckValue(cut, 3), flashCheckValue(padded, 3));
    EXPECT_EQ(flashCheckValue(cut, 3), "5B07");  // 5A3C + A5 + 07 + 0D + 12
}

// One refusal: the input lines and what FlashValidation must report, namely the problem, the
// zero-based line, the text found at the spot and the text the validator expected there.
struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    Problem problem;
    int line;
    std::string found;
    std::string computed;
};

// lowerCheck keeps the value 5CF6 but in lower case and is still refused, so markers and check
// values are compared as upper-case text, not as numbers.
TEST(FlashFileFormat, RefusesBrokenFilesAndSaysWhy) {
    const std::string line1 = kPinnedLine1;
    const std::string lowerCheck = line1.substr(0, 36) + "5cf6AA";
    const std::string wrongCheck = line1.substr(0, 36) + "5CF7AA";
    const std::string notHex = line1.substr(0, 20) + "G0" + line1.substr(22);
    const RefusalCase cases[] = {
        {"lower-case marker", {"S113D000a5312E303320000700000000000D0000AA", kPinnedLine1}, Problem::BadMarker, 0,
         "a5", "A5"},
        {"marker missing", {"S113D000", kPinnedLine1}, Problem::BadMarker, 0, "", "A5"},
        {"lower-case check value", {kPinnedLine0, lowerCheck}, Problem::CheckValue, 1, "5cf6", "5CF6"},
        {"wrong check value", {kPinnedLine0, wrongCheck}, Problem::CheckValue, 1, "5CF7", "5CF6"},
        {"check value not hex", {kPinnedLine0, line1.substr(0, 36) + "ZZZZAA"}, Problem::CheckValue, 1, "ZZZZ",
         "5CF6"},
        {"check value cut short", {kPinnedLine0, line1.substr(0, 38)}, Problem::CheckValue, 1, "5C", "5CF6"},
        {"character not hex", {kPinnedLine0, notHex, kPinnedLine1}, Problem::NotHex, 1, "G0", ""},
        {"no lines", {}, Problem::Empty, 0, "", ""},
    };
    for (const RefusalCase& c : cases) {
        // Names the case in every failure message from this iteration.
        SCOPED_TRACE(c.name);
        const FlashValidation v = validateFlashLines(linesOf(c.lines));
        EXPECT_EQ(v.problem, c.problem);
        EXPECT_EQ(v.line, c.line);
        EXPECT_EQ(v.found, c.found);
        EXPECT_EQ(v.computed, c.computed);
    }
}

TEST(FlashFileFormat, ExplanationNamesLineAndBothValues) {
    const std::string line1 = kPinnedLine1;
    const FlashValidation v = validateFlashLines(linesOf({kPinnedLine0, line1.substr(0, 36) + "5cf6AA"}));
    EXPECT_EQ(v.explain(), "line 2: check value \"5cf6\" found, \"5CF6\" computed");

    // This line ends right after G0, so it is also too short for a check value, yet the hex
    // problem is what gets reported.
    const FlashValidation bad = validateFlashLines(linesOf({kPinnedLine0, line1.substr(0, 20) + "G0"}));
    EXPECT_EQ(bad.explain(), "line 2: \"G0\" at character 21 is not hexadecimal");
}

// 768 lines of 16 bytes cover D000 to FFFF; four lines per packet give 192 packets, the last at
// D000 + 191 × 64 = FFC0.
TEST(FlashFileFormat, FullFileGives192PacketsUpToFFC0) {
    const LineBuffer lines = madeLines(kMaxFlashImageBytes);
    ASSERT_EQ(lines.count(), 768);
    ASSERT_TRUE(validateFlashLines(lines).ok());

    PacketTable table;
    ASSERT_EQ(buildFlashPackets(lines, table), 192);
    EXPECT_EQ(table.count(), 192);
    for (int p = 0; p < 192; ++p) {
        const Packet& packet = table.packets[static_cast<size_t>(p)];
        // Bytes 0 and 1 are the address, high byte first; bytes 66 and 67 are the CC 0D trailer
        // after the 64 data bytes.
        ASSERT_EQ(packet[0] << 8 | packet[1], 0xD000 + 64 * p) << "packet " << p;
        ASSERT_EQ(packet[66], 0xCC);
        ASSERT_EQ(packet[67], 0x0D);
    }
    EXPECT_EQ(table.packets[191][0], 0xFF);
    EXPECT_EQ(table.packets[191][1], 0xC0);
    // The table has room past the 192 packets used, and the slot after the last one reads zero.
    EXPECT_EQ(table.packets[192][0], 0);
}

TEST(FlashFileFormat, MoreThan768LinesRefusedBeforeAnyPacket) {
    LineBuffer lines = madeLines(kMaxFlashImageBytes);
    // Appends a 769th line, a copy of the last one.
    lines[768] = lines[767];
    const FlashValidation v = validateFlashLines(lines);
    EXPECT_EQ(v.problem, Problem::TooManyLines);
    // The line count is reported at the first line that doesn't fit, counted from one.
    EXPECT_EQ(v.explain(), "line 769: 769 lines found, at most 768 fit D000 to FFFF");

    // Even unchecked, the table never reaches past FFC0.
    PacketTable table;
    EXPECT_EQ(buildFlashPackets(lines, table), 192);
}

TEST(FlashFileFormat, PartialLastPacketIsZeroPadded) {
    const LineBuffer lines = madeLines(5 * 16);
    ASSERT_EQ(lines.count(), 5);
    PacketTable table;
    // Leftovers of an earlier, longer flash must not leak into the padding.
    for (Packet& packet : table.packets) packet.fill(0x77);

    ASSERT_EQ(buildFlashPackets(lines, table), 2);
    EXPECT_EQ(table.packets[1][0], 0xD0);
    EXPECT_EQ(table.packets[1][1], 0x40);
    const std::vector<std::uint8_t> data = packetData(table, 2);
    const std::vector<std::uint8_t> line4(data.begin() + 64, data.begin() + 80);
    EXPECT_EQ(line4, lineBytes(lines[4]));
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 80, data.end()), std::vector<std::uint8_t>(48, 0));
    // The slot after the last packet is cleared as well, despite the 0x77 fill.
    EXPECT_EQ(table.packets[2][0], 0);
}

TEST(FlashFileWriter, RoundTripKeepsEveryUnreservedByte) {
    // 1000 bytes need 63 lines (62.5 rounded up), the last at D000 + 62 × 16 = D3E0, and 16
    // packets.
    const std::vector<std::uint8_t> firmware = pattern(1000);  // not a whole number of lines
    LineBuffer lines;
    ASSERT_TRUE(buildFlashLines(firmware, "1.03 ", lines).ok);

    ASSERT_EQ(lines.count(), 63);
    EXPECT_EQ(lines[0].substr(0, 20), "S113D000A5312E303320");
    EXPECT_EQ(lines[62].substr(0, 8), "S113D3E0");
    for (int k = 0; k < 63; ++k) {
        ASSERT_EQ(lines[k].size(), 42u) << "line " << k;
        ASSERT_EQ(lines[k].substr(40), "AA") << "line " << k;
    }
    const FlashValidation v = validateFlashLines(lines);
    EXPECT_TRUE(v.ok()) << v.explain();
    EXPECT_EQ(flashVersion(lines), "1.03 ");

    PacketTable table;
    ASSERT_EQ(buildFlashPackets(lines, table), 16);
    const std::vector<std::uint8_t> data = packetData(table, 16);
    // The check value is bytes 14 and 15 of the last line, image offsets 62 × 16 + 14 = 1006 and
    // 1007, so those two are skipped as well.
    const size_t checkAt = 62 * 16 + 14;
    for (size_t i = 6; i < firmware.size(); ++i) {
        if (i == checkAt || i == checkAt + 1) continue;
        ASSERT_EQ(data[i], firmware[i]) << "byte " << i;
    }
    // Padding of the last line, which also holds the check value.
    EXPECT_EQ(data[1000], 0);
    // Bytes 1000 to 1005 are padding; 1005 is the byte just before the check value.
    EXPECT_EQ(data[checkAt - 1], 0);
    // The check value's text sits at characters 36 to 39 of the last line and must match the value
    // computed over all 63 lines.
    EXPECT_EQ(lines[62].substr(36, 4), flashCheckValue(lines, 63));
}

// The version must be exactly five printable ASCII characters and the image from 1 byte up to
// kMaxFlashImageBytes; each refusal must come with a non-empty error.
TEST(FlashFileWriter, RefusesWhatCannotBeFlashed) {
    struct Case {
        const char* name;
        size_t size;
        std::string version;
    };
    const Case cases[] = {
        {"empty image", 0, "1.03 "},
        {"image past FFFF", kMaxFlashImageBytes + 1, "1.03 "},
        {"version too short", 16, "1.03"},
        {"version too long", 16, "1.03 b"},
        {"version not printable", 16, std::string("1.0\t3")},
        {"version not ASCII", 16, "1.0\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineBuffer lines;
        const FileResult made = buildFlashLines(pattern(c.size), c.version, lines);
        EXPECT_FALSE(made.ok);
        EXPECT_FALSE(made.error.empty());
    }
}

TEST(FlashFileWriter, WrittenFileReadsBackValid) {
    // The pid in the folder name keeps concurrent test processes from sharing it.
    const auto dir = std::filesystem::temp_directory_path() / ("flash_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / kFlashFileName;
    // 100 bytes give 7 lines.
    ASSERT_TRUE(writeFlashFile(path, pattern(100), "0.9  ").ok);

    std::ifstream in(path, std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    // Each 42-character line is followed by CR LF, so the first line break sits at offsets 42 and
    // 43.
    EXPECT_EQ(raw.str().substr(42, 2), "\r\n");

    LineBuffer lines;
    ASSERT_TRUE(readLines(path, lines).ok);
    EXPECT_EQ(lines.count(), 7);
    EXPECT_TRUE(validateFlashLines(lines).ok()) << validateFlashLines(lines).explain();
    EXPECT_EQ(flashVersion(lines), "0.9  ");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qzt
