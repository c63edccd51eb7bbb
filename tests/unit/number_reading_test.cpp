// Lenient number reading and the decimal texts the program forms.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <string>

#include "image/channel_math.h"
#include "image/number_reading.h"

namespace qzt {
namespace {

// Blanks are dropped anywhere, so " 1 2 3 " reads 123. Reading stops at the first other character,
// so "12a4" gives 12, "1,5" gives 1 and "1e2" gives 1, with no exponent. Only one sign is taken,
// so "--5" gives 0, and text with no digit gives 0.
TEST(ReadNumber, ReadsTheLeadingNumberIgnoringBlanks) {
    const struct {
        const char* text;
        double value;
    } rows[] = {
        {"0123", 123},   {"12a4", 12},   {"", 0},         {"abc", 0},      {" 1 2 3 ", 123},
        {"\t42", 42},    {"-5", -5},     {"- 5", -5},     {"+7", 7},       {"--5", 0},
        {"5-", 5},       {"1.5", 1.5},   {"155.5", 155.5}, {"1.2.3", 1.2}, {".5", 0.5},
        {".", 0},        {"1,5", 1},     {"1e2", 1},      {"88.55", 88.55}, {"0088", 88},
        {"140.0125", 140.0125},
    };
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(readNumber(row.text), row.value) << '"' << row.text << '"';
}

TEST(ReadNumber, SaturatesInsteadOfFailingOnAbsurdLengths) {
    // Four hundred nines lie far beyond the largest double, so the result is held at that limit
    // with its sign kept, while the long fraction underflows to 0.
    EXPECT_EQ(readNumber(std::string(400, '9')), std::numeric_limits<double>::max());
    EXPECT_EQ(readNumber("-" + std::string(400, '9')), -std::numeric_limits<double>::max());
    EXPECT_EQ(readNumber("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(ShortestDecimal, WritesTheShortestTextWithAFullStop) {
    // Each input is a multiple of 1/16, so it is exact in binary: 0xFF / 16 is 15.9375, written
    // with all four decimals, and whole values get no trailing point.
    EXPECT_EQ(shortestDecimal(0x50 / 16.0), "5");
    EXPECT_EQ(shortestDecimal(0x18 / 16.0), "1.5");
    EXPECT_EQ(shortestDecimal(0x90 / 16.0), "9");
    EXPECT_EQ(shortestDecimal(0x01 / 16.0), "0.0625");
    EXPECT_EQ(shortestDecimal(0xFF / 16.0), "15.9375");
    EXPECT_EQ(shortestDecimal(0), "0");
}

// A user whose regional settings use the decimal comma still gets full stops.
TEST(ReadNumber, IgnoresTheLocale) {
    // Locale names differ between systems, so the first name that setlocale accepts is used.
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const double value = readNumber("155.5");
    const std::string decimal = shortestDecimal(1.5);
    const std::string frequency = CalcFrequency("0001", 140);
    // All three results are taken under the comma locale and checked only after "C" is back;
    // channel 0001 is 140 + 0.0125 MHz.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(value, 155.5) << chosen;
    EXPECT_EQ(decimal, "1.5") << chosen;
    EXPECT_EQ(frequency, "140.0125") << chosen;
}

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ReadNumber, IgnoresTheGlobalCppLocale) {
    // The C++ global locale is separate from setlocale, and the facet makes streams that use it
    // write a comma. Channel 1240 is 140 + 1240 × 0.0125 = 155.5 MHz.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const double value = readNumber("155.5");
    const std::string frequency = CalcFrequency("1240", 140);
    std::locale::global(previous);
    EXPECT_EQ(value, 155.5);
    EXPECT_EQ(frequency, "155.5000");
}

}  // namespace
}  // namespace qzt
