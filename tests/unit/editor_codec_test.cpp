// Decoding the image into the typed configuration and encoding it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/channel_math.h"
#include "image/radio_models.h"
#include "image/configuration.h"
#include "image/configuration_model.h"
#include "image/field_table.h"
#include "image/tone_reading.h"
#include "image/tone_table.h"
#include "support/default_images.h"

namespace qzt {
namespace {

// Cells no step is expected to touch keep this marker.
const std::string kUntouched = "77";

// Fixes how decodeConfiguration reads a scanner image's cells into a Configuration and how
// encodeConfiguration writes one back, through rows of cell text and expected fields. Images start
// filled with one marker, so a test sees exactly which cells a step wrote. typicalFields supplies
// settings that encode cleanly, and encodeInBand sets the band first. The last tests go both ways:
// edited fields survive a round trip, a free record mid-table is packed away, and encoding what
// was decoded from an encoding changes nothing, even when the cells started out malformed.
ScannerImage imageFilledWith(const std::string& value) {
    ScannerImage image;
    // Every cell gets the same text, so a test can tell written cells from kept ones by comparing
    // against it.
    for (int k = 0; k < kImageCells; ++k) image[k] = value;
    return image;
}

// Copies count cells from first, in order; callers keep first + count within kImageCells.
std::vector<std::string> cellsOf(const ScannerImage& image, int first, int count) {
    std::vector<std::string> cells;
    for (int k = first; k < first + count; ++k) cells.push_back(image[k]);
    return cells;
}

// Fields that encode with EncodeResult::Ok: a numeric squelch, a four-digit default channel in
// band 0, and an empty priority channel, which encodes as FF FF.
Configuration typicalFields() {
    Configuration fields;
    fields.scanHoldTime = "5";
    fields.squelchSetting = "5";
    fields.batterySave = true;
    fields.backlight = false;
    fields.defaultChannel = "0001";
    fields.bandIndex = 0;
    return fields;
}

// Fields come by value, so setting the band here leaves the caller's configuration as it was.
EncodeResult encodeInBand(Configuration fields, int bandIndex, ScannerImage& image) {
    fields.bandIndex = bandIndex;
    return encodeConfiguration(fields, image);
}

std::string fourDigits(int n) {
    char text[8];
    // Zero-pads to four digits, so 48 gives "0048" and 2352 gives "2352"; the buffer holds those
    // four characters plus the terminator.
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// Writes a record's two number cells, so "12" and "34" stand for channel 1234.
void setRecord(ScannerImage& image, int p, const std::string& first, const std::string& second) {
    image[p] = first;
    image[p + 1] = second;
}

// ---- decoding ------------------------------------------------------------

TEST(SelectionsFromImage, ModelFromCell4AndBandFromCell506) {
    const struct {
        const char* typeCell;
        std::optional<int> radioType;
        std::optional<int> modelIndex;
    } types[] = {
        {"01", 1, 1}, {"02", 2, 1}, {"03", 3, 2}, {"04", 4, 2},
        {"00", {}, {}}, {"05", {}, {}}, {"", {}, {}}, {"1", {}, {}},
    };
    // Cell 4 codes 01 and 02 give model 1, and 03 and 04 give model 2; any other text, including
    // "00", "05", empty or a single character, gives neither a type nor a model.
    for (const auto& row : types) {
        // Filling with "00" holds every other cell steady, so only the cell under test decides the
        // result.
        ScannerImage image = imageFilledWith("00");
        image[cell::RadioTypeCode] = row.typeCell;
        const ImageSelections selections = selectionsFromImage(image);
        EXPECT_EQ(selections.radioType, row.radioType) << row.typeCell;
        EXPECT_EQ(selections.modelIndex, row.modelIndex) << row.typeCell;
    }
    const struct {
        const char* bandCell;
        std::optional<int> bandIndex;
    } bands[] = {
        {"00", 0}, {"01", 1}, {"03", 3}, {"05", 5}, {"5", 5},
        {"FF", {}}, {"ff", {}}, {"06", {}}, {"99", {}}, {"0A", {}}, {" 1", {}}, {"", {}},
    };
    // The band cell reads as a decimal index up to 5, and one digit is allowed; hex letters, 06
    // and above, a leading blank and empty text give no band.
    for (const auto& row : bands) {
        ScannerImage image = imageFilledWith("00");
        image[cell::Band] = row.bandCell;
        EXPECT_EQ(selectionsFromImage(image).bandIndex, row.bandIndex) << '"' << row.bandCell << '"';
    }
}

TEST(DecodeConfiguration, ScanHoldAndSquelchReadTheirCellsLeniently) {
    const struct {
        const char* cell1;
        const char* scanHold;
        const char* cell2;
        const char* squelch;
    } rows[] = {
        {"50", "5", "05", "5"},   {"90", "9", "08", "8"},  {"18", "1.5", "12", "18"},
        {"10", "1", "00", "0"},   {"", "0", "", "0"},      {"G0", "0", "0X", "0"},
        {"5Z", "0.3125", "FF", "255"},
    };
    // Scan hold reads the cell as hex and divides by 16, so "18" is 24 and 24 / 16 is 1.5; squelch
    // is the hex value in decimal, so "12" gives 18. Reading stops at the first non-hex character,
    // so "5Z" is 5 / 16 = 0.3125, while "G0" and "0X" give 0.
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith("00");
        image[cell::ScanHoldTime] = row.cell1;
        image[cell::SquelchSetting] = row.cell2;
        const Configuration fields = decodeConfiguration(image);
        EXPECT_EQ(fields.scanHoldTime, row.scanHold) << '"' << row.cell1 << '"';
        EXPECT_EQ(fields.squelchSetting, row.squelch) << '"' << row.cell2 << '"';
    }
}

// A switch is on for any text except exactly "00", so empty text and a single "0" both read as on.
TEST(DecodeConfiguration, TogglesAreOffOnlyForExactly00) {
    const struct {
        const char* cell;
        bool on;
    } rows[] = {{"00", false}, {"01", true}, {"FF", true}, {"", true}, {"0", true}};
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith("00");
        image[cell::BatterySave] = row.cell;
        image[cell::LedBacklight] = row.cell;
        const Configuration fields = decodeConfiguration(image);
        EXPECT_EQ(fields.batterySave, row.on) << '"' << row.cell << '"';
        EXPECT_EQ(fields.backlight, row.on) << '"' << row.cell << '"';
    }
}

TEST(DecodeConfiguration, DefaultAndPriorityChannels) {
    const struct {
        const char* c19;
        const char* c20;
        const char* defaultChannel;
        const char* c28;
        const char* c29;
        const char* priority;
    } rows[] = {
        {"00", "00", "0000", "FF", "FF", ""},
        {"12", "34", "1234", "FF", "12", ""},       // "FF" in cell 28 alone means none
        {"FF", "FF", "FFFF", "01", "23", "0123"},   // shown unchecked
        {"", "", "", "ff", "00", "ff00"},           // lower case is no marker
        {"00", "00", "0000", "", "", ""},
    };
    // The default channel joins its two cells as they stand, even "FFFF" or empty; the priority
    // channel is none when its first cell is exactly "FF", whatever the second cell holds.
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith("00");
        setRecord(image, cell::DefaultChannel, row.c19, row.c20);
        setRecord(image, cell::PriorityChannel, row.c28, row.c29);
        const Configuration fields = decodeConfiguration(image);
        EXPECT_EQ(fields.defaultChannel, row.defaultChannel);
        EXPECT_EQ(fields.priorityScanChannel, row.priority);
    }
}

TEST(DecodeConfiguration, ChannelListSkipsFreeRecordsAndKeepsTableOrder) {
    // Filling with FF frees every record but the four set below; record 49 is the table's last,
    // and both 0100 records stay in the list.
    ScannerImage image = imageFilledWith("FF");
    setRecord(image, cell::ChannelTable + 0 * kChannelRecordCells, "20", "00");
    setRecord(image, cell::ChannelTable + 2 * kChannelRecordCells, "01", "00");
    setRecord(image, cell::ChannelTable + 3 * kChannelRecordCells, "01", "00");
    setRecord(image, cell::ChannelTable + 49 * kChannelRecordCells, "23", "99");
    EXPECT_EQ(decodeConfiguration(image).channels,
              (std::vector<std::string>{"2000", "0100", "0100", "2399"}));

    EXPECT_TRUE(decodeConfiguration(imageFilledWith("FF")).channels.empty());
    // A record of "00" cells is channel 0000, not a free record, so an all-zero image lists all 50
    // records.
    EXPECT_EQ(decodeConfiguration(imageFilledWith("00")).channels.size(), 50u);
}

// A damaged file can leave a record's number cells empty: no item that is not
// a channel number (it could neither be deleted nor written back).
TEST(DecodeConfiguration, ChannelListSkipsRecordsWithAnEmptyNumberCell) {
    // Only record 3 has both number cells filled, so only 0123 is listed; one empty cell is enough
    // to skip a record.
    ScannerImage image = imageFilledWith("FF");
    setRecord(image, cell::ChannelTable + 0 * kChannelRecordCells, "", "05");
    setRecord(image, cell::ChannelTable + 1 * kChannelRecordCells, "", "");
    setRecord(image, cell::ChannelTable + 2 * kChannelRecordCells, "01", "");
    setRecord(image, cell::ChannelTable + 3 * kChannelRecordCells, "01", "23");
    EXPECT_EQ(decodeConfiguration(image).channels, std::vector<std::string>{"0123"});
}

TEST(DecodeConfiguration, FmPresetRecords) {
    const struct {
        const char* c0;
        const char* c1;
        const char* c2;
        const char* text;
    } rows[] = {
        {"FF", "FF", "FF", ""},       {"BB", "88", "5B", "88.5"},  {"B1", "07", "9B", "107.9"},
        {"BB", "99", "9B", "99.9"},   {"B1", "00", "0B", "100.0"}, {"FF", "88", "5B", ""},
        {"bb", "88", "5B", "b88.5"},  // lower case is no marker
    };
    // Traced on the rows: "B1", "07", "9B" reads as 1, then 07, a point and 9, giving 107.9, while
    // a B in the first cell gives no hundreds digit; a first cell of upper-case FF means no
    // preset.
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith("00");
        // Every preset record gets the same three cells, and the loop below checks each decoded
        // preset.
        for (int j = 0; j < kFmPresets; ++j) {
            const int c = cell::FmPresets + kFmPresetCells * j;
            image[c] = row.c0;
            image[c + 1] = row.c1;
            image[c + 2] = row.c2;
        }
        for (const std::string& preset : decodeConfiguration(image).fmPresets) {
            EXPECT_EQ(preset, row.text) << row.c0 << ' ' << row.c1 << ' ' << row.c2;
        }
    }
}

TEST(DecodeConfiguration, OneToneCodePerChannelNumber) {
    // The FF fill leaves every channel not in the rows, such as 1234, at code 0, carrier.
    ScannerImage image = imageFilledWith("FF");
    const struct {
        int channel;
        const char* cell;
        int code;
        const char* tone;
    } rows[] = {
        {0, "FF", 0, "carrier"},
        {1, "01", 1, "67.0"},
        {2, "00", 0, "carrier"},
        {3, "0C", 12, "100.0"},
        {4, "26", 38, "250.3"},
        {5, "27", 39, "D-023"},
        {6, "7A", 0, "carrier"},  // past the table
        {7, "", 0, "carrier"},
        {8, "ZZ", 0, "carrier"},
        {2399, "79", 121, "D-754"},
    };
    // Codes are hex: "0C" is 12, tone 100.0; "27" is 39, D-023, the first digital tone; "79" is
    // 121, D-754, the table's last entry. So "7A" (122), an empty cell and a non-hex cell all read
    // as carrier, code 0.
    for (const auto& row : rows) image[cell::ToneMap + row.channel] = row.cell;
    const Configuration fields = decodeConfiguration(image);
    for (const auto& row : rows) {
        EXPECT_EQ(fields.tones[static_cast<size_t>(row.channel)], row.code) << row.cell;
        EXPECT_EQ(toneText(fields, row.channel), row.tone) << row.cell;
    }
    // toneText also gives carrier for indexes outside 0 to kChannelNumbers - 1.
    EXPECT_EQ(toneText(fields, 1234), "carrier");
    EXPECT_EQ(toneText(fields, -1), "carrier");
    EXPECT_EQ(toneText(fields, kChannelNumbers), "carrier");
}

// ---- encoding ------------------------------------------------------------

TEST(EncodeConfiguration, WritesOnlyTheEditorsCells) {
    ScannerImage image = imageFilledWith(kUntouched);
    Configuration fields = typicalFields();
    ASSERT_EQ(encodeInBand(fields, 0, image), EncodeResult::Ok);
    for (int k = 0; k < kImageCells; ++k) {
        // By the other tests, the written cells include the default record at 19–27, the
        // priority's two number cells at 28–29 (the rest of that record is kept because
        // typicalFields leaves it empty), and the 450-cell channel table at 37–486. They also
        // include the presets up to 504, the band at 506, and the tone map's 2400 cells from 512
        // to 2911.
        const bool keptByEncoding = k == 0 || k == 4 || (k >= 6 && k <= 18) || (k >= 30 && k <= 36) ||
                                    k == 505 || (k >= 507 && k <= 511) || k >= 2912;
        if (keptByEncoding) {
            EXPECT_EQ(image[k], kUntouched) << "cell " << k;
        } else {
            EXPECT_NE(image[k], kUntouched) << "cell " << k;
            // Every written cell holds exactly two characters.
            EXPECT_EQ(image[k].size(), 2u) << "cell " << k;
        }
    }
}

TEST(EncodeConfiguration, ScanHoldTimeTimesSixteen) {
    const struct {
        const char* text;
        const char* cell;
    } rows[] = {
        {"9", "90"}, {"1", "10"}, {"5", "50"}, {"", "00"}, {"0", "00"},
        {"1.5", "18"}, {"abc", "00"}, {"15.9375", "FF"}, {"16", "00"},  // only the low byte fits
    };
    // The text is multiplied by 16 and written as two hex digits: 1.5 gives 24, "18"; 15.9375
    // gives 255, "FF"; and 16 gives 256, whose low byte is "00". Empty or non-numeric text writes
    // "00".
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        fields.scanHoldTime = row.text;
        encodeInBand(fields, 0, image);
        EXPECT_EQ(image[cell::ScanHoldTime], row.cell) << '"' << row.text << '"';
    }
}

TEST(EncodeConfiguration, SquelchInHexadecimal) {
    const struct {
        const char* text;
        const char* cell;
    } rows[] = {{"5", "05"}, {"8", "08"}, {"0", "00"}, {"15", "0F"}, {"255", "FF"}};
    // Squelch text is decimal and its cell is hex, so 15 writes "0F" and 255 writes "FF".
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        fields.squelchSetting = row.text;
        ASSERT_EQ(encodeInBand(fields, 0, image), EncodeResult::Ok);
        EXPECT_EQ(image[cell::SquelchSetting], row.cell) << row.text;
    }
}

TEST(EncodeConfiguration, SquelchThatIsNoNumberStopsAfterCell1) {
    // Refused squelch text includes empty text, a leading blank, a sign, a trailing point and text
    // that is not digits.
    for (const char* squelch : {"", "a", " 5", "-1", "5.", "+5"}) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration typed = typicalFields();
        typed.scanHoldTime = "9";
        typed.defaultChannel = "";
        typed.squelchSetting = squelch;
        // encodeInto goes through the model, so the model's configuration can be read after a
        // failed encode.
        ConfigurationModel model;
        model.replace(typed);
        const Configuration& fields = model.configuration();
        EXPECT_EQ(model.encodeInto(image), EncodeResult::SquelchNotANumber) << squelch;
        // Scan hold is written before squelch is checked, so its "90" is the only change and every
        // other cell keeps the marker.
        EXPECT_EQ(image[cell::ScanHoldTime], "90");
        for (int k = 0; k < kImageCells; ++k) {
            if (k == cell::ScanHoldTime) continue;
            ASSERT_EQ(image[k], kUntouched) << '"' << squelch << "\" cell " << k;
        }
        // A failed encode leaves the empty default channel as it was typed, whereas the successful
        // encode further down rewrites it to 0000.
        EXPECT_EQ(fields.defaultChannel, "");
    }
}

TEST(EncodeConfiguration, SwitchesOnAre01AndOffAre00) {
    const struct {
        bool on;
        const char* cell;
    } rows[] = {{true, "01"}, {false, "00"}};
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        fields.batterySave = row.on;
        fields.backlight = row.on;
        encodeInBand(fields, 0, image);
        EXPECT_EQ(image[cell::BatterySave], row.cell) << row.on;
        EXPECT_EQ(image[cell::LedBacklight], row.cell) << row.on;
    }
}

TEST(EncodeConfiguration, ChannelRecords) {
    using Cells = std::vector<std::string>;
    const struct {
        const char* defaultChannel;
        const char* priority;
        int bandIndex;
        Cells defaultCells;
        Cells priorityCells;
    } rows[] = {
        {"0001", "1200", 1, {"00", "01", "04", "40", "01", "25", "00", "82", "B9"},
         {"12", "00", "04", "55", "00", "00", "00", "87", "68"}},
        {"0001", "9999", 0, {"00", "01", "01", "40", "01", "25", "00", "24", "F9"},
         {"99", "99", "02", "64", "98", "75", "00", "4C", "07"}},
        {"2399", "0000", 5, {"23", "99", "02", "39", "98", "75", "00", "44", "37"},
         {"00", "00", "02", "10", "00", "00", "00", "3A", "D8"}},
    };
    // Each record is nine cells: the channel's two number cells, then seven more that depend on
    // the band. So 0001 writes "04" at its third cell in band 1 but "01" in band 0, and a priority
    // of 9999, past 2399, is still written.
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        fields.defaultChannel = row.defaultChannel;
        fields.priorityScanChannel = row.priority;
        encodeInBand(fields, row.bandIndex, image);
        EXPECT_EQ(cellsOf(image, cell::DefaultChannel, 9), row.defaultCells) << row.defaultChannel;
        EXPECT_EQ(cellsOf(image, cell::PriorityChannel, 9), row.priorityCells) << row.priority;
    }
}

TEST(EncodeConfiguration, EmptyDefaultChannelBecomesChannel0000) {
    ScannerImage image = imageFilledWith(kUntouched);
    Configuration typed = typicalFields();
    typed.defaultChannel = "";
    ConfigurationModel model;
    model.replace(typed);
    // Encoding through the model writes channel 0000's record for the empty default and stores
    // "0000" back into the model's configuration.
    ASSERT_EQ(model.encodeInto(image), EncodeResult::Ok);
    EXPECT_EQ(cellsOf(image, cell::DefaultChannel, 9),
              (std::vector<std::string>{"00", "00", "01", "40", "00", "00", "00", "24", "F8"}));
    EXPECT_EQ(model.configuration().defaultChannel, "0000");
}

TEST(EncodeConfiguration, EmptyPriorityMarksNoneAndKeepsTheRestOfItsRecord) {
    ScannerImage image = imageFilledWith(kUntouched);
    // Channel 1200's number cells are set first, so the test shows they are overwritten while
    // cells 30–36 keep the marker.
    setRecord(image, cell::PriorityChannel, "12", "00");
    Configuration fields = typicalFields();
    encodeInBand(fields, 1, image);
    EXPECT_EQ(cellsOf(image, cell::PriorityChannel, 9),
              (std::vector<std::string>{"FF", "FF", "77", "77", "77", "77", "77", "77", "77"}));
}

TEST(EncodeConfiguration, ChannelTableTakesTheListInOrderAndFreesTheRest) {
    // Encodes a list in band 0 into a freshly marked image.
    const auto tableOf = [](const std::vector<std::string>& list) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        fields.channels = list;
        encodeInBand(fields, 0, image);
        return image;
    };

    const ScannerImage empty = tableOf({});
    // The 50 nine-cell records run from cell 37 to 486, and an empty list makes every one of those
    // cells FF.
    EXPECT_EQ(cellsOf(empty, 37, 450), std::vector<std::string>(450, "FF"));

    const ScannerImage three = tableOf({"2000", "0100", "0100"});
    // Records sit every 9 cells from 37, so the three entries fill 37, 46 and 55, and 423 free
    // cells remain from 64 to 486.
    EXPECT_EQ(cellsOf(three, 37, 9), (std::vector<std::string>{"20", "00", "01", "65", "00", "00", "00", "2C", "C8"}));
    EXPECT_EQ(cellsOf(three, 46, 9), (std::vector<std::string>{"01", "00", "01", "41", "25", "00", "00", "25", "5C"}));
    EXPECT_EQ(cellsOf(three, 55, 9), cellsOf(three, 46, 9));  // a repeated channel takes two records
    EXPECT_EQ(cellsOf(three, 64, 423), std::vector<std::string>(423, "FF"));

    std::vector<std::string> fifty;
    // k * 48 runs from 0000 to 2352, all valid channel numbers, filling all 50 records.
    for (int k = 0; k < 50; ++k) fifty.push_back(fourDigits(k * 48));
    const ScannerImage full = tableOf(fifty);
    for (int k = 0; k < 50; ++k) {
        const int p = 37 + 9 * k;
        EXPECT_EQ(full[p] + full[p + 1], fifty[static_cast<size_t>(k)]);
    }
    // No cell of a full table is FF, so no record reads as free.
    for (int k = 37; k <= 486; ++k) EXPECT_NE(full[k], "FF") << "cell " << k;
    // The presets after the table are still written.
    EXPECT_NE(full[cell::FmPresets], kUntouched);
}

TEST(EncodeConfiguration, ListBeyondFiftyStopsAtTheTableEnd) {
    ScannerImage image = imageFilledWith(kUntouched);
    Configuration fields = typicalFields();
    // 51 entries for 50 records, so the 51st, 2399, has no place.
    fields.channels.assign(51, "0100");
    fields.channels.back() = "2399";
    fields.fmPresets[0] = "88.5";
    encodeInBand(fields, 0, image);
    // The first preset record, right after the table, holds 88.5, so the extra entry does not
    // spill into it.
    EXPECT_EQ(cellsOf(image, cell::FmPresets, 3), (std::vector<std::string>{"BB", "88", "5B"}));
    // The last record starts 8 cells before ChannelTableLast and holds the 50th entry, 0100.
    EXPECT_EQ(image[cell::ChannelTableLast - 8] + image[cell::ChannelTableLast - 7], "0100");
}

TEST(EncodeConfiguration, FmPresetRecords) {
    const struct {
        const char* text;
        std::vector<std::string> cells;
    } rows[] = {
        {"107.9", {"B1", "07", "9B"}}, {"88.5", {"BB", "88", "5B"}}, {"100.0", {"B1", "00", "0B"}},
        {"76.0", {"BB", "76", "0B"}},  {"", {"FF", "FF", "FF"}},
    };
    for (const auto& row : rows) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        // Preset 3 sits 9 cells past the first preset, at three cells per preset.
        fields.fmPresets[3] = row.text;
        encodeInBand(fields, 0, image);
        // Empty text writes FF to all three cells, and decoding gives back each row's text.
        EXPECT_EQ(cellsOf(image, cell::FmPresets + 9, 3), row.cells) << row.text;
        EXPECT_EQ(decodeConfiguration(image).fmPresets[3], row.text);
        // Preset 0 is empty in typicalFields, so its three cells are FF.
        EXPECT_EQ(cellsOf(image, cell::FmPresets, 3), (std::vector<std::string>{"FF", "FF", "FF"}));
    }
}

TEST(EncodeConfiguration, BandCell) {
    for (int bandIndex = 0; bandIndex < kBandCount; ++bandIndex) {
        ScannerImage image = imageFilledWith(kUntouched);
        Configuration fields = typicalFields();
        encodeInBand(fields, bandIndex, image);
        // The band cell is "0" followed by the index, so band 3 writes "03".
        EXPECT_EQ(image[cell::Band], "0" + std::to_string(bandIndex));
    }
}

TEST(EncodeConfiguration, ToneMapFromTheToneCodes) {
    ScannerImage image = imageFilledWith(kUntouched);
    Configuration fields = typicalFields();
    const struct {
        int channel;
        int code;
        const char* cell;
    } rows[] = {
        {0, 0, "FF"}, {1, toneCodeFor(" 67.0"), "01"}, {5, toneCodeFor("D-023"), "27"},
        {12, toneCodeFor("100.0"), "0C"}, {2399, toneCodeFor("D-754"), "79"},
        {7, kToneCount, "FF"},  // past the table: carrier, never a stray code
    };
    // Codes are set directly, which lets channel 7 carry code kToneCount, a code past the table.
    for (const auto& row : rows) fields.tones[static_cast<size_t>(row.channel)] = static_cast<std::uint8_t>(row.code);
    encodeInBand(fields, 0, image);
    // Code 0, carrier, writes "FF" rather than "00", and other codes are written in hex, so 12
    // becomes "0C".
    for (const auto& row : rows) EXPECT_EQ(image[cell::ToneMap + row.channel], row.cell) << row.channel;
    // A channel near the map's end, left at code 0, also gets FF, so the whole map is written, not
    // only the channels set.
    EXPECT_EQ(image[cell::ToneMapLast - 1], "FF");
}

// A field's tone text, as a comparison or a file names it, reads as the tone reader reads it.
TEST(ToneText, NamesATableEntryWithBlanksAroundIgnored) {
    // An exact table name gives its code and blanks around it are dropped; anything else,
    // including empty text, gives -1.
    EXPECT_EQ(readTone("carrier").code, 0);
    EXPECT_EQ(readTone("67.0").code, 1);
    EXPECT_EQ(readTone(" 67.0 ").code, 1);
    EXPECT_EQ(readTone("D-754").code, kToneCount - 1);
    for (const char* none : {"", "  ", "bogus", "D-023x"}) EXPECT_EQ(readTone(none).code, -1) << none;
    Configuration fields;
    // The field table's Tone setter reads text the same way, so the blanks around D-023 are
    // dropped.
    const auto setTone = fieldEntry(Field::Tone).setFromText;
    EXPECT_TRUE(setTone(fields, 1000, " D-023 "));
    EXPECT_EQ(toneText(fields, 1000), "D-023");
    EXPECT_FALSE(setTone(fields, 1000, "69.3")) << "not one of the scanner's";
}

// ---- both ways -----------------------------------------------------------

void expectSameFields(const Configuration& a, const Configuration& b) {
    // Every field except bandIndex is compared; the round trip checks the band through the image's
    // band cell instead.
    EXPECT_EQ(a.scanHoldTime, b.scanHoldTime);
    EXPECT_EQ(a.squelchSetting, b.squelchSetting);
    EXPECT_EQ(a.batterySave, b.batterySave);
    EXPECT_EQ(a.backlight, b.backlight);
    EXPECT_EQ(a.defaultChannel, b.defaultChannel);
    EXPECT_EQ(a.priorityScanChannel, b.priorityScanChannel);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.fmPresets, b.fmPresets);
    EXPECT_EQ(a.tones, b.tones);
}

TEST(EditorCodec, EditedFieldsSurviveEncodeAndDecode) {
    Configuration fields = typicalFields();
    fields.scanHoldTime = "1.5";
    fields.squelchSetting = "8";
    fields.batterySave = false;
    fields.backlight = true;
    fields.defaultChannel = "2399";
    fields.priorityScanChannel = "0042";
    // The repeated 0001 checks that duplicates survive as separate records.
    fields.channels = {"2000", "0001", "0001", "1200"};
    fields.fmPresets = {"88.5", "", "107.9", "99.9", "100.0", "76.0"};
    // Every seventh channel gets a code that cycles through the whole tone table, including 0 at n
    // = 0.
    for (int n = 0; n < kChannelNumbers; n += 7) {
        fields.tones[static_cast<size_t>(n)] = static_cast<std::uint8_t>(n % kToneCount);
    }

    // A full default image supplies the cells that encoding keeps.
    ScannerImage image = fixtures::defaultImage(3);
    ASSERT_EQ(encodeInBand(fields, 1, image), EncodeResult::Ok);
    Configuration decoded = decodeConfiguration(image);
    expectSameFields(decoded, fields);
    EXPECT_EQ(selectionsFromImage(image).bandIndex, 1);

    // Encoding the decoded fields again over the encoded image must leave every cell as it was.
    ScannerImage again = image;
    ASSERT_EQ(encodeInBand(decoded, 1, again), EncodeResult::Ok);
    EXPECT_EQ(again.cells, image.cells);
}

TEST(EditorCodec, FreeRecordInTheMiddleIsPackedAway) {
    ScannerImage image = fixtures::defaultImage(1);  // records 0..3: 0000 0400 0800 1200
    // Cells 46–54 are record 1, so freeing them leaves a gap between 0000 and 0800.
    for (int k = 46; k <= 54; ++k) image[k] = "FF";  // free record 1
    Configuration fields = decodeConfiguration(image);
    EXPECT_EQ(fields.channels, (std::vector<std::string>{"0000", "0800", "1200"}));
    // Record 2, channel 0800, is copied before encoding so it can be compared with where it lands.
    const std::vector<std::string> record2 = cellsOf(image, 55, 9);
    encodeInBand(fields, 1, image);
    // Encoding packs 0800 down into record 1 and frees everything from record 3 on.
    EXPECT_EQ(cellsOf(image, 46, 9), record2);
    EXPECT_EQ(cellsOf(image, 64, 423), std::vector<std::string>(423, "FF"));
}

// Save As and Write encode the editor into the image; opening the saved file
// and saving it again must not change what the first save stored, however
// malformed the file it started from.
TEST(EditorCodec, EncodingWhatWasDecodedFromAnEncodingChangesNothing) {
    const struct {
        const char* what;
        std::vector<std::pair<int, std::string>> cells;
    } cases[] = {
        {"well-formed", {}},
        {"a default channel of two characters", {{cell::DefaultChannel, "10"}, {cell::DefaultChannel + 1, ""}}},
        {"a default channel of one character", {{cell::DefaultChannel, "1"}, {cell::DefaultChannel + 1, ""}}},
        {"a list record spelling FF across its cells",
         {{cell::ChannelTable, "F"}, {cell::ChannelTable + 1, "F0"}}},
        {"a list record of three characters", {{cell::ChannelTable + 9, "12"}, {cell::ChannelTable + 10, "3"}}},
        {"a priority record spelling FF across its cells",
         {{cell::PriorityChannel, "F"}, {cell::PriorityChannel + 1, "F0"}}},
        {"a preset with its tenths cell empty", {{cell::FmPresets, "B1"}, {cell::FmPresets + 1, "07"},
                                                  {cell::FmPresets + 2, ""}}},
        {"a preset of one-character cells", {{cell::FmPresets + 3, "1"}, {cell::FmPresets + 4, "2"},
                                              {cell::FmPresets + 5, "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScannerImage image = fixtures::defaultImage(3);
        // Each case overwrites a few cells of the default image with malformed text.
        for (const auto& [k, text] : c.cells) image[k] = text;
        const int band = fixtures::defaultBandIndex(3);
        // Decodes an image and encodes the result into a copy of it, in the fixture's band.
        auto encode = [band](const ScannerImage& from) {
            const Configuration fields = decodeConfiguration(from);
            ScannerImage to = from;
            EXPECT_EQ(encodeInBand(fields, band, to), EncodeResult::Ok);
            return to;
        };
        // The first encoding may normalise the malformed cells; the second must then change
        // nothing.
        const ScannerImage once = encode(image);
        const ScannerImage twice = encode(once);
        // ASSERT stops at the first differing cell and names it.
        for (int k = 0; k < kImageCells; ++k) ASSERT_EQ(twice[k], once[k]) << "cell " << k;
    }
}

}  // namespace
}  // namespace qzt
