// Channel raster, synthesizer words and the calculator.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "image/channel_math.h"
#include "image/radio_models.h"

namespace qzt {
namespace {

// The frequency is base plus channel times 12.5 kHz, for example 440 + 1200 × 0.0125 = 455.0000.
// The word is (frequency in 100 Hz units − 217000) / 125 in hex: (4550000 − 217000) / 125 = 34664
// = 0x8768.
TEST(ChannelMath, WorkedExamples) {
    const struct {
        const char* channel;
        int bandBase;
        const char* frequency;
        const char* word;
    } rows[] = {
        {"0001", 140, "140.0125", "24F9"},
        {"1200", 440, "455.0000", "8768"},
        {"9999", 140, "264.9875", "4C07"},  // above the band, same rule
    };
    for (const auto& row : rows) {
        const std::string frequency = CalcFrequency(row.channel, row.bandBase);
        EXPECT_EQ(frequency, row.frequency) << row.channel << " on " << row.bandBase;
        EXPECT_EQ(CalcPLL(frequency), row.word) << row.channel << " on " << row.bandBase;
    }
}

// Channel 0000 gives the band's base and 2399 gives base + 29.9875 MHz. The bases are looked up by
// index because they are not in ascending order.
TEST(ChannelMath, BandEdgesOfEveryBand) {
    const struct {
        int bandIndex;
        const char* lowFrequency;
        const char* lowWord;
        const char* highFrequency;
        const char* highWord;
    } rows[] = {
        {0, "140.0000", "24F8", "169.9875", "2E57"}, {1, "440.0000", "82B8", "469.9875", "8C17"},
        {2, "420.0000", "7C78", "449.9875", "85D7"}, {3, "450.0000", "85D8", "479.9875", "8F37"},
        {4, "480.0000", "8F38", "509.9875", "9897"}, {5, "210.0000", "3AD8", "239.9875", "4437"},
    };
    for (const auto& row : rows) {
        const int base = kBandBase[row.bandIndex];
        EXPECT_EQ(CalcFrequency("0000", base), row.lowFrequency);
        EXPECT_EQ(CalcPLL(row.lowFrequency), row.lowWord);
        EXPECT_EQ(CalcFrequency("2399", base), row.highFrequency);
        EXPECT_EQ(CalcPLL(row.highFrequency), row.highWord);
    }
}

// Every channel of every band against whole-number arithmetic in 100 Hz
// units: catches any rounding slip of the floating-point path.
TEST(ChannelMath, EveryChannelMatchesExactArithmetic) {
    // Example for base 140 and n = 1: units = 1400000 + 125 = 1400125, which gives "140.0125" and
    // word (1400125 − 217000) / 125 = 9465 = 0x24F9. ASSERT stops at the first mismatch, so one
    // slip does not flood the output over all 2400 channels of each band.
    for (int bandIndex = 0; bandIndex < kBandCount; ++bandIndex) {
        const int base = kBandBase[bandIndex];
        for (int n = 0; n < 2400; ++n) {
            char channel[8], frequency[16], word[8];
            const int units = base * 10000 + n * 125;
            std::snprintf(channel, sizeof channel, "%04d", n);
            std::snprintf(frequency, sizeof frequency, "%03d.%04d", units / 10000, units % 10000);
            // %X writes upper-case hex without leading zeros, the same form CalcPLL gives, which
            // matters below 0x1000.
            std::snprintf(word, sizeof word, "%X", (units - 217000) / 125);
            const std::string got = CalcFrequency(channel, base);
            ASSERT_EQ(got, frequency) << "channel " << channel << " band " << bandIndex;
            ASSERT_EQ(CalcPLL(got), word) << "channel " << channel << " band " << bandIndex;
        }
    }
}

// Text without leading digits counts as channel 0. Text with leading digits is read only as far as
// they go, so "12a4" is channel 12: 140 + 12 × 0.0125 = 140.1500.
TEST(ChannelMath, ChannelTextsWithoutALeadingNumberGiveTheBandEdge) {
    for (const char* text : {"", "abcd", "FFFF", " "}) {
        EXPECT_EQ(CalcFrequency(text, 440), "440.0000") << '"' << text << '"';
    }
    EXPECT_EQ(CalcFrequency("12a4", 140), "140.1500");  // reads 12
}

// 072.9000 gives (729000 − 217000) / 125 = 4096 = 0x1000, and 840.8875 gives 65535 = 0xFFFF. One
// channel lower gives 4095, printed as three digits. 010.0000 gives −936, printed as "-3A8".
TEST(ChannelMath, WordHasFourDigitsAcrossTheStatedRange) {
    EXPECT_EQ(CalcPLL("072.9000"), "1000");
    EXPECT_EQ(CalcPLL("840.8875"), "FFFF");
    EXPECT_EQ(CalcPLL("072.8875"), "FFF");   // below the range: no leading zeros
    EXPECT_EQ(CalcPLL("010.0000"), "-3A8");  // below the offset
}

// channelForFrequency rounds to the nearest 12.5 kHz step: 6 kHz is 0.48 of a step and gives 0000,
// while 7 kHz is 0.56 and gives 0001. Negative results keep four digits after the sign: 130 MHz on
// 140 is −10 / 0.0125 = −800. A comma reads as the decimal point, so 446,0125 on 440 is 6.0125 /
// 0.0125 = 481. Empty input gives empty output.
TEST(Calculator, ConvertsBothWays) {
    const struct {
        int bandBase;
        const char* frequency;
        const char* channel;
    } toChannel[] = {
        {140, "155.5", "1240"},
        {440, "440", "0000"},
        {140, "140.006", "0000"},  // nearest channel
        {140, "140.007", "0001"},
        {140, "130", "-0800"},     // below the band
        {140, "290", "12000"},     // far above it
        {140, "abc", "-11200"},    // reads as 0 MHz
        {440, "446,0125", "0481"},  // a decimal comma, as the table and a paste read it
        {440, "446abc", "0480"},    // no frequency, but read as far as it goes
        {140, "", ""},
    };
    for (const auto& row : toChannel) {
        EXPECT_EQ(channelForFrequency(row.frequency, row.bandBase), row.channel) << row.frequency;
    }
    const struct {
        int bandBase;
        const char* channel;
        const char* frequency;
    } toFrequency[] = {
        {140, "1240", "155.5000"},
        {440, "2399", "469.9875"},
        {140, "0", "140.0000"},
        {140, "9999", "264.9875"},
        {140, "-11199", ".0125"},  // no leading zeros below 1 MHz
        {140, "", ""},
    };
    // -11199 on 140 gives 140 − 139.9875 = 0.0125 MHz, written without a leading zero.
    for (const auto& row : toFrequency) {
        EXPECT_EQ(frequencyForChannel(row.channel, row.bandBase), row.frequency) << row.channel;
    }
}

}  // namespace
}  // namespace qzt
