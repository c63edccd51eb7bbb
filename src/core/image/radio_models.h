#pragma once
// The radio types and RF bands, described once.
//
// A radio type is a model (Mini Scanner QZT-9140, FM Scanner QZT-9160) in a
// band group (UHF, VHF); cell 4 of the image holds its code "01".."04". A band
// is one of the six 30 MHz entries of the Frequency Band menu, in menu order
// (not frequency order); cell 506 holds its index. Channel n of a band is
// its base + n * 12.5 kHz, n = 0..2399.
//
// A model is one row of kRadioModels plus its default file in data/; a test
// checks every row against that file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/scanner_image.h"

namespace qzt {

enum class BandGroup { Uhf, Vhf };

constexpr int kRadioTypeCount = 4;
constexpr int kBandCount = 6;
constexpr std::int64_t kChannelStepHz = 12'500;
constexpr int kLastChannelNumber = kChannelNumbers - 1;

struct RadioModel {
    int radioType;                    // RadioType 1..4
    std::string_view typeCode;        // cell 4: "01".."04"
    int modelIndex;                   // Model menu entry: 1 Mini Scanner, 2 FM Scanner
    std::string_view modelName;       // "Mini Scanner", "FM Scanner"
    std::string_view modelNumber;     // "QZT-9140", "QZT-9160"
    BandGroup group;
    std::string_view defaultFileName; // "default_9140UHF.qzt"
    int defaultBandIndex;             // the band of its default file's channel records (the file stores FF)
    bool hasFmPresets;                // the FM preset frame is enabled
    bool hasBacklight;                // the LED backlight toggle is enabled
};

struct Band {
    int index;                        // BandIndex 0..5, menu order
    int baseMHz;                      // BandBase: the lower edge, channel 0000
    int topMHz;                       // the upper edge, exclusive: base + 30
    BandGroup group;
    std::string_view menuCaption;     // Frequency Band menu: "140-170 mHz"
    std::string_view factoryCaption;  // factory window option: "140-170mhz"
    int factoryRow;                   // its place in the factory window, top to bottom
    std::string_view displayName;     // simulated radio, messages, plans: "140-170 MHz"
};

inline constexpr std::array<RadioModel, kRadioTypeCount> kRadioModels = {{
    {1, "01", 1, "Mini Scanner", "QZT-9140", BandGroup::Uhf, "default_9140UHF.qzt", 1, false, false},
    {2, "02", 1, "Mini Scanner", "QZT-9140", BandGroup::Vhf, "default_9140VHF.qzt", 0, false, false},
    {3, "03", 2, "FM Scanner", "QZT-9160", BandGroup::Uhf, "default_9160UHF.qzt", 1, true, true},
    {4, "04", 2, "FM Scanner", "QZT-9160", BandGroup::Vhf, "default_9160VHF.qzt", 0, true, true},
}};

// The Model menu's entries are 1..kModelCount, read off the table.
inline constexpr int kModelCount = [] {
    int count = 0;
    for (const RadioModel& model : kRadioModels) count = model.modelIndex > count ? model.modelIndex : count;
    return count;
}();

inline constexpr std::array<Band, kBandCount> kBands = {{
    {0, 140, 170, BandGroup::Vhf, "140-170 mHz", "140-170mhz", 0, "140-170 MHz"},
    {1, 440, 470, BandGroup::Uhf, "440-470 mHz", "440-470mhz", 2, "440-470 MHz"},
    {2, 420, 450, BandGroup::Uhf, "420-450 mHz", "420-450mhz", 1, "420-450 MHz"},
    {3, 450, 480, BandGroup::Uhf, "450-480 mHz", "450-480mhz", 3, "450-480 MHz"},
    {4, 480, 510, BandGroup::Uhf, "480-510 mHz", "480-510mhz", 4, "480-510 MHz"},
    {5, 210, 240, BandGroup::Vhf, "210-240 mHz", "210-240mhz", 5, "210-240 MHz"},
}};

// Lower band edge in MHz by BandIndex, read off the table.
inline constexpr std::array<int, kBandCount> kBandBase = [] {
    std::array<int, kBandCount> bases{};
    for (const Band& band : kBands) bases[static_cast<std::size_t>(band.index)] = band.baseMHz;
    return bases;
}();
constexpr bool isVhfBand(int bandIndex) {
    for (const Band& band : kBands)
        if (band.index == bandIndex) return band.group == BandGroup::Vhf;
    return false;
}

// "UHF", "VHF".
std::string_view bandGroupName(BandGroup group);

// The row of a radio type 1..4; nullptr for any other.
const RadioModel* radioModelFor(int radioType);
// The row whose code cell 4 holds ("01".."04", exact); nullptr for any other text.
const RadioModel* radioModelForCode(std::string_view typeCode);
// The radio type of a model (menu index 1 or 2) in a band group; nullptr when none.
const RadioModel* radioModelFor(int modelIndex, BandGroup group);
// "FM Scanner UHF".
std::string radioModelTitle(const RadioModel& model);
// The model numbers, each once, in table order: "QZT-9140, QZT-9160".
std::string productList();

// The band of index 0..5; nullptr for any other.
const Band* bandFor(int bandIndex);
// The bands in the factory window's order: 140-170, 420-450, 440-470,
// 450-480, 480-510, 210-240.
std::array<const Band*, kBandCount> bandsInFactoryOrder();

// Channel n of a band in Hz (any n; the raster goes on past 2399).
constexpr std::int64_t channelFrequencyHz(const Band& band, int channelNumber) {
    return std::int64_t{band.baseMHz} * 1'000'000 + std::int64_t{channelNumber} * kChannelStepHz;
}
constexpr std::int64_t lowestChannelHz(const Band& band) { return channelFrequencyHz(band, 0); }
constexpr std::int64_t highestChannelHz(const Band& band) {
    return channelFrequencyHz(band, kLastChannelNumber);
}

// The channel 0..2399 of the band nearest to a frequency. Exactly half way
// between two goes to the one above, as the calculator rounds.
int nearestChannel(const Band& band, std::int64_t frequencyHz);

// Where a frequency falls on a band's raster.
struct RasterPosition {
    bool inBand;          // base <= frequency < top
    bool onRaster;        // exactly on a 12.5 kHz step of the band
    int nearestChannel;   // nearestChannel(); 0 outside the band
};
RasterPosition rasterPosition(const Band& band, std::int64_t frequencyHz);

// Hz as MHz with six decimals: 455000000 -> "455.000000".
std::string megahertzText(std::int64_t frequencyHz);

}  // namespace qzt
