#include "image/channel_math.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "image/frequency_reading.h"
#include "image/number_reading.h"
#include "image/radio_models.h"
#include "image/scanner_image.h"

namespace qzt {

namespace {
constexpr double kChannelStepMHz = static_cast<double>(kChannelStepHz) / 1e6;
constexpr double kSynthesizerOffsetMHz = 21.7;

// value with a fixed number of decimals and a full stop, whatever the locale.
std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Pads the whole-number part of a fixed text with zeros to at least width digits.
std::string padWholePart(std::string text, size_t width) {
    const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    size_t wholeDigits = text.find('.');
    if (wholeDigits == std::string::npos) wholeDigits = text.size();
    wholeDigits -= start;
    if (wholeDigits < width) text.insert(start, width - wholeDigits, '0');
    return text;
}

std::string hexDigitsOf(double wholeNumber) {
    std::string digits;
    double rest = wholeNumber;
    do {
        const int digit = static_cast<int>(std::fmod(rest, 16.0));
        digits.insert(digits.begin(), hexDigit(digit));
        rest = std::floor(rest / 16.0);
    } while (rest >= 1.0);
    return digits;
}

// Channel to frequency in double precision, for texts typed or stored.
double channelMegahertz(std::string_view channelText, int bandBase) {
    return bandBase + readNumber(channelText) * kChannelStepMHz;
}
}  // namespace

double nearestWholeStep(double steps) {
    // A typed half step such as 469.98125 comes out a hair below .5 in binary;
    // a billionth of a step is the representation's, never the user's.
    return std::floor(steps + 0.5 + 1e-9);
}

std::string CalcFrequency(std::string_view channelText, int bandBase) {
    return padWholePart(fixedText(channelMegahertz(channelText, bandBase), 4), 3);
}

std::string CalcPLL(std::string_view frequencyText) {
    const double word =
        std::nearbyint((readNumber(frequencyText) - kSynthesizerOffsetMHz) / kChannelStepMHz);
    if (!std::isfinite(word)) return "0";
    // Only frequencies below 21.7 MHz give a negative word; no channel of any
    // band comes near, so a plain minus sign is clear enough.
    if (word < 0) return "-" + hexDigitsOf(-word);
    return hexDigitsOf(word);
}

std::string channelForFrequency(std::string_view frequencyText, int bandBase) {
    if (frequencyText.empty()) return {};
    // A frequency as every other entry point reads it ("446,0125" too); a
    // text that is none still reads as far as it goes ("446abc", "-5").
    const std::optional<std::int64_t> hz = readMegahertz(frequencyText);
    const double megahertz = hz ? static_cast<double>(*hz) / 1e6 : readNumber(frequencyText);
    const double channel = nearestWholeStep((megahertz - bandBase) / kChannelStepMHz);
    // Outside the band the result is shown as computed: a minus sign before
    // four digits below the band ("-0800"), five or more digits far above it.
    return padWholePart(fixedText(channel == 0.0 ? 0.0 : channel, 0), 4);
}

std::string frequencyForChannel(std::string_view channelText, int bandBase) {
    if (channelText.empty()) return {};
    std::string text = fixedText(channelMegahertz(channelText, bandBase), 4);
    // No leading zeros: below 1 MHz the text starts at the full stop (".0125").
    const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (text.compare(start, 2, "0.") == 0) text.erase(start, 1);
    return text;
}

}  // namespace qzt
