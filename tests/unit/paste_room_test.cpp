// The room a paste has in the channel list: new channels fill it up to 50,
// while a row for a listed channel, or one the pasted text names a second
// time, takes none of it. The same rows as tab-separated cells and as a
// CHIRP CSV must fit alike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "image/channel_numbers.h"
#include "image/radio_models.h"
#include "plan/pasted_rows.h"

namespace qzt {
namespace {

const Band& vhf() { return *bandFor(0); }  // 140-170 MHz

Configuration listing(int count) {
    Configuration c;
    c.bandIndex = 0;
    for (int n = 0; n < count; ++n) c.channels.push_back(channelNumberText(1000 + n));
    return c;
}

std::string cellRows(const std::vector<int>& rows) {
    std::string text;
    // With a tone, so that a row for a listed channel changes it.
    for (const int n : rows) text += channelNumberText(n) + "\t88.5\n";
    return text;
}

std::string chirpRows(const std::vector<int>& rows) {
    std::string text = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n";
    int location = 1;
    for (const int n : rows)
        text += std::to_string(location++) + ",," + megahertzText(channelFrequencyHz(vhf(), n)) +
                ",,0.000000,TSQL,88.5,88.5,023,NN,NFM\n";
    return text;
}

std::vector<int> range(int first, int count) {
    std::vector<int> numbers;
    for (int n = first; n < first + count; ++n) numbers.push_back(n);
    return numbers;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr const char* kFull = "more than 50 channels; the scanner holds at most 50";
constexpr const char* kAgain = "is already on line";

struct RoomCase {
    const char* name;
    int listed;                       // the list holds channels 1000, 1001, ...
    std::vector<int> pasted;          // channel numbers, one a row
    std::vector<int> kept;
    std::vector<const char*> leftOut; // what each row left out says, in row order
};

void PrintTo(const RoomCase& c, std::ostream* out) { *out << c.name; }

class PasteRoom : public ::testing::TestWithParam<RoomCase> {};

void expectFits(const PlanImport& plan, const RoomCase& c) {
    std::vector<std::string> kept;
    for (const int n : c.kept) kept.push_back(channelNumberText(n));
    EXPECT_EQ(plan.channels, kept);
    EXPECT_EQ(plan.tones.size(), plan.channels.size());
    ASSERT_EQ(plan.leftOut.size(), c.leftOut.size()) << ::testing::PrintToString(plan.leftOut);
    for (std::size_t i = 0; i < c.leftOut.size(); ++i)
        EXPECT_NE(plan.leftOut[i].find(c.leftOut[i]), std::string::npos) << plan.leftOut[i];
}

TEST_P(PasteRoom, CellRowsTakeTheRoomTheListHasLeft) {
    const RoomCase& c = GetParam();
    expectFits(planPaste(cellRows(c.pasted), vhf(), listing(c.listed), {}), c);
}

TEST_P(PasteRoom, ChirpRowsTakeTheSameRoom) {
    const RoomCase& c = GetParam();
    expectFits(planPaste(chirpRows(c.pasted), vhf(), listing(c.listed), {}), c);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PasteRoom,
    ::testing::Values(
        RoomCase{"FillsTheListToExactlyFifty", 47, {1, 2, 3}, {1, 2, 3}, {}},
        RoomCase{"OneRowMoreIsLeftOut", 47, {1, 2, 3, 4}, {1, 2, 3}, {kFull}},
        RoomCase{"AnEmptyListTakesFifty", 0, range(1, 50), range(1, 50), {}},
        RoomCase{"AnEmptyListLeavesOutTheFiftyFirst", 0, range(1, 51), range(1, 50), {kFull}},
        RoomCase{"AFullListTakesNoNewChannel", 50, {1}, {}, {kFull}},
        RoomCase{"ListedChannelsTakeNoRoom", 49, {1000, 1, 1001}, {1000, 1, 1001}, {}},
        RoomCase{"ListedChannelsAndOneNewTooMany", 49, {1000, 1, 2, 1001}, {1000, 1, 1001}, {kFull}},
        RoomCase{"AFullListStillTakesEveryListedChannel", 50, join({1049, 1}, range(1000, 49)),
                 join({1049}, range(1000, 49)), {kFull}},
        RoomCase{"AChannelPastedTwiceTakesRoomOnce", 48, {1, 1, 2}, {1, 2}, {kAgain}},
        RoomCase{"AChannelPastedTwiceInTheLastRoomIsLeftOutAsARepeat", 49, {1, 1, 2}, {1}, {kAgain, kFull}},
        RoomCase{"AListedChannelPastedTwiceIsARepeat", 50, {1000, 1000}, {1000}, {kAgain}}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST(PasteRoom, TheRowLeftOutIsNamedByItsLine) {
    const PlanImport plan = planPaste(cellRows({1000, 1, 2}), vhf(), listing(49), {});
    ASSERT_EQ(plan.leftOut.size(), 1u);
    EXPECT_EQ(plan.leftOut[0], std::string("line 3: ") + kFull);
}

}  // namespace
}  // namespace qzt
