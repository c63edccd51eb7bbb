// Config.ini's values: whole numbers of 16 bits, both ends of the range, and
// a value that is none quoted as the message quotes it.
#include <gtest/gtest.h>

#include <string>

#include "files/settings_file.h"

namespace qzt {
namespace {

TEST(SettingsValues, EachValueHoldsASixteenBitNumberAndNothingBeyond) {
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {
        {"-32768", true}, {"-32769", false}, {"32767", true}, {"32768", false},
        {"+32767", true}, {"+32768", false}, {"0", true},     {"-0", true},
    };
    const char* const names[] = {"serial port", "radio type", "band"};
    for (int position = 0; position < 3; ++position) {
        for (const auto& c : cases) {
            std::string values[3] = {"1", "1", "1"};
            values[position] = c.value;
            const std::string content = values[0] + "," + values[1] + "," + values[2];
            SCOPED_TRACE(content);
            const Result<Settings> read = parseSettings(content);
            ASSERT_EQ(read.ok, c.accepted) << read.error;
            if (!c.accepted) {
                EXPECT_NE(read.error.find(names[position]), std::string::npos) << read.error;
                EXPECT_NE(read.error.find(c.value), std::string::npos) << read.error;
                continue;
            }
            const int number = std::stoi(c.value);
            const int got[] = {read.value.portNumber, read.value.radioType, read.value.bandIndex};
            EXPECT_EQ(got[position], number);
        }
    }
}

// A long value is quoted by its first 24 bytes, cut at a character boundary:
// half an "é" would show as "?".
TEST(SettingsValues, ALongValueIsQuotedCutAtACharacterBoundary) {
    const std::string x22(22, 'x');
    const struct {
        std::string value;
        std::string quoted;
    } cases[] = {
        {x22 + "\xC3\xA9" + "nnn", "\"" + x22 + "\xC3\xA9...\" (27 characters)"},  // a whole one at the limit stays
        {x22 + "n\xC3\xA9" + "nn", "\"" + x22 + "n...\" (27 characters)"},           // a split one goes
        {std::string(24, 'x'), "\"" + std::string(24, 'x') + "\""},                  // as long as the limit: whole
    };
    for (const auto& c : cases) {
        const Result<Settings> read = parseSettings(c.value + ",1,1");
        ASSERT_FALSE(read.ok);
        EXPECT_NE(read.error.find("serial port value " + c.quoted + " is not"), std::string::npos) << read.error;
    }
}

}  // namespace
}  // namespace qzt
