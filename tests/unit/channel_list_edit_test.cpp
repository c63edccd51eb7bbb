// The channel list's edits and their decisions: which entry may take which
// channel, where it lands, what a move does, and that a refused edit
// changes nothing and tells nobody.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image/channel_numbers.h"
#include "image/configuration_model.h"
#include "plan/channel_list_edit.h"

namespace qzt {
namespace {

// Listener that only counts change notices, so a test can read told before and after a run of
// refused edits and prove none of them notified anyone.
struct Counter : ConfigurationListener {
    int told = 0;
    void configurationChanged(const ConfigurationChange&) override { ++told; }
};

// Builds a model holding just these channel texts through replace, so each case starts from a
// fresh model and one case's edits never reach the next.
ConfigurationModel modelListing(const std::vector<std::string>& channels) {
    Configuration configuration;
    configuration.channels = channels;
    ConfigurationModel model;
    model.replace(configuration);
    return model;
}

// Fills every one of the kChannelRecords entries with channel 0, 1, 2 and so on as
// channelNumberText writes them, giving a list with no free place.
std::vector<std::string> fullList() {
    std::vector<std::string> channels;
    for (int n = 0; n < kChannelRecords; ++n) channels.push_back(channelNumberText(n));
    return channels;
}

// Each case builds its own Configuration and asks ChannelListRules directly, so the placement
// decision is checked without a model or an edit. A row equal to the list's size means a new
// entry. A smaller row means that entry is being replaced, which is why an entry keeping its own
// channel is not a duplicate. The band runs from 0 through 2399 inclusive, so 0 is accepted, while
// 2400 and -1 are refused as OutsideBand.
TEST(ChannelListRules, DecidesEachPlacementOnceForEveryEntryPoint) {
    const std::vector<std::string> three = {"0400", "1000", "2399"};
    const struct {
        const char* what;
        std::vector<std::string> list;
        int row;  // the list's size: a new entry
        int channel;
        std::optional<LeftOutReason> refused;
        const char* text;
    } cases[] = {
        {"a new channel", three, 3, 1200, std::nullopt, ""},
        {"a new entry with a listed channel", three, 3, 1000, LeftOutReason::Duplicate,
         "Channel 1000 is in the list already."},
        {"an entry keeping its own channel", three, 1, 1000, std::nullopt, ""},
        {"an entry taking another's channel", three, 0, 2399, LeftOutReason::Duplicate,
         "Channel 2399 is in the list already."},
        {"the lowest channel number", three, 3, 0, std::nullopt, ""},
        {"one past the highest channel number", three, 3, 2400, LeftOutReason::OutsideBand,
         "Channel: 2400 is not a channel number (0000 to 2399)"},
        {"below the lowest", three, 3, -1, LeftOutReason::OutsideBand,
         "Channel: -1 is not a channel number (0000 to 2399)"},
        {"a new entry in a full list", fullList(), kChannelRecords, 2000, LeftOutReason::MoreThanFifty,
         "more than 50 channels; the scanner holds at most 50"},
        {"an entry of a full list changing", fullList(), 49, 2000, std::nullopt, ""},
    };
    // SCOPED_TRACE names the failing case. ASSERT_EQ on has_value stops the case before problem is
    // dereferenced when only one side holds a value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Configuration configuration;
        configuration.channels = c.list;
        const auto problem = ChannelListRules(configuration).problemPlacing(c.row, c.channel);
        ASSERT_EQ(problem.has_value(), c.refused.has_value());
        if (problem) {
            EXPECT_EQ(problem->reason, *c.refused);
            EXPECT_EQ(problem->text, c.text);
        }
    }
}

// Trace of the inserts from {0400, 1000, 2399}: insert(0, 5) gives {0005, 0400, 1000, 2399}, and
// insert(2, 6) lands between 0400 and 1000. With five entries, insert(5, 7) appends. replace(3,
// 1100) then overwrites 1000 in its own place.
TEST(ChannelListEdit, InsertsAndReplacesInPlaceAndARefusalChangesNothing) {
    ConfigurationModel model = modelListing({"0400", "1000", "2399"});
    Counter counter;
    model.addListener(&counter);
    ChannelListEdit list(model);

    EXPECT_TRUE(list.insert(0, 5));
    EXPECT_TRUE(list.insert(2, 6));
    EXPECT_TRUE(list.insert(5, 7)) << "at the end";
    EXPECT_EQ(model.configuration().channels,
              (std::vector<std::string>{"0005", "0400", "0006", "1000", "2399", "0007"}));
    EXPECT_TRUE(list.replace(3, 1100));
    EXPECT_EQ(model.configuration().channels[3], "1100") << "stays at its place";
    // Snapshot taken after the successful edits; every call below is either refused or a no-op, so
    // the count must still equal this at the end.
    const int told = counter.told;

    // 400 is refused against the listed text "0400", so the list is compared by channel number,
    // not by text.
    EXPECT_FALSE(list.insert(1, 400)) << "listed already";
    // The list now has six entries, so 6 is the end and 7 is past it.
    EXPECT_FALSE(list.insert(7, 8)) << "past the end";
    EXPECT_FALSE(list.replace(0, 2399)) << "another entry has it";
    // replace needs an existing entry, so 6, the list's size, is out of range here, although
    // insert accepts it.
    EXPECT_FALSE(list.replace(6, 9)) << "no such entry";
    EXPECT_FALSE(list.insert(0, 2400));
    // Entry 0 already holds 0005, so this counts as success yet must not notify.
    EXPECT_TRUE(list.replace(0, 5)) << "its own channel: nothing to do";
    EXPECT_EQ(counter.told, told) << "nothing changed, nobody told";
    // counter is destroyed before model, so it is unregistered first to leave the model no pointer
    // to it.
    model.removeListener(&counter);
}

// A step of -1 or +1 moves every selected entry one place and keeps their order. For example, {0,
// 2} with +1 swaps 0001 with 0002 and 0003 with 0004. Any entry that would leave the list, an
// empty selection, a position past the end or a step of 2 refuses the whole move.
TEST(ChannelListEdit, MovesTheSelectedEntriesOneStepKeepingTheirOrder) {
    const std::vector<std::string> list = {"0001", "0002", "0003", "0004", "0005"};
    const struct {
        const char* what;
        std::vector<int> positions;
        int step;
        std::optional<std::vector<std::string>> after;  // none: refused
    } cases[] = {
        {"the last up", {4}, -1, std::vector<std::string>{"0001", "0002", "0003", "0005", "0004"}},
        {"two apart down", {0, 2}, 1, std::vector<std::string>{"0002", "0001", "0004", "0003", "0005"}},
        {"a block up", {2, 3}, -1, std::vector<std::string>{"0001", "0003", "0004", "0002", "0005"}},
        {"a block down, given in any order", {3, 2}, 1, std::vector<std::string>{"0001", "0002", "0005", "0003", "0004"}},
        {"the first up", {0, 2}, -1, std::nullopt},
        {"the last down", {1, 4}, 1, std::nullopt},
        {"nothing selected", {}, 1, std::nullopt},
        {"past the list", {5}, -1, std::nullopt},
        {"two steps", {2}, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigurationModel model = modelListing(list);
        ChannelListEdit edit(model);
        // canMove must predict move exactly. A refused move must leave the list as it was, which
        // value_or(list) checks.
        EXPECT_EQ(edit.rules().canMove(c.positions, c.step), c.after.has_value());
        EXPECT_EQ(edit.move(c.positions, c.step), c.after.has_value());
        EXPECT_EQ(model.configuration().channels, c.after.value_or(list));
    }
}

// The Channel List box's own ways: a channel twice is taken, a full list
// takes nothing.
TEST(ChannelListEdit, AppendsAsTypedAndAFullListTakesNothing) {
    ConfigurationModel model = modelListing({"0400"});
    ChannelListEdit list(model);
    // append takes the typed text and, unlike insert, accepts a channel already listed.
    EXPECT_TRUE(list.append("0400"));
    EXPECT_EQ(model.configuration().channels, (std::vector<std::string>{"0400", "0400"}));

    ConfigurationModel full = modelListing(fullList());
    // A full list refuses even a channel that is not yet in it, and the list stays as it was.
    EXPECT_FALSE(ChannelListEdit(full).append("2000"));
    EXPECT_EQ(full.configuration().channels, fullList());
}

}  // namespace
}  // namespace qzt
