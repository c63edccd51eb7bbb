// Two configurations compared cell by cell and field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

#include "files/config_file.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "image/image_compare.h"
#include "support/default_images.h"

namespace qzt {
namespace {

// The FM Scanner's default file: 440-470 MHz, channels 0000 0400 0800 1200,
// squelch 5, presets 88.5 94.9 101.1 104.3 107.9. The file stores no band
// (FF); encoded on 440-470 MHz, as here, its band cell says so.
ScannerImage defaultImage() {
    ScannerImage image = fixtures::imageOfDataFile("default_9160UHF.qzt");
    // Sets the band cell to 01, which reads as 440-470 MHz; withFields encodes band index 1 to
    // match.
    image[cell::Band] = "01";
    return image;
}

ScannerImage withFields(const ScannerImage& image, const std::function<void(Configuration&)>& edit) {
    Configuration fields = decodeConfiguration(image);
    edit(fields);
    // Set after the edit, so an edit cannot change the band and only the intended fields differ.
    fields.bandIndex = 1;
    ScannerImage edited = image;
    EXPECT_EQ(encodeConfiguration(fields, edited), EncodeResult::Ok);
    return edited;
}

void setTone(Configuration& fields, int channel, const std::string& tone) {
    // at() throws on a channel past the tone table instead of writing past it.
    fields.tones.at(static_cast<std::size_t>(channel)) = static_cast<std::uint8_t>(toneCodeFor(tone));
}

std::vector<std::string> fieldLines(const ImageComparison& comparison) {
    std::vector<std::string> lines;
    // The side labels used by every expected field line.
    for (const FieldDifference& d : comparison.fields)
        lines.push_back(fieldDifferenceLine(d, "in the editor", "in the scanner"));
    return lines;
}

std::vector<std::string> cellLines(const ImageComparison& comparison) {
    std::vector<std::string> lines;
    // Cell lines label the first image "file" and the second "radio".
    for (const CellDifference& d : comparison.cells) lines.push_back(cellDifferenceLine(d, "file", "radio"));
    return lines;
}

TEST(ImageCompare, AnImageEqualsItselfAndAnEmptyCellEqualsZero) {
    const ScannerImage file = defaultImage();
    // 201 lines cover blocks 0 to 50: 51 × 64 = 3264 cells.
    EXPECT_EQ(sentCellCount(file), 3264) << "201 lines: blocks 0..50";
    EXPECT_TRUE(compareImages(file, file, sentCellCount(file)).same());

    // What a radio holds after the write of that file: the rest of block 50 as 00.
    ScannerImage radio = file;
    // From 3216 on, the file's cells are empty and the radio's are 00; empty must compare equal to
    // zero.
    for (int k = 3216; k < kImageCells; ++k) radio[k] = "00";
    // Lower-case "a5" against "A5" must also be the same.
    radio[500] = "a5";
    ScannerImage lower = file;
    lower[500] = "A5";
    const ImageComparison comparison = compareImages(lower, radio, sentCellCount(file));
    EXPECT_TRUE(comparison.same()) << cellLines(comparison).front();
    EXPECT_TRUE(comparison.fields.empty());
}

struct EditCase {
    const char* name;
    // The edit that turns the editor image into the scanner's image.
    std::function<ScannerImage(const ScannerImage&)> scanner;  // what the scanner holds instead
    std::vector<std::string> fields;
    std::vector<std::string> cells;
};

// Lets gtest print a case by its name.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class SingleChange : public ::testing::TestWithParam<EditCase> {};

TEST_P(SingleChange, IsNamedByItsField) {
    const ScannerImage editor = defaultImage();
    const ScannerImage scanner = GetParam().scanner(editor);
    const ImageComparison comparison = compareImages(editor, scanner, sentCellCount(editor));
    EXPECT_EQ(fieldLines(comparison), GetParam().fields);
    EXPECT_EQ(cellLines(comparison), GetParam().cells);
}

// Takes the image by value and returns the changed copy.
ScannerImage setCell(ScannerImage image, int k, const char* value) {
    image[k] = value;
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SingleChange,
    ::testing::Values(
        EditCase{"Squelch", [](const ScannerImage& i) { return setCell(i, 2, "07"); },
                 {"Squelch Setting: 5 in the editor, 7 in the scanner"},
                 {"Squelch Setting: file 05, radio 07"}},
        EditCase{"ListedTone",
                 [](const ScannerImage& i) {
                     // Channel 0400 is the second listed record; its tone goes from FF (read as
                     // carrier) to 08.
                     return withFields(i, [](Configuration& f) { setTone(f, 400, " 88.5"); });
                 },
                 {"Channel 0400: tone carrier in the editor, 88.5 in the scanner"},
                 {"channel 2 (0400) tone: file FF, radio 08"}},
        EditCase{"UnlistedTone",
                 [](const ScannerImage& i) {
                     return withFields(i, [](Configuration& f) { setTone(f, 1000, "D-023"); });
                 },
                 {"Channel 1000: tone carrier in the editor, D-023 in the scanner"},
                 {"unlisted channel 1000 tone: file FF, radio 27"}},
        EditCase{"ToneBytesThatReadTheSame", [](const ScannerImage& i) { return setCell(i, 512 + 2000, "FE"); },
                 {"Unlisted channel 2000 tone: byte FF in the editor, FE in the scanner"},
                 {"unlisted channel 2000 tone: file FF, radio FE"}},
        EditCase{"Preset",
                 [](const ScannerImage& i) {
                     return withFields(i, [](Configuration& f) { f.fmPresets[2] = "102.1"; });
                 },
                 {"FM preset 3: 101.1 in the editor, 102.1 in the scanner"},
                 {"FM preset 3: file 01, radio 02"}},
        EditCase{"Band", [](const ScannerImage& i) { return setCell(i, 506, "03"); },
                 {"Frequency Band: 440-470 MHz in the editor, 450-480 MHz in the scanner"},
                 {"Frequency Band: file 01, radio 03"}},
        EditCase{"Model", [](const ScannerImage& i) { return setCell(i, 4, "01"); },
                 {"Model: FM Scanner UHF in the editor, Mini Scanner UHF in the scanner"},
                 {"radio type: file 03, radio 01"}},
        EditCase{"NoPriority",
                 [](const ScannerImage& i) {
                     // Setting a priority channel fills its whole nine-cell record, so one field
                     // line stands for nine cell lines.
                     return withFields(i, [](Configuration& f) { f.priorityScanChannel = "0800"; });
                 },
                 {"Priority Scan Channel: none in the editor, 0800 in the scanner"},
                 {"Priority Scan Channel number: file FF, radio 08", "Priority Scan Channel number: file FF, radio 00",
                  "Priority Scan Channel frequency: file FF, radio 04", "Priority Scan Channel frequency: file FF, radio 50",
                  "Priority Scan Channel frequency: file FF, radio 00", "Priority Scan Channel frequency: file FF, radio 00",
                  "Priority Scan Channel filler: file FF, radio 00",
                  "Priority Scan Channel synthesizer word: file FF, radio 85",
                  "Priority Scan Channel synthesizer word: file FF, radio D8"}},
        EditCase{"ChannelAdded",
                 [](const ScannerImage& i) {
                     // Listing a fifth channel fills record 5, again nine cells under one field
                     // line.
                     return withFields(i, [](Configuration& f) { f.channels.push_back("1000"); });
                 },
                 {"Channel 1000: not listed in the editor, listed in the scanner"},
                 {"channel 5 (1000) number: file FF, radio 10", "channel 5 (1000) number: file FF, radio 00",
                  "channel 5 (1000) frequency: file FF, radio 04", "channel 5 (1000) frequency: file FF, radio 52",
                  "channel 5 (1000) frequency: file FF, radio 50", "channel 5 (1000) frequency: file FF, radio 00",
                  "channel 5 (1000) filler: file FF, radio 00", "channel 5 (1000) synthesizer word: file FF, radio 86",
                  "channel 5 (1000) synthesizer word: file FF, radio A0"}},
        EditCase{"CorruptRecordFrequency", [](const ScannerImage& i) { return setCell(i, 37 + 9 + 4, "01"); },
                 {"Channel 0400: frequency 445.0000 in the editor, 445.0100 in the scanner"},
                 {"channel 2 (0400) frequency: file 00, radio 01"}},
        EditCase{"UnusedCell", [](const ScannerImage& i) { return setCell(i, 3000, "12"); },
                 {"Unused cell 3000: byte 00 in the editor, 12 in the scanner"},
                 {"unused cell 3000: file 00, radio 12"}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(ImageCompare, ChannelsInAnotherOrderAreOneLine) {
    const ScannerImage editor = defaultImage();
    // Swaps the first and last channels: one order line, while each moved record still has cell
    // lines.
    const ScannerImage scanner = withFields(editor, [](Configuration& f) { std::swap(f.channels[0], f.channels[3]); });
    const ImageComparison comparison = compareImages(editor, scanner, sentCellCount(editor));
    EXPECT_EQ(fieldLines(comparison),
              (std::vector<std::string>{"Channel List: order 0000, 0400, 0800, 1200 in the editor, "
                                        "1200, 0400, 0800, 0000 in the scanner"}));
    EXPECT_EQ(comparison.cells.front().field, "channel 1 (0000) number");
}

TEST(ImageCompare, OnlyTheComparedCellsCount) {
    const ScannerImage editor = defaultImage();
    // Cell 3300 lies past the 3264 sent cells and 3263 inside them, so only one counts.
    const ScannerImage scanner = setCell(setCell(editor, 3300, "12"), 3263, "01");
    EXPECT_EQ(compareImages(editor, scanner, sentCellCount(editor)).cells.size(), 1u);
    EXPECT_EQ(compareImages(editor, scanner, 3456).cells.size(), 2u);
    // A count past the image is clamped to kImageCells.
    EXPECT_EQ(compareImages(editor, scanner, 99999).comparedCells, kImageCells);
    // Two sides are compared over what both hold: a Save As file ends at cell 3215.
    EXPECT_EQ(commonSentCellCount(editor, setCell(editor, 3264, "00")), 3216);
}

TEST(ImageCompare, EveryDifferingCellIsAccountedForByAFieldLine) {
    const ScannerImage editor = defaultImage();
    ScannerImage scanner = withFields(editor, [](Configuration& f) {
        f.channels = {"1200", "0001", "0400"};
        f.squelchSetting = "3";
        f.fmPresets[5] = "99.9";
        setTone(f, 1200, "D-754");
    });
    // XORs every 61st cell with 0x5A. The last such cell is 53 × 61 = 3233, since the next, 3294,
    // is past 3264.
    for (int k = 0; k < 3264; k += 61) scanner[k] = hexByte(cellValue(scanner[k]) ^ 0x5A);

    const ImageComparison comparison = compareImages(editor, scanner, sentCellCount(editor));
    std::set<int> differing;
    for (const CellDifference& d : comparison.cells) differing.insert(d.cell);
    std::multiset<int> accounted;
    for (const FieldDifference& d : comparison.fields) accounted.insert(d.cells.begin(), d.cells.end());
    // Every differing cell appears in some field line's cells.
    EXPECT_EQ(std::set<int>(accounted.begin(), accounted.end()), differing);
    // Equal sizes mean no cell appears in two field lines.
    EXPECT_EQ(accounted.size(), differing.size()) << "no cell is accounted for twice";

    // Fields first, in the order of the window; the bytes no field explains last.
    const std::vector<std::string> lines = fieldLines(comparison);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Squelch Setting: 5 in the editor, 3 in the scanner");
    EXPECT_EQ(lines[1], "FM preset 1: 88.5 in the editor, D2.5 in the scanner");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Channel 1200: tone carrier in the editor, D-754 in the scanner"),
              lines.end());
    // Cell 3233 is the last XORed cell, and bytes that no field explains come last.
    EXPECT_EQ(lines.back(), "Unused cell 3233: byte 00 in the editor, 5A in the scanner");
}

struct RadioBandCase {
    const char* name;
    // The editor's band cell is 01 (440-470 MHz).
    const char* radioBand;  // the band cell the radio holds
    const char* squelch;    // the radio's squelch cell; the editor's is "05"
    std::vector<std::string> lines;
    bool storesNoBand;
};

void PrintTo(const RadioBandCase& c, std::ostream* out) { *out << c.name; }

class RadioBand : public ::testing::TestWithParam<RadioBandCase> {};

// The editor as a write sends it (band 440-470 MHz) against a radio.
TEST_P(RadioBand, ARadioThatStoresNoBandHoldsNoOtherOne) {
    const ScannerImage toSend = defaultImage();
    ScannerImage held = toSend;
    held[cell::Band] = GetParam().radioBand;
    held[cell::SquelchSetting] = GetParam().squelch;

    // compareWithRadio treats a radio band of FF as no band stored rather than a different band.
    const ImageComparison comparison = compareWithRadio(toSend, held, sentCellCount(toSend));
    EXPECT_EQ(fieldLines(comparison), GetParam().lines);
    // same() follows the field lines; a radio that stores no band is not a difference on its own.
    EXPECT_EQ(comparison.same(), GetParam().lines.empty());
    EXPECT_EQ(comparison.radioStoresNoBand, GetParam().storesNoBand);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioBand,
    ::testing::Values(
        RadioBandCase{"NoneStoredIsTheSame", "FF", "05", {}, true},
        RadioBandCase{"NoneStoredBesideARealDifference", "FF", "07",
                      {"Squelch Setting: 5 in the editor, 7 in the scanner"}, true},
        RadioBandCase{"TheSameBand", "01", "05", {}, false},
        RadioBandCase{"AnotherBandDiffers", "03", "05",
                      {"Frequency Band: 440-470 MHz in the editor, 450-480 MHz in the scanner"}, false},
        RadioBandCase{"AnUnknownBandCodeDiffers", "09", "05",
                      {"Frequency Band: 440-470 MHz in the editor, code 09 in the scanner"}, false}),
    [](const ::testing::TestParamInfo<RadioBandCase>& info) { return info.param.name; });

TEST(ImageCompare, TwoFilesStillDifferInABandOneOfThemDoesNotStore) {
    const ScannerImage withBand = defaultImage();
    ScannerImage without = withBand;
    without[cell::Band] = "FF";
    // Between two files, compareImages reports FF as "none", a real difference.
    EXPECT_EQ(fieldLines(compareImages(withBand, without, sentCellCount(withBand))),
              std::vector<std::string>{"Frequency Band: 440-470 MHz in the editor, none in the scanner"});
    // Nor is the band cell counted away when it lies past the compared cells.
    EXPECT_FALSE(compareWithRadio(withBand, without, cell::Band).radioStoresNoBand);
}

TEST(ImageCompare, LinesCarryTheAddressAndAreCutAfterTwenty) {
    const ScannerImage editor = defaultImage();
    const ScannerImage scanner = withFields(editor, [](Configuration& f) { setTone(f, 1000, " 88.5"); });
    // The scanner is passed first, so it is the "radio" side below.
    const ImageComparison comparison = compareImages(scanner, editor, sentCellCount(editor));
    ASSERT_EQ(comparison.cells.size(), 1u);
    // Address = 0xC200 + cell: 0xC200 + 1512 = 0xC7E8.
    EXPECT_EQ(comparison.cells[0].address, 0xC200 + 512 + 1000);
    // The final true puts the hex address at the start of the line.
    EXPECT_EQ(cellDifferenceLine(comparison.cells[0], "radio", "file", true),
              "C7E8 unlisted channel 1000 tone: radio 08, file FF");

    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i) many.push_back("line " + std::to_string(i));
    const std::vector<std::string> cut = limitedLines(many);
    // 25 lines give the first 20 plus one line counting the other 5.
    ASSERT_EQ(cut.size(), 21u);
    EXPECT_EQ(cut[19], "line 19");
    EXPECT_EQ(cut[20], "and 5 more differences");
    // Exactly 20 lines are left as they are.
    EXPECT_EQ(limitedLines(std::vector<std::string>(many.begin(), many.begin() + 20)).size(), 20u);
    // With a limit of 24, the single line left out is counted in the singular.
    EXPECT_EQ(limitedLines(many, 24).back(), "and 1 more difference");
}

}  // namespace
}  // namespace qzt
