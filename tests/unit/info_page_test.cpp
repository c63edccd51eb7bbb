// varnell-cli info's page: values no field can hold are shown as damaged and
// their cells listed, while a whole configuration's page has no such word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/info_page.h"
#include "image/value_damage.h"
#include "support/default_images.h"

namespace qzt {
namespace {

bool hasLine(const std::string& page, const std::string& line) {
    return ("\n" + page).find("\n" + line + "\n") != std::string::npos;
}

// Each field's range at its lowest, its highest and one beyond either end:
// a range one too wide shows a damaged cell as a value.
TEST(ValueDamage, EachFieldHoldsItsRangeToBothEndsAndNothingOneBeyond) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> cells;
        bool (*holds)(const ScannerImage&);
        bool expected;
    };
    const int p = 19;  // the Default Channel's record
    const auto channel = [](const ScannerImage& image) { return holdsChannelNumber(image, 19); };
    const auto tone = [](const ScannerImage& image) { return holdsToneCode(image[0]); };
    const auto frequency = [](const ScannerImage& image) { return holdsRecordFrequency(image, 19); };
    const auto preset = [](const ScannerImage& image) { return holdsFmPreset(image, cell::FmPresets); };
    const int f = p + channelField::Hundreds;
    const int c = cell::FmPresets;
    const std::vector<Case> cases = {
        {"model 00", {{4, "00"}}, holdsModelCode, false},       {"model 01", {{4, "01"}}, holdsModelCode, true},
        {"model 04", {{4, "04"}}, holdsModelCode, true},        {"model 05", {{4, "05"}}, holdsModelCode, false},
        {"band 00", {{506, "00"}}, holdsBandCode, true},        {"band 05", {{506, "05"}}, holdsBandCode, true},
        {"band 06", {{506, "06"}}, holdsBandCode, false},       {"band FF", {{506, "FF"}}, holdsBandCode, true},
        {"hold 00", {{1, "00"}}, holdsScanHoldTime, true},      {"hold 90", {{1, "90"}}, holdsScanHoldTime, true},
        {"hold 91", {{1, "91"}}, holdsScanHoldTime, false},     {"squelch 00", {{2, "00"}}, holdsSquelchLevel, true},
        {"squelch 09", {{2, "09"}}, holdsSquelchLevel, true},   {"squelch 0A", {{2, "0A"}}, holdsSquelchLevel, false},
        {"channel 0000", {{p, "00"}, {p + 1, "00"}}, channel, true},
        {"channel 2399", {{p, "23"}, {p + 1, "99"}}, channel, true},
        {"channel 2400", {{p, "24"}, {p + 1, "00"}}, channel, false},
        {"tone 00", {{0, "00"}}, tone, true},                   {"tone 01", {{0, "01"}}, tone, true},
        {"tone 26 (last CTCSS)", {{0, "26"}}, tone, true},      {"tone 27 (first DCS)", {{0, "27"}}, tone, true},
        {"tone 79 (last DCS)", {{0, "79"}}, tone, true},        {"tone 7A", {{0, "7A"}}, tone, false},
        {"tone FF (carrier)", {{0, "FF"}}, tone, true},         {"tone FE", {{0, "FE"}}, tone, false},
        {"frequency 000.0000", {{f, "00"}, {f + 1, "00"}, {f + 2, "00"}, {f + 3, "00"}}, frequency, true},
        {"frequency 999.9999", {{f, "09"}, {f + 1, "99"}, {f + 2, "99"}, {f + 3, "99"}}, frequency, true},
        {"frequency hundreds 0A", {{f, "0A"}, {f + 1, "99"}, {f + 2, "99"}, {f + 3, "99"}}, frequency, false},
        {"frequency units 9A", {{f, "09"}, {f + 1, "9A"}, {f + 2, "99"}, {f + 3, "99"}}, frequency, false},
        {"frequency decimals 9A", {{f, "09"}, {f + 1, "99"}, {f + 2, "9A"}, {f + 3, "99"}}, frequency, false},
        {"frequency last decimals 9A", {{f, "09"}, {f + 1, "99"}, {f + 2, "99"}, {f + 3, "9A"}}, frequency, false},
        {"preset 000.0", {{c, "B0"}, {c + 1, "00"}, {c + 2, "0B"}}, preset, true},
        {"preset 999.9", {{c, "B9"}, {c + 1, "99"}, {c + 2, "9B"}}, preset, true},
        {"preset below 100", {{c, "BB"}, {c + 1, "88"}, {c + 2, "5B"}}, preset, true},
        {"preset hundreds BA", {{c, "BA"}, {c + 1, "99"}, {c + 2, "9B"}}, preset, false},
        {"preset units 9A", {{c, "B9"}, {c + 1, "9A"}, {c + 2, "9B"}}, preset, false},
        {"preset tenths AB", {{c, "B9"}, {c + 1, "99"}, {c + 2, "AB"}}, preset, false},
        {"preset none", {{c, "FF"}, {c + 1, "FF"}, {c + 2, "FF"}}, preset, true},
    };
    for (const Case& c : cases) {
        ScannerImage image = fixtures::imageOfDataFile("default_9160UHF.qzt");
        for (const auto& [at, text] : c.cells) image[at] = text;
        EXPECT_EQ(c.holds(image), c.expected) << c.what;
    }
}

TEST(InfoPage, ValuesNoFieldCanHoldAreShownAsDamagedWithTheirCells) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> cells;
        std::string shown;   // the value's line on the page
        std::string listed;  // its line under "Damaged cells"
    };
    const std::vector<Case> cases = {
        {"squelch", {{2, "26"}}, "Squelch Setting:    damaged",
         "  cell 2 (Squelch Setting) holds 26; a level 00 to 09 belongs there"},
        {"scan hold time", {{1, "A0"}}, "Scan Hold Time:     damaged",
         "  cell 1 (Scan Hold Time) holds A0; 00 to 90 (0 to 9 seconds) belongs there"},
        {"model", {{4, "21"}}, "Model:              damaged",
         "  cell 4 (radio type) holds 21; a radio type 01 to 04 belongs there"},
        {"band", {{506, "3A"}}, "Frequency Band:     damaged",
         "  cell 506 (Frequency Band) holds 3A; a band 00 to 05, or FF for none belongs there"},
        {"default channel frequency", {{21, "0D"}, {22, "17"}, {23, "8D"}, {24, "6C"}},
         "Default Channel:    0000  damaged",
         "  cells 21 to 24 (Default Channel frequency) hold 0D 17 8D 6C; a frequency in decimal digits belongs there"},
        {"default channel number", {{19, "51"}, {20, "15"}}, "Default Channel:    damaged  440.0000 MHz",
         "  cells 19 to 20 (Default Channel number) hold 51 15; a channel number 0000 to 2399 belongs there"},
        {"priority channel", {{28, "DF"}, {29, "9A"}}, "Priority Scan Channel: damaged",
         "  cells 28 to 29 (Priority Scan Channel number) hold DF 9A; a channel number 0000 to 2399 belongs there"},
        {"listed channel", {{37, "DF"}, {38, "9A"}}, "  1     damaged  440.0000 MHz     82B8    ",
         "  cells 37 to 38 (channel 1 number) hold DF 9A; a channel number 0000 to 2399 belongs there"},
        {"listed channel's tone", {{512 + 400, "9A"}}, "  2     0400     445.0000 MHz     8448    damaged",
         "  cell 912 (channel 0400 tone) holds 9A; a tone code 00 to 79, or FF for carrier belongs there"},
        {"FM preset", {{487, "12"}, {488, "34"}, {489, "56"}}, "  1  damaged",
         "  cells 487 to 489 (FM preset 1) hold 12 34 56; a frequency such as B1 07 9B, or FF for none belongs "
         "there"},
    };
    const ScannerImage whole = fixtures::imageOfDataFile("default_9160UHF.qzt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScannerImage image = whole;
        for (const auto& [k, text] : c.cells) image[k] = text;
        const InfoPage page = configurationInfo(image, "rnd.qzt");
        EXPECT_EQ(page.damagedValues, 1);
        EXPECT_TRUE(hasLine(page.text, c.shown)) << page.text;
        EXPECT_TRUE(hasLine(page.text, "Damaged cells (values no field can hold):")) << page.text;
        EXPECT_TRUE(hasLine(page.text, c.listed)) << page.text;
    }
}

TEST(InfoPage, AWholeConfigurationShowsNothingDamaged) {
    for (const char* file : {"default_9140UHF.qzt", "default_9140VHF.qzt", "default_9160UHF.qzt", "default_9160VHF.qzt"}) {
        ScannerImage image = fixtures::imageOfDataFile(file);
        // The edge values a field still holds: 9 seconds, level 9, no priority, a carrier tone of code 00.
        image[cell::ScanHoldTime] = "90";
        image[cell::SquelchSetting] = "09";
        image[cell::ToneMap] = "00";
        image[cell::Band] = "05";
        const InfoPage page = configurationInfo(image, file);
        EXPECT_EQ(page.damagedValues, 0) << page.text;
        EXPECT_EQ(page.text.find("damaged"), std::string::npos) << page.text;
    }
}

}  // namespace
}  // namespace qzt
