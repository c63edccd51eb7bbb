// The checks the editor runs on typed entries.
#include <gtest/gtest.h>

#include <string>

#include "image/channel_numbers.h"
#include "image/editor_checks.h"

namespace qzt {
namespace {

// Runs the editor's entry checks over tables of typed text and expected verdicts. A channel to add
// must be four plain digits from 0000 to 2399, and channelNumberOf must agree on every non-empty
// row. Default and priority channels check only the length, an FM preset can be encodable without
// being acceptable, and toggledCaption steps a caption to YES or NO.
TEST(EditorChecks, ChannelToAdd) {
    const struct {
        const char* text;
        AddChannelCheck result;
    } rows[] = {
        {"", AddChannelCheck::Empty},
        {"0000", AddChannelCheck::Accept},   {"2399", AddChannelCheck::Accept},
        {"0100", AddChannelCheck::Accept},   {"2400", AddChannelCheck::Invalid},
        {"2401", AddChannelCheck::Invalid},  {"9999", AddChannelCheck::Invalid},
        {"123", AddChannelCheck::Invalid},   {"12345", AddChannelCheck::Invalid},
        {"12a4", AddChannelCheck::Invalid},  {" 123", AddChannelCheck::Invalid},
        {"123 ", AddChannelCheck::Invalid},  {"-123", AddChannelCheck::Invalid},
        {"+123", AddChannelCheck::Invalid},  {"12.5", AddChannelCheck::Invalid},
        {"1.00", AddChannelCheck::Invalid},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(checkChannelToAdd(row.text), row.result) << '"' << row.text << '"';
        // The Channel List box and every other entry point read a channel number alike.
        if (*row.text) {
            EXPECT_EQ(channelNumberOf(row.text) >= 0, row.result == AddChannelCheck::Accept) << row.text;
        }
    }
}

TEST(EditorChecks, DefaultAndPriorityChannelsCheckOnlyTheLength) {
    const struct {
        const char* text;
        bool asDefault;
        bool asPriority;
    } rows[] = {
        {"", false, true},       {"123", false, false},  {"1234", true, true},
        {"12a4", true, true},    {"12345", false, false}, {"\xC3\xA9" "123", true, true},  // é123: four characters
    };
    for (const auto& row : rows) {
        EXPECT_EQ(defaultChannelAcceptable(row.text), row.asDefault) << '"' << row.text << '"';
        EXPECT_EQ(priorityChannelAcceptable(row.text), row.asPriority) << '"' << row.text << '"';
    }
}

TEST(EditorChecks, FmPreset) {
    const struct {
        const char* text;
        bool acceptable;
        bool encodable;
    } rows[] = {
        {"", true, false},
        {"88.5", true, true},     {"107.9", true, true},   {"76.0", true, true},
        {"108.0", true, true},    {"99.9", true, true},    {"088.5", true, true},
        {"88", false, false},     {"88.", false, false},   {"75.9", false, true},
        {"108.1", false, true},   {"1080", false, false},  {"108", false, false},
        {"88.55", false, false},  // passes range and length, but no record holds it
        {"88.5a", false, false},  {"0088", false, false},  {"8.5", false, false},
        {".5", false, false},     {"88,5", false, false},  {"a8.5", false, false},
        {"8 .5", false, false},   {"1088.5", false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(fmPresetAcceptable(row.text), row.acceptable) << '"' << row.text << '"';
        EXPECT_EQ(fmPresetEncodable(row.text), row.encodable) << '"' << row.text << '"';
    }
}

TEST(EditorChecks, ToggleCaption) {
    // Starting from "YES/NO", the caption becomes YES, then NO, then YES again.
    std::string caption = "YES/NO";
    const char* expected[] = {"YES", "NO", "YES"};
    for (const char* next : expected) {
        caption = toggledCaption(caption);
        EXPECT_EQ(caption, next);
    }
    // A lower-case yes and an empty caption both step to YES.
    EXPECT_EQ(toggledCaption("yes"), "YES");
    EXPECT_EQ(toggledCaption(""), "YES");
}

}  // namespace
}  // namespace qzt
