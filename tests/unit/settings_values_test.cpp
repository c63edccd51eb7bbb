// Config.ini's values: whole numbers of 16 bits, both ends of the range.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qzt
