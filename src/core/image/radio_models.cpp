/*
 * Lookups over the constant model and band tables, plus arithmetic on a band's 12.5 kHz raster. A
 * compile-time check confirms that each band spans 30 MHz and has a factory row in range, which
 * bandsInFactoryOrder relies on. Each lookup scans its table and returns nullptr when no row
 * matches.
 */
#include "image/radio_models.h"

#include <algorithm>

#include "image/channel_math.h"

namespace qzt {

namespace {
constexpr bool tableIsWhole() {
    for (const Band& band : kBands) {
        if (band.topMHz - band.baseMHz != 30) return false;
        if (band.factoryRow < 0 || band.factoryRow >= kBandCount) return false;
    }
    return true;
}
// Editing a row in kBands so that it breaks either rule stops the build.
static_assert(tableIsWhole(), "every band spans 30 MHz and has a factory row");
}  // namespace

std::string_view bandGroupName(BandGroup group) { return group == BandGroup::Vhf ? "VHF" : "UHF"; }

const RadioModel* radioModelFor(int radioType) {
    for (const RadioModel& model : kRadioModels)
        if (model.radioType == radioType) return &model;
    return nullptr;
}

const RadioModel* radioModelForCode(std::string_view typeCode) {
    for (const RadioModel& model : kRadioModels)
        if (model.typeCode == typeCode) return &model;
    return nullptr;
}

const RadioModel* radioModelFor(int modelIndex, BandGroup group) {
    for (const RadioModel& model : kRadioModels)
        if (model.modelIndex == modelIndex && model.group == group) return &model;
    return nullptr;
}

std::string radioModelTitle(const RadioModel& model) {
    return std::string(model.modelName) + " " + std::string(bandGroupName(model.group));
}

std::string productList() {
    std::string list;
    std::string_view previous;
    for (const RadioModel& model : kRadioModels) {
        // Skips only a number equal to the previous row's, so rows sharing a model number must be
        // adjacent, as they are in kRadioModels.
        if (model.modelNumber == previous) continue;
        if (!list.empty()) list += ", ";
        list += model.modelNumber;
        previous = model.modelNumber;
    }
    return list;
}

const Band* bandFor(int bandIndex) {
    if (bandIndex < 0 || bandIndex >= kBandCount) return nullptr;
    return &kBands[static_cast<std::size_t>(bandIndex)];
}

std::array<const Band*, kBandCount> bandsInFactoryOrder() {
    std::array<const Band*, kBandCount> ordered{};
    // factoryRow values must be distinct, or a slot stays null; tableIsWhole already keeps each
    // within 0..5, so at() cannot throw.
    for (const Band& band : kBands) ordered.at(static_cast<std::size_t>(band.factoryRow)) = &band;
    return ordered;
}

int nearestChannel(const Band& band, std::int64_t frequencyHz) {
    // A frequency below channel 0 clamps to 0, and the result is capped at 2399. For example,
    // 455.0125 MHz on the 440 band is 15,012,500 Hz above, which is 1201 steps.
    const std::int64_t above = std::max<std::int64_t>(0, frequencyHz - lowestChannelHz(band));
    const double steps = nearestWholeStep(static_cast<double>(above) / static_cast<double>(kChannelStepHz));
    return static_cast<int>(std::min<double>(steps, kLastChannelNumber));
}

RasterPosition rasterPosition(const Band& band, std::int64_t frequencyHz) {
    const std::int64_t top = std::int64_t{band.topMHz} * 1'000'000;
    // The top edge is exclusive. Between the highest channel (469.9875 MHz on the 440 band) and
    // the top, a frequency is in the band but rounds to 2399 and is off the raster.
    if (frequencyHz < lowestChannelHz(band) || frequencyHz >= top) return {false, false, 0};
    const int nearest = nearestChannel(band, frequencyHz);
    return {true, channelFrequencyHz(band, nearest) == frequencyHz, nearest};
}

std::string megahertzText(std::int64_t frequencyHz) {
    const bool negative = frequencyHz < 0;
    // -(frequencyHz + 1) + 1 avoids negating the lowest int64 value. For example, -1,500,000 Hz
    // gives "-1.500000".
    const std::uint64_t hz = negative ? static_cast<std::uint64_t>(-(frequencyHz + 1)) + 1
                                      : static_cast<std::uint64_t>(frequencyHz);
    std::string decimals = std::to_string(hz % 1'000'000);
    // Pads the fraction to six digits: 455,000,500 Hz leaves 500, shown as "000500".
    decimals.insert(0, 6 - decimals.size(), '0');
    return (negative ? "-" : "") + std::to_string(hz / 1'000'000) + "." + decimals;
}

}  // namespace qzt
