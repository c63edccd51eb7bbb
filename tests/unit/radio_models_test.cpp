// The radio types and bands table against the default files, the channel
// arithmetic and the simulated radio's band names.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "files/config_file.h"
#include "image/channel_math.h"
#include "image/configuration.h"
#include "image/radio_models.h"
#include "sim/sim_options.h"

namespace qzt {

// Readable parameters in failure output.
void PrintTo(const RadioModel& model, std::ostream* out) { *out << model.defaultFileName; }
void PrintTo(const Band& band, std::ostream* out) { *out << band.displayName; }

namespace {

// Drops the folder and the extension, so "default_9160UHF.qzt" gives "default_9160UHF"; the same
// stem names each table row's test.
std::string stemOf(std::string_view fileName) {
    return std::filesystem::path(std::string(fileName)).stem().string();
}

// Each row of kRadioModels loads its default file from the source tree's data folder into image. A
// failed ASSERT in SetUp stops the test before its body runs.
class RadioModelRow : public ::testing::TestWithParam<RadioModel> {
protected:
    void SetUp() override {
        const RadioModel& model = GetParam();
        LineBuffer lines;
        const auto path = std::filesystem::path(QZT_SOURCE_DIR) / "data" / std::string(model.defaultFileName);
        const FileResult read = readLines(path, lines);
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_TRUE(ExtractPackets16(lines, image).ok);
    }
    ScannerImage image;
};

TEST_P(RadioModelRow, DescribesItsDefaultFile) {
    const RadioModel& model = GetParam();
    EXPECT_EQ(defaultFileName(model.radioType), model.defaultFileName);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image[cell::RadioTypeCode], model.typeCode);

    const ImageSelections selections = selectionsFromImage(image);
    EXPECT_EQ(selections.radioType, model.radioType);
    EXPECT_EQ(selections.modelIndex, model.modelIndex);
    EXPECT_EQ(selections.bandIndex, std::nullopt) << "the default file stores no band: the one selected stays";
    EXPECT_EQ(bandFor(model.defaultBandIndex)->group, model.group) << "the default file's band is of the model's group";
    // Its channel records are worked out in that band: channel 0000 is the band's lower edge.
    EXPECT_EQ(std::stoi(image[cell::DefaultChannel + 2] + image[cell::DefaultChannel + 3]),
              bandFor(model.defaultBandIndex)->baseMHz);

    // A model without presets or backlight ships with none set.
    const Configuration fields = decodeConfiguration(image);
    // The flag turns true if any FM preset is non-empty; it must match whether the model has
    // presets.
    bool anyPreset = false;
    for (const std::string& preset : fields.fmPresets) anyPreset = anyPreset || !preset.empty();
    EXPECT_EQ(anyPreset, model.hasFmPresets);
    EXPECT_EQ(fields.backlight, model.hasBacklight);
}

// The lookups by type code, by model index within a group and by radio type must each return this
// same row.
TEST_P(RadioModelRow, IsFoundByEveryKey) {
    const RadioModel& model = GetParam();
    ASSERT_NE(radioModelForCode(model.typeCode), nullptr);
    ASSERT_NE(radioModelFor(model.modelIndex, model.group), nullptr);
    EXPECT_EQ(radioModelFor(model.radioType)->radioType, model.radioType);
    EXPECT_EQ(radioModelForCode(model.typeCode)->radioType, model.radioType);
    EXPECT_EQ(radioModelFor(model.modelIndex, model.group)->radioType, model.radioType);
    // The type code is "0" followed by the type number, so type 4 has code "04".
    EXPECT_EQ(model.typeCode, "0" + std::to_string(model.radioType));
    // The default file's name carries the model number and the band group.
    const std::string expectedStem = "default_" + std::string(model.modelNumber.substr(4)) +
                                      std::string(bandGroupName(model.group));
    // For model number "QZT-9160", substr(4) drops the first four characters and leaves "9160",
    // which is followed by the group's name.
    EXPECT_EQ(stemOf(model.defaultFileName), expectedStem);
}

INSTANTIATE_TEST_SUITE_P(Table, RadioModelRow, ::testing::ValuesIn(kRadioModels),
                         [](const ::testing::TestParamInfo<RadioModel>& info) {
                             return stemOf(info.param.defaultFileName);
                         });

// Types 0 and 5 lie outside the table, and codes must match a row exactly, so "1", "FF" and "" all
// fail. Model index 3 has no row in the UHF group.
TEST(RadioModels, LookupsRefuseWhatIsNoRadioType) {
    EXPECT_EQ(radioModelFor(0), nullptr);
    EXPECT_EQ(radioModelFor(5), nullptr);
    EXPECT_EQ(radioModelForCode("1"), nullptr);
    EXPECT_EQ(radioModelForCode("FF"), nullptr);
    EXPECT_EQ(radioModelForCode(""), nullptr);
    EXPECT_EQ(radioModelFor(3, BandGroup::Uhf), nullptr);
    EXPECT_EQ(radioModelTitle(*radioModelFor(4)), "FM Scanner VHF");
    EXPECT_EQ(productList(), "QZT-9140, QZT-9160");
}

class BandRow : public ::testing::TestWithParam<Band> {};

// For each band, the base table and the VHF test must agree with the row. Channels 0, 1, 1200 and
// 2399 must give the same frequency both ways and come back to the same channel number.
TEST_P(BandRow, AgreesWithTheChannelArithmetic) {
    const Band& band = GetParam();
    EXPECT_EQ(kBandBase[band.index], band.baseMHz);
    EXPECT_EQ(isVhfBand(band.index), band.group == BandGroup::Vhf);
    for (const int n : {0, 1, 1200, 2399}) {
        const std::string channel = std::to_string(n);
        // CalcFrequency gives four decimals; the raster in Hz gives six.
        EXPECT_EQ(CalcFrequency(channel, band.baseMHz) + "00", megahertzText(channelFrequencyHz(band, n)))
            << "channel " << n;
        // channelForFrequency reverses CalcFrequency for the same base, so the four sample
        // channels come back unchanged.
        EXPECT_EQ(std::stoi(channelForFrequency(CalcFrequency(channel, band.baseMHz), band.baseMHz)), n);
    }
    // From the raster cases, channel 1000 of band 1 is 452.5 MHz, so the step is 12.5 kHz. 2400
    // channels fill 30 MHz, and channel 2399 sits 12.5 kHz under the top: 469.987500 for a 470 MHz
    // top.
    EXPECT_EQ(megahertzText(highestChannelHz(band)), std::to_string(band.topMHz - 1) + ".987500");
    // The caption joins base and top with a hyphen and ends in " mHz" with a lower-case m, for
    // example "440-470 mHz".
    EXPECT_EQ(band.menuCaption, std::to_string(band.baseMHz) + "-" + std::to_string(band.topMHz) + " mHz");
}

// Only the squelch and the band are set over what an empty image decodes to. Encoding must
// succeed, and reading the image back must give the same band index.
TEST_P(BandRow, IsStoredAndReadBackInCell506) {
    const Band& band = GetParam();
    Configuration fields = decodeConfiguration(ScannerImage{});
    fields.squelchSetting = "5";
    ScannerImage image;
    fields.bandIndex = band.index;
    ASSERT_EQ(encodeConfiguration(fields, image), EncodeResult::Ok);
    EXPECT_EQ(selectionsFromImage(image).bandIndex, band.index);
    EXPECT_EQ(bandFor(band.index)->baseMHz, band.baseMHz);
}

TEST_P(BandRow, NamesMatchTheSimulatedRadio) {
    // The simulated radio keeps its own band names, and they must match the table's display names
    // index by index.
    EXPECT_EQ(sim::bandName(GetParam().index), GetParam().displayName);
}

INSTANTIATE_TEST_SUITE_P(Table, BandRow, ::testing::ValuesIn(kBands),
                         [](const ::testing::TestParamInfo<Band>& info) {
                             return "Band" + std::to_string(info.param.index) + "_" +
                                    std::to_string(info.param.baseMHz);
                         });

// Indices -1 and kBandCount are just outside the table and find nothing. In factory order, band 0
// comes first, then 2, then 1, 3, 4 and 5.
TEST(Bands, LookupAndFrequencyOrder) {
    EXPECT_EQ(bandFor(-1), nullptr);
    EXPECT_EQ(bandFor(kBandCount), nullptr);
    std::string order;
    for (const Band* band : bandsInFactoryOrder()) order += std::to_string(band->index);
    EXPECT_EQ(order, "021345");
}

struct RasterCase {
    const char* name;
    std::int64_t hz;
    bool inBand;
    bool onRaster;
    int nearest;
};

void PrintTo(const RasterCase& c, std::ostream* out) { *out << c.name; }

class Raster : public ::testing::TestWithParam<RasterCase> {};

TEST_P(Raster, PlacesAFrequencyOnTheUhfBand) {
    // Every case is placed on band 1, so 162.55 MHz is outside it.
    const RasterPosition position = rasterPosition(*bandFor(1), GetParam().hz);  // 440-470 MHz
    EXPECT_EQ(position.inBand, GetParam().inBand);
    EXPECT_EQ(position.onRaster, GetParam().onRaster);
    EXPECT_EQ(position.nearestChannel, GetParam().nearest);
}

// 452.5 MHz equals 440 MHz plus 1000 steps of 12.5 kHz, so it lies on channel 1000. 6 kHz above
// that is under half a step and stays at 1000, while exactly 6.25 kHz rounds up to 1001. A
// frequency past channel 2399 but below 470 MHz keeps 2399. 470 MHz itself is out of the band, and
// out-of-band cases report channel 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raster,
    ::testing::Values(RasterCase{"LowerEdge", 440'000'000, true, true, 0},
                      RasterCase{"BelowTheBand", 439'999'999, false, false, 0},
                      RasterCase{"Channel1000", 452'500'000, true, true, 1000},
                      RasterCase{"JustAboveAStep", 452'506'000, true, false, 1000},
                      RasterCase{"HalfStepGoesUp", 452'506'250, true, false, 1001},
                      RasterCase{"PastHalfStepGoesUp", 452'506'251, true, false, 1001},
                      RasterCase{"LastChannel", 469'987'500, true, true, 2399},
                      RasterCase{"AboveLastChannelInsideTheBand", 469'999'000, true, false, 2399},
                      RasterCase{"UpperEdge", 470'000'000, false, false, 0},
                      RasterCase{"OtherBand", 162'550'000, false, false, 0}),
    [](const ::testing::TestParamInfo<RasterCase>& info) { return info.param.name; });

// Hertz are written as megahertz with six decimals and the sign kept, so -12500 Hz gives
// "-0.012500".
TEST(MegahertzText, SixDecimals) {
    EXPECT_EQ(megahertzText(0), "0.000000");
    EXPECT_EQ(megahertzText(162'550'000), "162.550000");
    EXPECT_EQ(megahertzText(1'234), "0.001234");
    EXPECT_EQ(megahertzText(-12'500), "-0.012500");
}

}  // namespace
}  // namespace qzt
