#pragma once
// What changed from one configuration to the next, as one short line of
// items in the field table's words, read off the comparison by field:
//   +1000 452.5000 MHz 67.0      channel 1000 listed, with its frequency and tone
//   -0800                        channel 0800 no longer listed
//   tone of 0400 D-025 -> 67.0   a tone changed
//   Squelch Setting 5 -> 4       any other field: its label, old -> new
//   320 unused cells             cells no field uses, counted
#include <cstddef>
#include <string>
#include <vector>

#include "image/scanner_image.h"

namespace qzt {

// The items from older to newer: channels added, then removed, the other
// changes of channels (tones, order, frequencies), the other fields
// (settings, presets), and last the cells no field uses as one item
// ("320 unused cells"); empty when nothing differs over the cells both would send.
std::vector<std::string> changeItems(const ScannerImage& older, const ScannerImage& newer);

constexpr std::size_t kSummaryItems = 6;

// The items joined by "; ", the first maxItems of them and then "and N
// more"; "no change" for none.
std::string changeSummary(const std::vector<std::string>& items, std::size_t maxItems = kSummaryItems);

}  // namespace qzt
