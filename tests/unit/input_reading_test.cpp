// What users type and paste, read once for every entry point: frequencies
// with a dot or a decimal comma, tones in our spelling and the common ones,
// and one rule for a frequency half way between two channels.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "image/channel_math.h"
#include "image/frequency_reading.h"
#include "image/radio_models.h"
#include "image/tone_reading.h"
#include "image/tone_table.h"

namespace qzt {
namespace {

TEST(ReadMegahertz, ReadsAFullStopOrADecimalCommaWhateverTheLocaleAndNeverStopsAtAComma) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> hz;
    } cases[] = {
        {"155.5", 155'500'000},    {"155,5", 155'500'000},    {" 146.52 ", 146'520'000},
        {"146", 146'000'000},      {"462,562", 462'562'000},  {"462,5625", 462'562'500},
        {"440.0000004", 440'000'000}, {"440.0000005", 440'000'001},
        {"1.234,5", std::nullopt}, {"-440", std::nullopt},    {"4 55", std::nullopt},
        {"abc", std::nullopt},     {".", std::nullopt},       {"", std::nullopt},
        {"1234567", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(readMegahertz(c.text), c.hz) << c.text;
}

struct ToneCase {
    const char* text;
    ToneColumn column;
    ToneVerdict verdict;
    const char* tone;  // the tone table's text when it fits; else the refusal after "Tone: "
};

TEST(ReadTone, OurSpellingAndTheCommonOnes) {
    const ToneCase cases[] = {
        {"carrier", ToneColumn::Any, ToneVerdict::Tone, "carrier"},
        {"Off", ToneColumn::Any, ToneVerdict::Tone, "carrier"},
        {"NONE", ToneColumn::Any, ToneVerdict::Tone, "carrier"},
        {" 67.0", ToneColumn::Any, ToneVerdict::Tone, " 67.0"},
        {"67", ToneColumn::Any, ToneVerdict::Tone, " 67.0"},
        {"67,0", ToneColumn::Any, ToneVerdict::Tone, " 67.0"},
        {"67.00", ToneColumn::Any, ToneVerdict::Tone, " 67.0"},
        {"67.0 Hz", ToneColumn::Any, ToneVerdict::Tone, " 67.0"},
        {"250.3hz", ToneColumn::Any, ToneVerdict::Tone, "250.3"},
        {"D-023", ToneColumn::Any, ToneVerdict::Tone, "D-023"},
        {"D023N", ToneColumn::Any, ToneVerdict::Tone, "D-023"},
        {"d023n", ToneColumn::Any, ToneVerdict::Tone, "D-023"},
        {"D023", ToneColumn::Any, ToneVerdict::Tone, "D-023"},
        {"D23", ToneColumn::Any, ToneVerdict::Tone, "D-023"},
        {"754N", ToneColumn::Any, ToneVerdict::Tone, "D-754"},
        {"023", ToneColumn::Dcs, ToneVerdict::Tone, "D-023"},
        {"D023N", ToneColumn::Dcs, ToneVerdict::Tone, "D-023"},
        {"88.5", ToneColumn::Ctcss, ToneVerdict::Tone, " 88.5"},
    };
    for (const ToneCase& c : cases) {
        const ToneReading reading = readTone(c.text, c.column);
        ASSERT_EQ(reading.verdict, c.verdict) << c.text;
        EXPECT_EQ(toneTable()[static_cast<size_t>(reading.code)], c.tone) << c.text;
    }
}

TEST(ReadTone, RefusalsSayWhyAndAnUnreadableOneNamesTheSpellingsWeTake) {
    const std::string spellings(toneSpellings());
    const ToneCase cases[] = {
        {"69.3", ToneColumn::Any, ToneVerdict::NotOnRadio, "69.3 is not a tone the scanner knows"},
        {"023", ToneColumn::Any, ToneVerdict::NotOnRadio, "23.0 is not a tone the scanner knows"},
        {"D017", ToneColumn::Any, ToneVerdict::NotOnRadio, "D-017 is not a tone the scanner knows"},
        {"D023I", ToneColumn::Any, ToneVerdict::InvertedDcs,
         "D023I is an inverted DCS code; the scanner decodes normal polarity only (D-023)"},
        {"d023r", ToneColumn::Any, ToneVerdict::InvertedDcs,
         "d023r is an inverted DCS code; the scanner decodes normal polarity only (D-023)"},
        {"67.05", ToneColumn::Any, ToneVerdict::Unreadable, "\"67.05\" is not a tone; write "},
        {"D0234", ToneColumn::Any, ToneVerdict::Unreadable, "\"D0234\" is not a tone; write "},
        {"tone", ToneColumn::Any, ToneVerdict::Unreadable, "\"tone\" is not a tone; write "},
        {"0", ToneColumn::Any, ToneVerdict::Unreadable, "\"0\" is not a tone; write "},
        {"D023N", ToneColumn::Ctcss, ToneVerdict::Unreadable, "\"D023N\" is not a tone in Hz"},
        {"23a", ToneColumn::Dcs, ToneVerdict::Unreadable, "\"23a\" is not a DCS code"},
        {"017", ToneColumn::Dcs, ToneVerdict::NotOnRadio, "017 is not a DCS code the scanner knows"},
        {"69.3", ToneColumn::Ctcss, ToneVerdict::NotOnRadio, "69.3 Hz is not a CTCSS tone the scanner knows"},
        {"  ", ToneColumn::Any, ToneVerdict::Empty, "empty; write "},
    };
    for (const ToneCase& c : cases) {
        const ToneReading reading = readTone(c.text, c.column);
        EXPECT_EQ(reading.verdict, c.verdict) << c.text;
        EXPECT_FALSE(reading.fits()) << c.text;
        const std::string said = toneRefusal(reading, "Tone", c.column);
        if ((c.verdict == ToneVerdict::Unreadable && c.column == ToneColumn::Any) || c.verdict == ToneVerdict::Empty) {
            EXPECT_EQ(said, "Tone: " + std::string(c.tone) + spellings) << c.text;
        } else {
            EXPECT_EQ(said, "Tone: " + std::string(c.tone)) << c.text;
        }
    }
}

TEST(ReadTone, EveryToneOfTheTableReadsBackAsItself) {
    for (int code = 0; code < kToneCount; ++code) {
        const std::string& text = toneTable()[static_cast<size_t>(code)];
        EXPECT_EQ(readTone(text).code, code) << text;
    }
}

TEST(HalfStep, TheCalculatorAndThePlacementRoundItAlikeToTheChannelAbove) {
    const Band& uhf = *bandFor(1);  // 440-470 MHz
    struct Case {
        const char* typed;
        std::int64_t hz;
        int channel;
    } cases[] = {
        {"440.00625", 440'006'250, 1},
        {"452.50625", 452'506'250, 1001},
        {"452.506249", 452'506'249, 1000},
        {"452.506251", 452'506'251, 1001},
        {"469.98125", 469'981'250, 2399},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestChannel(uhf, c.hz), c.channel) << c.typed;
        EXPECT_EQ(rasterPosition(uhf, c.hz).nearestChannel, c.channel) << c.typed;
        EXPECT_EQ(std::stoi(channelForFrequency(c.typed, uhf.baseMHz)), c.channel) << c.typed;
    }
}

// Below the band, where only the calculator goes, half way still goes up.
TEST(HalfStep, GoesUpOnBothSidesOfTheBandBase) {
    const struct {
        double steps;
        double whole;
    } cases[] = {
        {0.5, 1},          {0.4999999, 0},  {0.5000001, 1}, {0.5 - 1e-10, 1},  // a typed half a hair short
        {2398.5, 2399},    {-0.5, 0},       {-0.5000001, -1}, {-0.4999999, 0},
        {-1.5, -1},        {-800, -800},
    };
    for (const auto& c : cases) EXPECT_EQ(nearestWholeStep(c.steps), c.whole) << c.steps;
    EXPECT_EQ(channelForFrequency("439.99375", 440), "0000");
    EXPECT_EQ(channelForFrequency("439.993749", 440), "-0001");
    EXPECT_EQ(channelForFrequency("439.98125", 440), "-0001");
}

}  // namespace
}  // namespace qzt
