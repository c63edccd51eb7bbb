/*
 * Decides which scanner channel each pasted or imported row goes on, and words each reason a row
 * is left out. place resolves a row to one channel without changing any state; take and
 * takeUnlessTaken record that channel against earlier rows and the list's room; add chains place,
 * the tone check and take. The mapper keeps the first line that took each channel and a count of
 * unlisted channels added, so one mapper serves all the rows of one paste or import, in row order.
 */
#include "plan/plan_rows.h"

#include <algorithm>
#include <utility>

#include "image/channel_numbers.h"
#include "image/scanner_image.h"
#include "image/tone_reading.h"

namespace qzt {

std::string listFullText() {
    return "more than " + std::to_string(kChannelRecords) + " channels; the scanner holds at most " +
           std::to_string(kChannelRecords);
}

std::optional<RowProblem> rowWidthProblem(const std::vector<std::string>& fields, std::size_t headerFields, int row) {
    // A row no wider than its header passes, and so does a wider row whose surplus fields are all
    // blank. With a 5-field header, a 6-field row ending in "" is kept, while one whose sixth
    // field is "0125" is left out.
    if (fields.size() <= headerFields) return std::nullopt;
    const bool surplusEmpty = std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(headerFields), fields.end(),
                                          [](const std::string& field) {
                                              return field.find_first_not_of(" \t\r") == std::string::npos;
                                          });
    if (surplusEmpty) return std::nullopt;
    return RowProblem{LeftOutReason::TooManyFields, "row " + std::to_string(row) + " has " +
                                                        std::to_string(fields.size()) + " fields, the header " +
                                                        std::to_string(headerFields) +
                                                        ": a decimal comma must be quoted"};
}

std::optional<RowProblem> splitFrequencyProblem(const std::string& frequency, const std::string& duplex, int row) {
    const auto digitsOnly = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A problem only when both are non-empty runs of digits: "446" with "0125" is refused, while
    // "446.0125" or an empty Duplex passes.
    if (!digitsOnly(frequency) || !digitsOnly(duplex)) return std::nullopt;
    return RowProblem{LeftOutReason::SplitFrequency, "row " + std::to_string(row) + ": Frequency " + frequency +
                                                         " is followed by " + duplex +
                                                         " under Duplex: a decimal comma must be quoted"};
}

std::optional<RowProblem> channelNumberProblem(int channel) {
    if (channel >= 0 && channel <= kLastChannelNumber) return std::nullopt;
    return RowProblem{LeftOutReason::OutsideBand,
                      "Channel: " + std::to_string(channel) + " is not a channel number (0000 to 2399)"};
}

PlanRowMapper::PlanRowMapper(const Band& band, RowMappingOptions options)
    : band_(band), options_(std::move(options)) {}

std::string PlanRowMapper::channelText(int channel) const {
    return channelNumberText(channel) + " (" + megahertzText(channelFrequencyHz(band_, channel)) + " MHz)";
}

RowPlace PlanRowMapper::place(const PlanRow& row) const {
    RowPlace place;
    auto leftOut = [&](LeftOutReason reason, std::string text) {
        place.problem = RowProblem{reason, std::move(text)};
        return place;
    };
    // A named channel is checked first, so a bad channel number is reported even when the row also
    // gives a frequency.
    if (row.channel) {
        if (auto notOne = channelNumberProblem(*row.channel)) {
            place.problem = std::move(notOne);
            return place;
        }
    }
    if (!row.frequencyHz) {
        if (!row.channel) return leftOut(LeftOutReason::Unreadable, "the row gives no channel number and no frequency");
        place.channel = *row.channel;
        return place;
    }
    const std::string mhz = megahertzText(*row.frequencyHz) + " MHz";
    const RasterPosition position = rasterPosition(band_, *row.frequencyHz);
    if (!position.inBand) {
        return leftOut(LeftOutReason::OutsideBand, "Frequency: " + mhz + " is outside band " +
                                                       std::string(band_.displayName));
    }
    const int nearest = position.nearestChannel;
    // Off the raster, the refused place still carries the nearest channel; with nearest set, the
    // row goes on that channel and moved says so.
    if (!position.onRaster) {
        if (!options_.nearest) {
            place.channel = nearest;
            return leftOut(LeftOutReason::OffRaster, "Frequency: " + mhz +
                                                         " is not on the 12.5 kHz raster; the nearest channel is " +
                                                         channelText(nearest));
        }
        place.moved = "Frequency: " + mhz + " is not on the 12.5 kHz raster; put on the nearest channel " +
                      channelText(nearest);
    }
    // The conflict check runs after any move, so a row naming a channel whose off-raster frequency
    // is nearest a different channel is left out, and its moved text stays on the place.
    if (row.channel && *row.channel != nearest) {
        return leftOut(LeftOutReason::Conflict, "Channel: " + channelNumberText(*row.channel) + " is not " + mhz +
                                                    ", which is channel " + channelText(nearest));
    }
    place.channel = nearest;
    return place;
}

std::optional<RowProblem> PlanRowMapper::takeUnlessTaken(int channel, int line, const std::string& column) {
    if (const auto seen = firstLine_.find(channel); seen != firstLine_.end()) {
        const std::string which = column == "Channel" ? "Channel: " + channelText(channel)
                                                      : column + ": channel " + channelText(channel);
        return RowProblem{LeftOutReason::Duplicate, which + " is already on line " + std::to_string(seen->second)};
    }
    firstLine_.emplace(channel, line);
    return std::nullopt;
}

std::optional<RowProblem> PlanRowMapper::take(int channel, int line, const std::string& column) {
    const bool listed = options_.listed.count(channel) > 0;
    // Room is checked before duplicates, and only for a channel not seen yet, so a repeat gets the
    // duplicate message even when the list is full. Listed channels skip the room check and never
    // count in added_. With room 2, rows for 5, 6, 7 and 5 again take 5 and 6, leave out 7 as
    // full, and report the second 5 as a duplicate.
    if (!listed && added_ >= options_.room && firstLine_.count(channel) == 0) {
        return RowProblem{LeftOutReason::MoreThanFifty, listFullText()};
    }
    if (auto duplicate = takeUnlessTaken(channel, line, column)) return duplicate;
    if (!listed) ++added_;
    return std::nullopt;
}

RowOutcome PlanRowMapper::add(const PlanRow& row) {
    RowOutcome outcome;
    RowPlace place = this->place(row);
    outcome.moved = std::move(place.moved);
    if (place.problem) {
        outcome.problem = std::move(place.problem);
        return outcome;
    }
    if (row.tone) {
        const ToneReading tone = readTone(*row.tone);
        if (!tone.fits()) {
            outcome.problem = RowProblem{LeftOutReason::UnknownTone, toneRefusal(tone, "Tone")};
            return outcome;
        }
        outcome.toneCode = tone.code;
    }
    // The tone is checked before take, so a row with a bad tone claims no channel; the message
    // names Frequency whenever the row gave one, even alongside a channel number.
    outcome.problem = take(place.channel, row.line, row.frequencyHz ? "Frequency" : "Channel");
    if (outcome.problem) return outcome;
    outcome.channel = place.channel;
    outcome.listed = options_.listed.count(place.channel) > 0;
    return outcome;
}

}  // namespace qzt
