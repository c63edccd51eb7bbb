#include "plan/plan_rows.h"

#include <algorithm>
#include <utility>

#include "image/channel_numbers.h"
#include "image/scanner_image.h"
#include "image/tone_table.h"

namespace qzt {

int nearestChannel(const Band& band, std::int64_t frequencyHz) {
    const std::int64_t above = std::max<std::int64_t>(0, frequencyHz - lowestChannelHz(band));
    const std::int64_t steps = above / kChannelStepHz + ((above % kChannelStepHz) * 2 >= kChannelStepHz ? 1 : 0);
    return static_cast<int>(std::min<std::int64_t>(steps, kLastChannelNumber));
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
    if (row.channel && (*row.channel < 0 || *row.channel > kLastChannelNumber)) {
        return leftOut(LeftOutReason::OutsideBand,
                       "Channel: " + std::to_string(*row.channel) + " is not a channel number (0000 to 2399)");
    }
    if (!row.frequencyHz) {
        if (!row.channel) return leftOut(LeftOutReason::Unreadable, "the row gives no channel number and no frequency");
        place.channel = *row.channel;
        return place;
    }
    const std::string mhz = megahertzText(*row.frequencyHz) + " MHz";
    const std::int64_t top = std::int64_t{band_.topMHz} * 1'000'000;
    if (*row.frequencyHz < lowestChannelHz(band_) || *row.frequencyHz >= top) {
        return leftOut(LeftOutReason::OutsideBand, "Frequency: " + mhz + " is outside band " +
                                                       std::string(band_.displayName));
    }
    const int nearest = nearestChannel(band_, *row.frequencyHz);
    if (channelFrequencyHz(band_, nearest) != *row.frequencyHz) {
        if (!options_.nearest) {
            return leftOut(LeftOutReason::OffRaster, "Frequency: " + mhz +
                                                         " is not on the 12.5 kHz raster; the nearest channel is " +
                                                         channelText(nearest));
        }
        place.moved = "Frequency: " + mhz + " is not on the 12.5 kHz raster; put on the nearest channel " +
                      channelText(nearest);
    }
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
    if (!listed && added_ >= options_.room && firstLine_.count(channel) == 0) {
        return RowProblem{LeftOutReason::MoreThanFifty, "more than " + std::to_string(kChannelRecords) +
                                                            " channels; the scanner holds at most " +
                                                            std::to_string(kChannelRecords)};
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
    if (row.tone && toneCodeFor(*row.tone) < 0) {
        std::string shown = *row.tone;
        shown.erase(0, shown.find_first_not_of(' '));
        outcome.problem = RowProblem{LeftOutReason::UnknownTone, "Tone: " + shown + " is not a tone the scanner knows"};
        return outcome;
    }
    outcome.problem = take(place.channel, row.line, row.frequencyHz ? "Frequency" : "Channel");
    if (outcome.problem) return outcome;
    outcome.channel = place.channel;
    outcome.listed = options_.listed.count(place.channel) > 0;
    return outcome;
}

}  // namespace qzt
