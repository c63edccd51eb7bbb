// Cells of the scanner image and the tone table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "image/scanner_image.h"
#include "image/tone_table.h"

namespace qzt {
namespace {

TEST(ScannerImage, StartsEmptyAndIsValidOnlyWithUpperCaseA5) {
    ScannerImage image;
    EXPECT_EQ(image[0], "");
    EXPECT_EQ(image[kLastCell], "");
    EXPECT_FALSE(image.isValid());
    image[0] = "a5";
    EXPECT_FALSE(image.isValid());
    image[0] = "A5";
    EXPECT_TRUE(image.isValid());
}

TEST(ScannerImage, CellValueReadsLeadingHexDigits) {
    const struct {
        const char* cell;
        int value;
    } rows[] = {
        {"50", 0x50}, {"FF", 255}, {"00", 0}, {"A5", 0xA5}, {"ff", 255}, {"", 0},
        {"G0", 0},    {"5Z", 5},   {"-1", 0}, {" 5", 0},    {"7", 7},
    };
    for (const auto& row : rows) EXPECT_EQ(cellValue(row.cell), row.value) << '"' << row.cell << '"';
}

TEST(ScannerImage, HexByteWritesTheLowByteInUpperCase) {
    EXPECT_EQ(hexByte(0), "00");
    EXPECT_EQ(hexByte(5), "05");
    EXPECT_EQ(hexByte(0xAB), "AB");
    EXPECT_EQ(hexByte(0x1C2), "C2");
    EXPECT_EQ(hexByte(-16), "F0");
}

TEST(ToneTable, HasTheTelllingRowsAndUniqueFiveCharacterTexts) {
    const ToneTable& table = toneTable();
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {0x00, "carrier"}, {0x01, " 67.0"}, {0x02, " 71.9"}, {0x0B, " 97.4"}, {0x0C, "100.0"},
        {0x26, "250.3"},   {0x27, "D-023"}, {0x28, "D-025"}, {0x78, "D-743"}, {0x79, "D-754"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(table[static_cast<size_t>(row.code)], row.text) << "code " << row.code;
        EXPECT_EQ(toneCodeFor(row.text), row.code) << row.text;
    }
    std::set<std::string> distinct;
    for (int code = 1; code < kToneCount; ++code) {
        const std::string& text = table[static_cast<size_t>(code)];
        EXPECT_EQ(text.size(), 5u) << "code " << code;
        EXPECT_EQ(text.rfind("D-", 0) == 0, code >= 0x27) << "code " << code;
        distinct.insert(text);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kToneCount - 1));
}

TEST(ToneTable, LookupIsExact) {
    EXPECT_EQ(toneCodeFor("67.0"), -1);   // the leading blank belongs to the text
    EXPECT_EQ(toneCodeFor("d-023"), -1);
    EXPECT_EQ(toneCodeFor(""), -1);
}

}  // namespace
}  // namespace qzt
