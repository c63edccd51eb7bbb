#pragma once
// A frequency in MHz as people type and paste it, read the same way by
// every entry point: "462.5625", "462,5625", "440", " 146.52 ". The comma is
// a decimal comma whatever the locale, with any number of digits after it:
// no band reaches 1000 MHz, so "462,562" is 462.562 MHz and never 462562.
// Grouped thousands ("1.234,5") and signs are no frequency.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qzt {

// Hz, or nothing for any other text. A seventh decimal rounds.
std::optional<std::int64_t> readMegahertz(std::string_view text);

}  // namespace qzt
