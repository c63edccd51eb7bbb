#pragma once
// Rows of a channel plan (a CSV, a spreadsheet's cells, the clipboard) taken
// onto the scanner's channels. A row gives a channel number, a frequency or
// both, and a tone or none; it fits, or it is left out with its reason. The
// import of a plan and a paste into the list share these rules.
//
// A single entry of the list (the table's cells) is decided by
// ChannelListRules (plan/channel_list_edit.h) with the same texts.
//
//   PlanRowMapper mapper(band, {/*nearest=*/true});
//   for (const PlanRow& row : rows) {
//       const RowOutcome outcome = mapper.add(row);
//       if (outcome.fits()) take(outcome.channel, outcome.toneCode); else show(outcome.problem->text);
//   }
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "image/channel_list_limits.h"
#include "image/radio_models.h"

namespace qzt {

enum class LeftOutReason {
    Unreadable,     // the row's text is no frequency, channel or tone
    OutsideBand,    // the frequency or channel number is not in the band
    OffRaster,      // the frequency is between two channels
    Conflict,       // the channel number and the frequency name different channels
    Duplicate,      // an earlier row, or another entry of the list, has the channel
    MoreThanFifty,  // the channel list is full
    UnknownTone,    // no tone, or one the scanner does not have (inverted DCS included)
    TooManyFields,  // the row has more fields than its header, not all of them empty
    SplitFrequency, // an unquoted decimal comma left the frequency's decimals in the next column
};

struct RowProblem {
    LeftOutReason reason;
    std::string text;  // "Frequency: 162.550000 MHz is outside band 440-470 MHz"
};

struct PlanRow {
    int line = 0;                             // where messages point, from 1
    std::optional<int> channel;               // a channel number the row names
    std::optional<std::int64_t> frequencyHz;
    std::optional<std::string> tone;          // as written (" 88.5", "D023N", "67 Hz"; image/tone_reading.h); none: no tone
};

struct RowMappingOptions {
    bool nearest = false;            // a frequency off the raster goes on the nearest channel
    std::set<int> listed;            // channels the list has already: a row for one sets its tone
    int room = listRoom(0);          // how many channels not listed yet the list takes
};

// Where a row's channel is.
struct RowPlace {
    int channel = -1;                    // off the raster and not moved: the nearest channel, with the problem
    std::string moved;                   // set when --nearest moved the frequency: what it says
    std::optional<RowProblem> problem;
};

struct RowOutcome {
    int channel = -1;
    bool listed = false;                 // the channel was in the list already
    int toneCode = -1;                   // the row's tone; -1 when it gave none
    std::string moved;
    std::optional<RowProblem> problem;   // set when the row is left out

    bool fits() const { return !problem; }
};

// "more than 50 channels; the scanner holds at most 50".
std::string listFullText();

// A row wider than its header whose surplus fields hold something: its
// fields no longer stand under their columns, as when an unquoted decimal
// comma splits "446,0125" in two. Empty surplus fields, which spreadsheets
// write, are let be. row names the row in the text.
std::optional<RowProblem> rowWidthProblem(const std::vector<std::string>& fields, std::size_t headerFields, int row);

// A frequency of whole megahertz followed by digits in the Duplex column,
// which no tool writes there: "446,0125" split in two by an unquoted decimal
// comma in a row no wider than its header. Read as it stands it would be 446 MHz.
std::optional<RowProblem> splitFrequencyProblem(const std::string& frequency, const std::string& duplex, int row);

// A number that names no channel (0000 to 2399).
std::optional<RowProblem> channelNumberProblem(int channel);

class PlanRowMapper {
public:
    PlanRowMapper(const Band& band, RowMappingOptions options);

    // All checks, in order: channel, tone, duplicate, room. A row that fits
    // takes its channel.
    RowOutcome add(const PlanRow& row);

    // The channel a row stands for, without taking it.
    RowPlace place(const PlanRow& row) const;
    // Takes a channel for the row on line: left out when an earlier row has
    // it or the list is full; a listed channel always fits.
    // column names what the row gave ("Frequency" or "Channel") in the message.
    std::optional<RowProblem> take(int channel, int line, const std::string& column);
    // Takes a channel only against duplicates; room is the caller's.
    std::optional<RowProblem> takeUnlessTaken(int channel, int line, const std::string& column);

    std::string channelText(int channel) const;  // "0002 (440.025000 MHz)"

private:
    const Band& band_;
    RowMappingOptions options_;
    std::map<int, int> firstLine_;  // channel -> line of the row that took it
    int added_ = 0;
};

}  // namespace qzt
