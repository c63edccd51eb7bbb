// Rows pasted into the channel list and rows copied out of it.
#include <gtest/gtest.h>

#include "image/radio_models.h"
#include "image/tone_table.h"
#include "plan/pasted_rows.h"

namespace qzt {
namespace {

const Band& vhf() { return *bandFor(0); }  // 140-170 MHz

// Gives a list on band 0 that holds the given channel numbers in order.
Configuration listOf(std::vector<std::string> channels) {
    Configuration c;
    c.channels = std::move(channels);
    c.bandIndex = 0;
    return c;
}

TEST(PlanPaste, TakesRowsWithHeaderInAnyColumnOrderAndLeavesOutWhatDoesNotFit) {
    const Configuration listed = listOf({"0100"});
    const std::string text =
        "Tone\tFrequency (MHz)\tChannel\n"
        "88.5\t141.250000\t\n"         // channel 0100, listed: its tone
        "\t\t0042\n"                   // by number, no tone
        "67,0\t\t0043\n"               // a decimal-comma tone
        "\t175.0\t\n"                  // outside the band
        "\t140.006\t\n"                // off the raster
        "\t140.525\t\n"                // 0042 again: a duplicate
        "123.4\t\t0044\n";             // no such tone
    // The option is left false here, so the off-raster row is left out; the next test sets it, and
    // the row is moved instead.
    const PlanImport plan = planPaste(text, vhf(), listed, {false});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0100", "0042", "0043"}));
    // Tones run parallel to channels, padded to five characters, with an empty text where a row
    // gives none; "67,0" becomes " 67.0".
    EXPECT_EQ(plan.tones, (std::vector<std::string>{" 88.5", "", " 67.0"}));
    ASSERT_EQ(plan.leftOut.size(), 4u);
    EXPECT_NE(plan.leftOut[0].find("line 5: Frequency: 175.000000 MHz is outside band"), std::string::npos);
    EXPECT_NE(plan.leftOut[1].find("line 6: Frequency: 140.006000 MHz is not on the 12.5 kHz raster"),
              std::string::npos);
    EXPECT_NE(plan.leftOut[2].find("line 7: "), std::string::npos);
    EXPECT_NE(plan.leftOut[2].find("is already on line 3"), std::string::npos);
    EXPECT_NE(plan.leftOut[3].find("line 8: Tone: 123.4 is not a tone"), std::string::npos);
}

TEST(PlanPaste, WithoutHeaderTheCellsSayWhatTheyAreAndNearestMovesOffRasterRows) {
    // With no header, the short integer is read as a channel, " 67.0" as a tone and 140.006 as a
    // frequency. 0.006 MHz is 0.48 of a 12.5 kHz step, so the nearest channel is 0000.
    const PlanImport plan = planPaste("42\t 67.0\n140.006\n", vhf(), listOf({}), {true});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0042", "0000"}));
    EXPECT_EQ(plan.tones, (std::vector<std::string>{" 67.0", ""}));
    ASSERT_EQ(plan.moved.size(), 1u);
    EXPECT_NE(plan.moved[0].find("line 2: "), std::string::npos);
}

TEST(PlanPaste, AFullListTakesNoNewChannelButStillSetsTonesOfListedOnes) {
    std::vector<std::string> fifty;
    // Fifty numbers, 0000 to 0049, fill the list. 0007 is among them and still takes its tone,
    // while the new channel 0100 finds no room.
    for (int n = 0; n < kChannelRecords; ++n) fifty.push_back(std::string(n < 10 ? "000" : "00") + std::to_string(n));
    const PlanImport plan = planPaste("0007\t88.5\n0100\n", vhf(), listOf(fifty), {});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0007"}));
    ASSERT_EQ(plan.leftOut.size(), 1u);
    EXPECT_NE(plan.leftOut[0].find("more than 50"), std::string::npos);
}

TEST(PlanPaste, ADecimalCommaIsAFrequencyAndAShortNumberAfterItATone) {
    // The comma keeps 155 and 5 together as 155.5 MHz, which is (155.5 - 140) / 0.0125 = channel
    // 1240. The four-digit 0100 is a channel, and a bare 67 in a later cell is a tone.
    const PlanImport plan = planPaste("155,5\t67\n0100\t\t67\n", vhf(), listOf({}), {false});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"1240", "0100"})) << "never 155 MHz, never channel 0067";
    EXPECT_EQ(plan.tones, (std::vector<std::string>{" 67.0", " 67.0"}));
    EXPECT_TRUE(plan.leftOut.empty());
}

TEST(PlanPaste, CopiedRowsComeBackAsTheSameChannelsAndTones) {
    Configuration c = listOf({"0042", "2399"});
    c.tones[42] = static_cast<std::uint8_t>(toneCodeFor("D-023"));
    // This copy is taken before the default is set. Rows are numbered by list position, so copying
    // only index 1 below still writes 2. Channel 2399 lies at 140 + 2399 × 0.0125 = 169.9875 MHz,
    // and a channel without a tone is written as carrier.
    const std::string copied = copiedRows(c, &vhf(), {0, 1});
    c.defaultChannel = "2399";
    EXPECT_EQ(copied.substr(0, copied.find('\n')), "#\tChannel\tFrequency (MHz)\tTone\tDefault\tPriority");
    EXPECT_EQ(copiedRows(c, &vhf(), {1}).substr(copied.find('\n') + 1), "2\t2399\t169.987500\tcarrier\tyes\tno\n");
    // Pasting the copy back reads Channel, Frequency and Tone and sets the other three columns
    // aside.
    const PlanImport plan = planPaste(copied, vhf(), listOf({}), {});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0042", "2399"}));
    EXPECT_EQ(plan.tones, (std::vector<std::string>{"D-023", "carrier"}));
    EXPECT_TRUE(plan.leftOut.empty());
    EXPECT_EQ(plan.ignoredColumns, (std::vector<std::string>{"#", "Default", "Priority"}));
    EXPECT_FALSE(pasteNeedsReport(plan)) << "the list's own columns need no word";
}

TEST(PlanPaste, RowsForListedChannelsNameTheToneTheyChangeOrThatTheyChangeNothing) {
    Configuration c = listOf({"0042", "0043", "0044"});
    c.tones[43] = static_cast<std::uint8_t>(toneCodeFor(" 88.5"));
    // Channel 0043 already has 88.5 and 0044 is given no tone, so neither changes and both stay
    // out of channels; lines keeps the source line of each row taken.
    const PlanImport plan = planPaste("0042\t67\n0043\t88.5\n0044\n0045\n", vhf(), c, {});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0042", "0045"}));
    EXPECT_EQ(plan.lines, (std::vector<int>{1, 4}));
    ASSERT_EQ(plan.changed.size(), 1u);
    EXPECT_EQ(plan.changed[0], "line 1: Channel 0042: tone from carrier to 67.0");
    ASSERT_EQ(plan.unchanged.size(), 2u);
    EXPECT_EQ(plan.unchanged[0].rfind("line 2: Channel 0043", 0), 0u) << plan.unchanged[0];
    EXPECT_EQ(plan.unchanged[1].rfind("line 3: Channel 0044", 0), 0u) << plan.unchanged[1];
    EXPECT_EQ(plan.rowsAndNotes.size(), 3u);
}

TEST(PlanPaste, AChirpCsvTextNamesItsRowsByLineAsCellsDo) {
    const std::string csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
        "1,A,140.525000,,0.000000,TSQL,88.5,88.5,023,NN,NFM\n"
        "2,B,175.000000,,0.000000,,88.5,88.5,023,NN,NFM\n";
    const PlanImport plan = planPaste(csv, vhf(), listOf({"0042"}), {});
    ASSERT_EQ(plan.leftOut.size(), 1u);
    EXPECT_EQ(plan.leftOut[0].rfind("line 3: ", 0), 0u) << plan.leftOut[0];
    ASSERT_EQ(plan.changed.size(), 1u);
    EXPECT_EQ(plan.changed[0].rfind("line 2: ", 0), 0u) << plan.changed[0];
}

TEST(PlanPaste, AChirpCsvTextIsReadInItsColumns) {
    const std::string csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
        "1,A,140.525000,,0.000000,TSQL,88.5,88.5,023,NN,NFM\n";
    const PlanImport plan = planPaste(csv, vhf(), listOf({}), {});
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0042"}));
    EXPECT_EQ(plan.tones, (std::vector<std::string>{" 88.5"}));
}

TEST(PlanPaste, AChirpCsvRowShiftedByAnUnquotedDecimalCommaIsListedAndNotPasted) {
    const std::string csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
        "1,A,146,0125,,,,,,,,NFM\n"
        "2,B,146.025000,,0.000000,,88.5,88.5,023,NN,NFM,,\n";
    // The unquoted "146,0125" splits into two fields, giving 12 against the header's 11, so that
    // row is left out. The second row's two extra fields are empty, and 146.025 MHz is (146.025 -
    // 140) / 0.0125 = channel 482.
    const PlanImport plan = planPaste(csv, vhf(), listOf({}), {});
    EXPECT_EQ(plan.leftOut,
              std::vector<std::string>{"line 2: row 2 has 12 fields, the header 11: a decimal comma must be quoted"});
    EXPECT_EQ(plan.channels, std::vector<std::string>{"0482"}) << "empty fields past the header are let be";
    EXPECT_TRUE(pasteNeedsReport(plan));
}

}  // namespace
}  // namespace qzt
