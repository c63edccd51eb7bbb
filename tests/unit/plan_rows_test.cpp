// Plans that only partly fit: the row mapping shared by import and paste, and
// an import that takes the rows that fit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "image/channel_list_limits.h"
#include "image/channel_numbers.h"
#include "image/radio_models.h"
#include "image/configuration.h"
#include "plan/channel_list_edit.h"
#include "plan/channel_plan_csv.h"
#include "plan/plan_rows.h"

namespace qzt {
namespace {

const Band& uhf() { return *bandFor(1); }  // 440-470 MHz

TEST(NearestChannel, HalfWayGoesUpAndTheTopStaysInTheList) {
    // Steps are 12.5 kHz from 440 MHz, so half a step is 6250 Hz. A frequency 6249 Hz above 440
    // MHz rounds down to 0000, exactly 6250 Hz rounds up to 0001, and 18750 Hz (1.5 steps) rounds
    // up to 0002. 469.999999 MHz would round to 2400, one past the band's last channel, so it is
    // held at 2399, as is a value near the top of int64.
    EXPECT_EQ(nearestChannel(uhf(), 440'006'249), 0);
    EXPECT_EQ(nearestChannel(uhf(), 440'006'250), 1) << "exactly half way: the channel above";
    EXPECT_EQ(nearestChannel(uhf(), 440'018'750), 2);
    EXPECT_EQ(nearestChannel(uhf(), 469'999'999), 2399) << "470.000 is no channel of the band";
    EXPECT_EQ(nearestChannel(uhf(), 6'000'000'000'000'000'000), 2399) << "far above: still the top";
}

// The room left decides for every entry point; the table's new row stands for them here.
TEST(ListRoom, RunsFromFiftyDownToNoneAndStaysNoneForAnOverfullList) {
    // For each list length, three things must agree: the free-function room, the rules' room, and
    // whether placing a new channel fails. Channel 2000 is never in these lists, which are
    // numbered from 0. Room is 50 minus the entries, never below zero.
    const struct {
        std::size_t entries;
        int room;
    } cases[] = {{0, 50}, {1, 49}, {49, 1}, {50, 0}, {51, 0}, {200, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(listRoom(c.entries), c.room) << c.entries << " entries";
        Configuration configuration;
        for (std::size_t i = 0; i < c.entries; ++i) configuration.channels.push_back(channelNumberText(static_cast<int>(i)));
        const ChannelListRules rules(configuration);
        EXPECT_EQ(rules.room(), c.room) << c.entries << " entries";
        const auto problem = rules.problemPlacing(static_cast<int>(c.entries), 2000);
        EXPECT_EQ(problem.has_value(), c.room == 0) << c.entries << " entries";
        if (problem) {
            EXPECT_EQ(problem->reason, LeftOutReason::MoreThanFifty);
        }
    }
}

// What a row gives: a channel number (-1: none), a frequency (0: none), a tone ("": none).
struct Given {
    int channel;
    std::int64_t hz;
    const char* tone;
};

PlanRow rowOf(const Given& given) {
    PlanRow row;
    row.line = 2;
    if (given.channel >= 0) row.channel = given.channel;
    if (given.hz > 0) row.frequencyHz = given.hz;
    if (*given.tone != '\0') row.tone = given.tone;
    return row;
}

struct MappingCase {
    const char* name;
    Given given;
    bool nearest;
    int channel;  // -1: left out
    // This is read only when the row is left out.
    LeftOutReason reason;
    std::string says;  // the problem, or what --nearest did
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class RowMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(RowMapping, PlacesOrLeavesOutWithTheReason) {
    const MappingCase& c = GetParam();
    // Each case gets a new mapper with room for 50 and no listed channels, so no case sees
    // another's channels; the first option decides whether off-raster rows move to the nearest
    // channel.
    PlanRowMapper mapper(uhf(), {c.nearest, {}, 50});
    const RowOutcome outcome = mapper.add(rowOf(c.given));
    EXPECT_EQ(outcome.channel, c.channel);
    if (c.channel < 0) {
        ASSERT_FALSE(outcome.fits());
        EXPECT_EQ(outcome.problem->reason, c.reason);
        EXPECT_EQ(outcome.problem->text, c.says);
    } else {
        // The message is only built when the assertion fails, and then the outcome has a problem.
        ASSERT_TRUE(outcome.fits()) << outcome.problem->text;
        EXPECT_EQ(outcome.moved, c.says);
    }
}

// 455 MHz is (455 - 440) / 0.0125 = channel 1200. Moving to the nearest channel does not rescue a
// frequency outside the band. 440.02 MHz is 1.6 steps up, so 0002 at 440.025 MHz is named, and
// 440.00625 MHz is exactly half way, so it goes up to 0001. Channel 3 given the frequency of
// channel 1 is a conflict, and an unknown tone leaves out a row whose channel is fine.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowMapping,
    ::testing::Values(
        MappingCase{"FrequencyOnTheRaster", {-1, 455'000'000, " 88.5"}, false, 1200, {}, ""},
        MappingCase{"ChannelOnly", {7, 0, ""}, false, 7, {}, ""},
        MappingCase{"ChannelAndItsFrequency", {1, 440'012'500, ""}, false, 1, {}, ""},
        MappingCase{"OutsideTheBand", {-1, 162'550'000, ""}, true, -1, LeftOutReason::OutsideBand,
                    "Frequency: 162.550000 MHz is outside band 440-470 MHz"},
        MappingCase{"NoChannelNumber", {2400, 0, ""}, false, -1, LeftOutReason::OutsideBand,
                    "Channel: 2400 is not a channel number (0000 to 2399)"},
        MappingCase{"OffTheRaster", {-1, 440'020'000, ""}, false, -1, LeftOutReason::OffRaster,
                    "Frequency: 440.020000 MHz is not on the 12.5 kHz raster; the nearest channel is 0002 "
                    "(440.025000 MHz)"},
        MappingCase{"OffTheRasterHalfWay", {-1, 440'006'250, ""}, false, -1, LeftOutReason::OffRaster,
                    "Frequency: 440.006250 MHz is not on the 12.5 kHz raster; the nearest channel is 0001 "
                    "(440.012500 MHz)"},
        MappingCase{"NearestMovesAndSaysSo", {-1, 440'006'250, ""}, true, 1, {},
                    "Frequency: 440.006250 MHz is not on the 12.5 kHz raster; put on the nearest channel 0001 "
                    "(440.012500 MHz)"},
        MappingCase{"ChannelAndFrequencyDisagree", {3, 440'012'500, ""}, false, -1, LeftOutReason::Conflict,
                    "Channel: 0003 is not 440.012500 MHz, which is channel 0001 (440.012500 MHz)"},
        MappingCase{"NeitherChannelNorFrequency", {-1, 0, " 88.5"}, false, -1, LeftOutReason::Unreadable,
                    "the row gives no channel number and no frequency"},
        MappingCase{"UnknownTone", {5, 0, " 69.3"}, false, -1, LeftOutReason::UnknownTone,
                    "Tone: 69.3 is not a tone the scanner knows"}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(RowMapping, DuplicatesAndAFullListAreLeftOutAndListedChannelsTakeTheirTone) {
    RowMappingOptions options;
    options.listed = {10, 11};
    options.room = 2;  // a list of 48: two more fit
    PlanRowMapper mapper(uhf(), options);
    auto reasonOf = [&](PlanRow row) {
        const RowOutcome outcome = mapper.add(row);
        return outcome.fits() ? std::string(outcome.listed ? "listed" : "added") : outcome.problem->text;
    };
    EXPECT_EQ(reasonOf({1, 10, {}, " 88.5"}), "listed");
    EXPECT_EQ(reasonOf({2, 20, {}, {}}), "added");
    EXPECT_EQ(reasonOf({3, {}, 440'250'000, {}}), "Frequency: channel 0020 (440.250000 MHz) is already on line 2");
    EXPECT_EQ(reasonOf({4, 21, {}, {}}), "added");
    EXPECT_EQ(reasonOf({5, 22, {}, {}}), "more than 50 channels; the scanner holds at most 50");
    EXPECT_EQ(reasonOf({6, 11, {}, "D-023"}), "listed") << "a listed channel needs no room";
    EXPECT_EQ(reasonOf({7, 10, {}, {}}), "Channel: 0010 (440.125000 MHz) is already on line 1");
}

// Fields past the header's count are allowed only when they are empty or blank. A surplus with
// content gives the quoted-comma problem, worded with the row number passed in, here 7.
TEST(RowWidth, ARowPastItsHeaderFitsOnlyWhenTheSurplusIsEmpty) {
    const struct {
        std::vector<std::string> fields;
        std::size_t header;
        const char* problem;  // nullptr: fits
    } cases[] = {
        {{"1", "446.0125", "x"}, 3, nullptr},
        {{"1", "446.0125"}, 3, nullptr},  // short rows are the columns' business
        {{"1", "446.0125", "", "", " "}, 3, nullptr},
        {{"1", "446", "0125"}, 2, "row 7 has 3 fields, the header 2: a decimal comma must be quoted"},
        {{"1", "446", "0125", "NFM"}, 3, "row 7 has 4 fields, the header 3: a decimal comma must be quoted"},
    };
    for (const auto& c : cases) {
        const std::optional<RowProblem> problem = rowWidthProblem(c.fields, c.header, 7);
        ASSERT_EQ(problem.has_value(), c.problem != nullptr) << c.fields.size() << " of " << c.header;
        if (!problem) continue;
        EXPECT_EQ(problem->text, c.problem);
        EXPECT_EQ(problem->reason, LeftOutReason::TooManyFields);
    }
}

const std::string kHeader = "Location,Name,Frequency,Tone,rToneFreq,cToneFreq\r\n";

// With a tone, Tone is TSQL and cToneFreq holds that tone. Without one, the Tone cell is empty and
// 88.5 stays in both tone columns, and the import then reads the row as carrier.
std::string row(int location, const std::string& megahertz, const std::string& tone = "") {
    return std::to_string(location) + ",," + megahertz + "," + (tone.empty() ? "," : "TSQL,") + "88.5," +
           (tone.empty() ? "88.5" : tone) + "\r\n";
}

TEST(KeepGoingImport, TakesTheRowsThatFitAndListsEachOtherRowOnce) {
    const std::string csv = kHeader + row(1, "440.0125") + row(2, "162.55", "69.3") + row(3, "440.02") +
                            row(4, "445.0", "69.3") + row(5, "440.0125") + row(6, "450.0", "100.0");
    const PlanImport strict = importChirpCsv(csv, "plan.csv", uhf());
    EXPECT_FALSE(strict.ok());
    EXPECT_EQ(strict.errors.size(), 5u) << "all or nothing lists every problem, two on line 3";

    const PlanImport plan = importChirpCsv(csv, "plan.csv", uhf(), {true, false});
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0001", "0800"}));
    EXPECT_EQ(plan.tones, (std::vector<std::string>{"carrier", "100.0"}));
    EXPECT_EQ(plan.leftOut,
              (std::vector<std::string>{
                  "plan.csv:3: Frequency: 162.550000 MHz is outside band 440-470 MHz",
                  "plan.csv:4: Frequency: 440.020000 MHz is not on the 12.5 kHz raster; the nearest channel is "
                  "0002 (440.025000 MHz)",
                  "plan.csv:5: cToneFreq: 69.3 Hz is not a CTCSS tone the scanner knows",
                  "plan.csv:6: Frequency: channel 0001 (440.012500 MHz) is already on line 2"}));

    const PlanImport nearest = importChirpCsv(csv, "plan.csv", uhf(), {true, true});
    EXPECT_EQ(nearest.channels, (std::vector<std::string>{"0001", "0002", "0800"}));
    EXPECT_EQ(nearest.leftOut.size(), 3u);
    EXPECT_EQ(nearest.rowsAndNotes[1],
              "plan.csv:4: Frequency: 440.020000 MHz is not on the 12.5 kHz raster; put on the nearest channel 0002 "
              "(440.025000 MHz)")
        << "the move is said on its row's line, between the rows left out";
}

TEST(KeepGoingImport, FirstFiftyThatFitAreTakenAndARowWithABadToneFreesItsChannel) {
    std::string csv = kHeader + row(1, "440.0", "1.0");
    for (int i = 0; i < 52; ++i) csv += row(i + 2, megahertzText(440'000'000 + 12'500 * i));
    const PlanImport plan = importChirpCsv(csv, "plan.csv", uhf(), {true, false});
    ASSERT_EQ(plan.channels.size(), 50u);
    EXPECT_EQ(plan.channels.front(), "0000") << "line 2 was left out, so line 3 has channel 0000";
    EXPECT_EQ(plan.leftOut, (std::vector<std::string>{
                                "plan.csv:2: cToneFreq: 1.0 Hz is not a CTCSS tone the scanner knows",
                                "plan.csv:53: more than 50 channels; the scanner holds at most 50",
                                "plan.csv:54: more than 50 channels; the scanner holds at most 50"}));
}

TEST(KeepGoingImport, APlanWithNoFittingRowOrNoColumnsImportsNothing) {
    // 5.332 MHz is outside the band, so nothing fits; the import fails yet still lists the row it
    // left out.
    const PlanImport none = importChirpCsv(kHeader + row(1, "5.332"), "plan.csv", uhf(), {true, true});
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.errors, std::vector<std::string>{"plan.csv: no row fits band 440-470 MHz; nothing to import"});
    EXPECT_EQ(none.leftOut,
              std::vector<std::string>{"plan.csv:2: Frequency: 5.332000 MHz is outside band 440-470 MHz"});
    EXPECT_TRUE(none.channels.empty());
    // Without a Frequency column there is nothing to map, even when keeping going.
    EXPECT_FALSE(importChirpCsv("Location,Name\r\n1,x\r\n", "p.csv", uhf(), {true, false}).ok());
    const PlanImport open = importChirpCsv(kHeader + row(1, "440.0") + "2,\"open,440.0125\r\n", "p.csv", uhf(),
                                           {true, false});
    EXPECT_EQ(open.channels, std::vector<std::string>{"0000"});
    EXPECT_EQ(open.leftOut.front(), "p.csv:3: a quoted field is not closed; the rest of the file is inside it");
}

TEST(KeepGoingImport, WhenNoRowFitsTheReasonsThatHeldAreSaidMostRowsFirst) {
    struct Case {
        std::string rows;
        std::string error;
    };
    // Reasons are counted per row and listed with the largest count first; "4 46" and an empty
    // frequency are both rows without a frequency in MHz. When every row is outside the band, the
    // shorter message naming the band is used.
    const std::vector<Case> cases = {
        {row(1, "446.0", "1.0") + row(2, "446.0125", "69.3"),
         "plan.csv: no row fits: 2 rows with a tone the scanner does not know; nothing to import"},
        {row(1, "4 46") + row(2, "446.0", "1.0") + row(3, "") + row(4, "162.55"),
         "plan.csv: no row fits: 2 rows without a frequency in MHz, 1 row outside band 440-470 MHz, 1 row with a "
         "tone the scanner does not know; nothing to import"},
        {row(1, "446.00625"), "plan.csv: no row fits: 1 row off the 12.5 kHz raster; nothing to import"},
        {row(1, "162.55") + row(2, "5.0"), "plan.csv: no row fits band 440-470 MHz; nothing to import"},
    };
    for (const Case& c : cases) {
        const PlanImport plan = importChirpCsv(kHeader + c.rows, "plan.csv", uhf(), {true, false});
        EXPECT_EQ(plan.errors, std::vector<std::string>{c.error}) << c.rows;
    }
}

}  // namespace
}  // namespace qzt
