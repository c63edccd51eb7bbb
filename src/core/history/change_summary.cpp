/*
 * Lists what changed between two images, using compareImages over the cells both would send, and
 * joins the items into one line. changeItems first gathers the channels that became listed. It
 * decodes the newer configuration only when there are some, so listedChannel can print their
 * frequency and tone. It then sorts every field difference into listed, unlisted, channel or
 * other-field items, or an unused-cell count, and joins the groups in that order.
 */
#include "history/change_summary.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "image/channel_numbers.h"
#include "image/configuration.h"
#include "image/field_table.h"
#include "image/image_compare.h"

namespace qzt {

namespace {

constexpr std::string_view kChannelField = "Channel ";

// "1000" of "Channel 1000"; empty for any other field.
std::string channelOf(const std::string& field) {
    // "Channel 1000" gives "1000". A bare "Channel" or "Channel " gives an empty string, so it
    // counts as no channel.
    if (field.compare(0, kChannelField.size(), kChannelField) != 0) return {};
    return field.substr(kChannelField.size());
}

bool isListing(const FieldDifference& d, std::string_view first, std::string_view second) {
    // A listing change has no sub-field and goes exactly from one listing text to the other.
    return d.what.empty() && d.first == first && d.second == second && !channelOf(d.field).empty();
}

// "452.5000 MHz 67.0": where and how the newer configuration has the channel.
std::string listedChannel(const ScannerImage& image, const Configuration& fields, const std::string& number) {
    std::string text;
    for (int k = 0; k < kChannelRecords; ++k) {
        const int p = cell::ChannelTable + kChannelRecordCells * k;
        // A record whose high number cell is "FF" is skipped. If no record holds the number, only
        // the tone is shown.
        if (image[p + channelField::NumberHigh] == "FF" || recordChannelNumber(image, p) != number) continue;
        text = recordFrequency(image, p) + " MHz ";
        break;
    }
    return text + toneText(fields, channelNumberOf(number));
}

}  // namespace

std::vector<std::string> changeItems(const ScannerImage& older, const ScannerImage& newer) {
    const ImageComparison comparison = compareImages(older, newer, commonSentCellCount(older, newer));
    std::vector<std::string> items;
    if (comparison.same()) return items;

    std::set<std::string> added;
    for (const FieldDifference& d : comparison.fields)
        if (isListing(d, kNotListedText, kListedText)) added.insert(channelOf(d.field));
    std::unique_ptr<Configuration> newerFields;
    // The dereference in the main pass happens only for a channel that is in added, so newerFields
    // is set whenever it is used.
    if (!added.empty()) newerFields = std::make_unique<Configuration>(decodeConfiguration(newer));

    // Channels listed, then unlisted, then the rest of the channels, then
    // the other fields: a file made elsewhere differs in many cells no field
    // uses, which are counted last as one item.
    std::vector<std::string> listed;
    std::vector<std::string> unlisted;
    std::vector<std::string> channels;
    std::vector<std::string> fields;
    std::size_t unused = 0;
    const std::string tone(fieldLabel(Field::Tone));
    for (const FieldDifference& d : comparison.fields) {
        const std::string number = channelOf(d.field);
        if (isListing(d, kNotListedText, kListedText)) {
            listed.push_back("+" + number + " " + listedChannel(newer, *newerFields, number));
        } else if (isListing(d, kListedText, kNotListedText)) {
            unlisted.push_back("-" + number);
        } else if (d.what == tone && !number.empty()) {
            // An added channel shows its tone already.
            if (added.count(number) == 0) channels.push_back(tone + " of " + number + " " + d.first + " -> " + d.second);
        } else if (d.field == fieldLabel(Field::ChannelList)) {
            channels.push_back(d.field + " " + d.what + " changed");
        } else if (!d.cells.empty() && std::all_of(d.cells.begin(), d.cells.end(), [&](int k) {
                       return isUnusedCell(k, older, newer);
                   })) {
            unused += d.cells.size();
        } else {
            (number.empty() ? fields : channels)
                .push_back(d.field + (d.what.empty() ? "" : " " + d.what) + " " + d.first + " -> " + d.second);
        }
    }
    items = std::move(listed);
    items.insert(items.end(), unlisted.begin(), unlisted.end());
    items.insert(items.end(), channels.begin(), channels.end());
    items.insert(items.end(), fields.begin(), fields.end());
    // This gives "1 unused cell" but "320 unused cells".
    if (unused > 0) items.push_back(std::to_string(unused) + " unused cell" + (unused == 1 ? "" : "s"));
    return items;
}

std::string changeSummary(const std::vector<std::string>& items, std::size_t maxItems) {
    if (items.empty()) return "no change";
    std::string line;
    // Everything is shown when only one item would be hidden: with maxItems 6, seven items all
    // appear, while eight show six and "; and 2 more". So "and 1 more" never appears.
    const std::size_t shown = items.size() <= maxItems + 1 ? items.size() : maxItems;
    for (std::size_t i = 0; i < shown; ++i) line += (i == 0 ? "" : "; ") + items[i];
    if (shown < items.size()) line += "; and " + std::to_string(items.size() - shown) + " more";
    return line;
}

}  // namespace qzt
