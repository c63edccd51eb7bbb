/*
 * Reads a megahertz text into whole hertz using only integer arithmetic, so no floating-point
 * rounding is involved. Blanks at both ends are trimmed, and the first full stop or comma splits
 * the whole part from the fraction. The fraction is padded or cut to six digits.
 */
#include "image/frequency_reading.h"

#include "image/number_reading.h"

namespace qzt {

std::optional<std::int64_t> readMegahertz(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    const auto separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    // A lone separator such as "." has neither part and is refused, while ".5" and "5." both read.
    if (whole.size() > 6 || (whole.empty() && fraction.empty())) return std::nullopt;
    if ((!whole.empty() && !isDecimalText(whole)) || (!fraction.empty() && !isDecimalText(fraction)))
        return std::nullopt;
    std::int64_t hz = 0;
    for (const char c : whole) hz = hz * 10 + (c - '0');
    // "146.52" gives 146, then six digit steps give 146520000 Hz.
    for (std::size_t i = 0; i < 6; ++i) hz = hz * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // "1.0000005" rounds up to 1000001 Hz; digits after the seventh are ignored.
    if (fraction.size() > 6 && fraction[6] >= '5') ++hz;
    return hz;
}

}  // namespace qzt
