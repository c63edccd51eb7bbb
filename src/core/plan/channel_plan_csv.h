#pragma once
// The channel plan in CHIRP's CSV columns, both ways.
//
// Export writes one row per channel of the list, in list order, that CHIRP
// loads as it is: Location 1..n, the channel number as Name, the frequency
// in MHz with six decimals, a CTCSS tone as TSQL with the tone in rToneFreq
// and cToneFreq, a DCS code as DTCS with polarity NN, Mode NFM (the 12.5 kHz
// raster), TStep 12.50, Skip "P" on the Priority Scan Channel, Power 5.0W (a
// scanner sends nothing, but CHIRP refuses an empty power).
//
// Import takes each row's Frequency to a channel number of the band (12.5 kHz
// raster, 0000..2399; the rules of plan/plan_rows.h) and its tone from Tone and the tone columns (TSQL:
// cToneFreq; DTCS: DtcsCode, receive polarity N; Cross: the part after "->";
// Tone, a transmit tone only, and empty: carrier; a tone written in the Tone
// column itself, as spreadsheets do: "67.0", "D023N", "Off"; the spellings of
// image/tone_reading.h). Every problem is reported
// with the file's physical line ("plan.csv:7: Frequency: 162.550000 MHz is
// outside band 440-470 MHz"); a column the scanner has no use for is noted
// once, at the first row where it holds something that is lost.
//
//   PlanImport plan = importChirpCsv(text, "plan.csv", *bandFor(bandIndex));
//   if (!plan.ok()) show(plan.errors); else { applyChannelPlan(plan, configuration); show(plan.notes); }
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "image/configuration.h"
#include "image/radio_models.h"

namespace qzt {

inline constexpr std::array<std::string_view, 21> kChirpColumns = {
    "Location", "Name",       "Frequency", "Duplex",    "Offset",   "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",      "Comment",   "URCALL",    "RPT1CALL", "RPT2CALL", "DVCODE"};

struct PlanExport {
    std::string text;                  // header and rows, CR LF after each
    std::vector<std::string> skipped;  // list entries that are no channel number, left out
};

PlanExport exportChirpCsv(const Configuration& configuration, const Band& band);

struct PlanImportOptions {
    bool keepGoing = false;  // take the rows that fit and list the others, instead of all or nothing
    bool nearest = false;    // a frequency off the raster goes on the nearest channel
};

struct PlanImport {
    std::vector<std::string> errors;    // "plan.csv:7: ...", in line order; keep-going: only what spoils the file
    std::vector<std::string> leftOut;   // keep-going: one per row left out, "plan.csv:7: <reason>", in line order
    std::vector<std::string> notes;     // "plan.csv:4: Comment: ignored; ..."
    std::vector<std::string> moved;     // nearest: "plan.csv:5: Frequency: ...; put on the nearest channel ..."
    std::vector<std::string> rowsAndNotes;  // leftOut, moved and notes together, in line order
    std::vector<std::string> channels;  // "1000", in row order
    std::vector<std::string> tones;     // per channel, as the tone table has it: " 88.5", "D-023", "carrier"
    std::vector<int> lines;             // per channel, the line of its row
    // A paste's rows for channels listed already: each one that changes the
    // channel's tone ("line 4: Channel 0042: tone from carrier to 88.5"), and
    // each one that changes nothing, which is not among the channels.
    std::vector<std::string> changed;
    std::vector<std::string> unchanged;
    // A paste's header cells of columns it does not read, as written.
    std::vector<std::string> ignoredColumns;

    bool ok() const { return errors.empty(); }
};

// fileName is how messages name the file. Frequencies are read by
// readMegahertz() of image/frequency_reading.h ("146.52", "462,5625").
// Keep-going, listed names the channels a list has already: a row for one
// takes none of the 50 places (a paste sets their tones).
PlanImport importChirpCsv(std::string_view text, std::string_view fileName, const Band& band,
                          PlanImportOptions options = {}, const std::set<int>& listed = {});

// The plan's channels become the channel list and their tones are set; the
// tones of other channel numbers and everything else stay. Changes nothing
// and returns false when the plan has errors.
bool applyChannelPlan(const PlanImport& plan, Configuration& configuration);

}  // namespace qzt
