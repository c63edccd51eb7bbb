/*
 * Imports and exports channel plans as CSV in CHIRP's columns. On import, readCsvRecords splits
 * the text and PlanReader maps header names to columns. Each row's frequency then goes through a
 * PlanRowMapper to get a channel, and its tone mode becomes a tone-table entry. Errors, left-out
 * rows, moved rows and one-time notes are each prefixed "file:line:". In strict mode any error
 * empties the result; in keep-going mode a faulty row is dropped with its first problem. On
 * export, each planned channel becomes one CHIRP row with fixed filler values, and
 * applyChannelPlan copies an accepted import into a configuration.
 */
#include "plan/channel_plan_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "image/channel_list_limits.h"
#include "image/frequency_reading.h"
#include "image/number_reading.h"
#include "image/scanner_image.h"
#include "image/tone_reading.h"
#include "image/tone_table.h"
#include "plan/csv_records.h"
#include "plan/plan_channels.h"
#include "plan/plan_rows.h"

namespace qzt {

namespace {

// The enumerators follow kChirpColumns' order, so each one indexes both that list and column_.
// kColumnCount doubles as the count, and the static_assert ties it to the list.
enum Column {
    Location, Name, Frequency, Duplex, Offset, Tone, RToneFreq, CToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode,
    CrossMode, Mode, TStep, Skip, Power, Comment, Urcall, Rpt1call, Rpt2call, Dvcode, kColumnCount
};
static_assert(kColumnCount == kChirpColumns.size());

// What CHIRP writes into the tone columns a row does not use.
constexpr std::string_view kUnusedTone = "88.5";
constexpr std::string_view kUnusedDcs = "023";
constexpr std::string_view kCarrier = "carrier";
constexpr std::string_view kDcsPrefix = "D-";

// Strips spaces and tabs at both ends; a field that is all blanks becomes empty.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// ASCII letters compare without case, so a header "frequency" or "FREQUENCY" finds the Frequency
// column; other bytes must match exactly.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The mapper sees the channels listed before the import, but has the room of an empty list.
RowMappingOptions rowOptions(PlanImportOptions options, const std::set<int>& listed) {
    RowMappingOptions rows;
    rows.nearest = options.nearest;
    rows.listed = listed;
    rows.room = listRoom(0);  // an import replaces the whole list
    return rows;
}

// Reads one file once. read() fills result_ and moves it out, so each import builds its own
// reader.
class PlanReader {
public:
    // The mapper is built here from the band and the row options, before any row is read, and
    // keeps its taken channels across all rows.
    PlanReader(std::string_view fileName, const Band& band, PlanImportOptions options, const std::set<int>& listed)
        : fileName_(fileName), band_(band), options_(options), mapper_(band, rowOptions(options, listed)) {}

    PlanImport read(std::string_view text) {
        const CsvReading csv = readCsvRecords(text);
        // An unclosed quote is a left-out line in keep-going mode and an error in strict mode;
        // reading continues either way with the records readCsvRecords returned.
        if (csv.unclosedQuoteLine > 0) {
            const std::string text = "a quoted field is not closed; the rest of the file is inside it";
            if (options_.keepGoing) {
                result_.leftOut.push_back(where(csv.unclosedQuoteLine) + text);
            } else {
                error(csv.unclosedQuoteLine, text);
            }
        }
        if (csv.records.empty()) {
            result_.errors.push_back(std::string(fileName_) + ": no channel plan: the file is empty");
            return std::move(result_);
        }
        // Without a Frequency column no row can be read, so reading stops with only the header's
        // error.
        if (!readHeader(csv.records.front())) return std::move(result_);
        int rows = 0;
        // fullTold starts true in keep-going mode, so only strict mode raises the list-full error
        // here. In keep-going mode the mapper's room check in readRow handles the surplus rows one
        // by one.
        bool fullTold = options_.keepGoing;
        for (std::size_t r = 1; r < csv.records.size(); ++r) {
            const CsvRecord& record = csv.records[r];
            // listRoom is asked with the rows counted so far. The first row for which it reports
            // no room gets the one list-full error, and later rows do not repeat it.
            if (!fullTold && listRoom(static_cast<std::size_t>(rows)) == 0) {
                fullTold = true;
                error(record.line, listFullText());
            }
            // Every data row counts, whether it is read, left out or faulty.
            ++rows;
            readRow(record);
        }
        if (rows == 0) {
            result_.errors.push_back(std::string(fileName_) + ": no channels: the file has a header line but no rows");
        }
        // Keep-going mode with rows but no accepted channel is still an error, so an import that
        // keeps nothing fails.
        if (rows > 0 && options_.keepGoing && result_.channels.empty()) {
            result_.errors.push_back(std::string(fileName_) + ": " + noRowFitsText() + "; nothing to import");
        }
        // rowsAndNotes merges left-out rows, moved rows and notes into one list, which is then
        // sorted by line with the others.
        result_.rowsAndNotes = result_.leftOut;
        result_.rowsAndNotes.insert(result_.rowsAndNotes.end(), result_.moved.begin(), result_.moved.end());
        result_.rowsAndNotes.insert(result_.rowsAndNotes.end(), result_.notes.begin(), result_.notes.end());
        // The sort is stable, so messages of the same line keep the order they were added in.
        for (auto* lines : {&result_.errors, &result_.leftOut, &result_.rowsAndNotes}) {
            std::stable_sort(lines->begin(), lines->end(),
                             [&](const std::string& a, const std::string& b) { return lineOf(a) < lineOf(b); });
        }
        // A failed import carries no channels, tones or lines, so nothing partial can be applied.
        if (!result_.ok()) {
            result_.channels.clear();
            result_.tones.clear();
            result_.lines.clear();
        }
        return std::move(result_);
    }

private:
    // Builds the "file:line: " prefix that lineOf later reads back.
    std::string where(int line) const { return std::string(fileName_) + ":" + std::to_string(line) + ": "; }

    // Skips "file:" and parses the number after it. "plan.csv:12: ..." gives 12; a message with no
    // line, such as "plan.csv: no channels...", gives 0 and sorts first.
    int lineOf(const std::string& message) const {
        const std::string_view rest = std::string_view(message).substr(std::min(message.size(), fileName_.size() + 1));
        int line = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), line);
        return line;
    }

    // The reasons the rows were left out for, most rows first; the band
    // only where rows were outside it.
    std::string noRowFitsText() const {
        const std::string band = "band " + std::string(band_.displayName);
        // When the band is the only reason, the short form is used, e.g. "no row fits band X".
        if (leftOutFor_.size() == 1 && leftOutFor_.count(LeftOutReason::OutsideBand)) return "no row fits " + band;
        std::vector<std::pair<int, LeftOutReason>> counts;
        for (const auto& [reason, count] : leftOutFor_) counts.emplace_back(count, reason);
        // Reasons with the most rows come first; equal counts keep the map's order of reasons.
        // Example: "no row fits: 3 rows outside band X, 1 row without a frequency in MHz".
        std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string text;
        for (const auto& [count, reason] : counts) {
            text += (text.empty() ? "" : ", ") + std::to_string(count) + (count == 1 ? " row " : " rows ") +
                    reasonText(reason, band);
        }
        return text.empty() ? "no row fits" : "no row fits: " + text;
    }

    static std::string reasonText(LeftOutReason reason, const std::string& band) {
        switch (reason) {
        case LeftOutReason::Unreadable: return "without a frequency in MHz";
        case LeftOutReason::OutsideBand: return "outside " + band;
        case LeftOutReason::OffRaster: return "off the 12.5 kHz raster";
        case LeftOutReason::Conflict: return "whose channel and frequency differ";
        case LeftOutReason::Duplicate: return "with a channel an earlier row has";
        case LeftOutReason::MoreThanFifty: return "beyond the scanner's " + std::to_string(kChannelRecords) + " channels";
        case LeftOutReason::UnknownTone: return "with a tone the scanner does not know";
        case LeftOutReason::TooManyFields: return "with more fields than the header";
        case LeftOutReason::SplitFrequency: return "whose frequency an unquoted decimal comma split";
        }
        return "left out";
    }

    void error(int line, const std::string& text) { result_.errors.push_back(where(line) + text); }

    // One note per kind of loss, at its first row.
    void note(const std::string& key, int line, const std::string& text) {
        // The key, not the text, decides repeats: a second row with the same kind of loss adds
        // nothing.
        if (!noted_.insert(key).second) return;
        result_.notes.push_back(where(line) + text);
    }

    bool readHeader(const CsvRecord& header) {
        // -1 marks a CHIRP column the header lacks.
        column_.fill(-1);
        headerFields_ = header.fields.size();
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const std::string name = trimmed(header.fields[i]);
            const auto known = std::find_if(kChirpColumns.begin(), kChirpColumns.end(),
                                            [&](std::string_view column) { return sameLetters(column, name); });
            if (known == kChirpColumns.end()) {
                // Blank header cells are skipped without a note.
                if (!name.empty()) {
                    note("column " + name, header.line,
                         "column \"" + name + "\" is not one of CHIRP's; ignored");
                }
                continue;
            }
            int& index = column_[static_cast<std::size_t>(known - kChirpColumns.begin())];
            // A column named twice reads from its first occurrence.
            if (index < 0) index = static_cast<int>(i);
        }
        // Frequency is the only column a plan must have.
        if (column_[Frequency] < 0) {
            const bool nulBytes = std::any_of(header.fields.begin(), header.fields.end(), [](const std::string& field) {
                return field.find('\0') != std::string::npos;
            });
            // UTF-16 without its byte order mark puts a NUL beside every letter.
            const std::string encoding =
                nulBytes ? "; the line holds NUL bytes, as UTF-16 text without a byte order mark does: save the plan "
                           "as CSV in UTF-8"
                         : "";
            error(header.line, "no Frequency column; a channel plan in CHIRP's columns starts with the line " +
                                   csvLineOfColumns() + encoding);
            return false;
        }
        return true;
    }

    static std::string csvLineOfColumns() {
        std::string line;
        for (std::string_view column : kChirpColumns) line += (line.empty() ? "" : ",") + std::string(column);
        return line;
    }

    // A missing column or a row too short to reach it reads as empty, so the callers need no
    // bounds checks.
    std::string at(const CsvRecord& record, Column column) const {
        const int index = column_[static_cast<std::size_t>(column)];
        if (index < 0 || static_cast<std::size_t>(index) >= record.fields.size()) return {};
        return trimmed(record.fields[static_cast<std::size_t>(index)]);
    }

    // Strict: every problem of every row is an error. Keep-going: a row with
    // a problem is left out, with its first problem.
    void readRow(const CsvRecord& row) {
        // Per-row state is reset, since problems_ and transmitToneOnly_ carry over between calls.
        problems_.clear();
        transmitToneOnly_ = false;
        // Fields that stand under the wrong columns would be read as something they are not.
        if (auto wide = rowWidthProblem(row.fields, headerFields_, row.line)) {
            problems_.push_back(*wide);
            leaveOut(row);
            return;
        }
        // An unquoted decimal comma spreads the frequency over its own field and the next one.
        // That next field is Duplex only when the two columns are adjacent, so only then is the
        // split checked.
        if (column_[Duplex] == column_[Frequency] + 1) {
            if (auto split = splitFrequencyProblem(at(row, Frequency), at(row, Duplex), row.line)) {
                problems_.push_back(*split);
                leaveOut(row);
                return;
            }
        }
        // Place and tone are both read even after one fails, so strict mode lists every problem of
        // the row.
        const std::optional<RowPlace> place = placeOf(row);
        const std::optional<std::string> tone = toneOf(row);
        // Keep-going mode claims the channel only once the row is otherwise good, so a faulty row
        // takes no channel or room. Strict mode already claimed it in placeOf.
        if (place && tone && options_.keepGoing) {
            if (auto problem = mapper_.take(place->channel, row.line, "Frequency")) problems_.push_back(*problem);
        }
        // Once this passes, place and tone both hold values.
        if (!problems_.empty()) {
            leaveOut(row);
            return;
        }
        if (!place->moved.empty()) result_.moved.push_back(where(row.line) + place->moved);
        if (transmitToneOnly_) {
            note("transmit tone", row.line,
                 "Tone: a transmit tone (Tone) does not apply to a scanner; such channels are taken as carrier");
        }
        noteUnused(row, place->channel);
        // Channel, tone and line are pushed together, keeping the three lists index-aligned.
        result_.channels.push_back(channelNumberText(place->channel));
        result_.tones.push_back(*tone);
        result_.lines.push_back(row.line);
    }

    void leaveOut(const CsvRecord& row) {
        if (!options_.keepGoing) {
            for (const RowProblem& found : problems_) error(row.line, found.text);
        } else {
            // Keep-going mode keeps only the first problem, and counts its reason for
            // noRowFitsText.
            result_.leftOut.push_back(where(row.line) + problems_.front().text);
            ++leftOutFor_[problems_.front().reason];
        }
    }

    void problem(LeftOutReason reason, const std::string& text) { problems_.push_back({reason, text}); }

    std::optional<RowPlace> placeOf(const CsvRecord& row) {
        const std::string text = at(row, Frequency);
        if (text.empty()) {
            problem(LeftOutReason::Unreadable, "Frequency: empty; every row needs the channel's frequency in MHz");
            return std::nullopt;
        }
        // readMegahertz gives whole hertz; the mapper then decides band, raster and channel.
        const std::optional<std::int64_t> hz = readMegahertz(text);
        if (!hz) {
            problem(LeftOutReason::Unreadable, "Frequency: \"" + text + "\" is not a frequency in MHz");
            return std::nullopt;
        }
        PlanRow planRow;
        planRow.line = row.line;
        planRow.frequencyHz = *hz;
        RowPlace place = mapper_.place(planRow);
        if (place.problem) {
            problems_.push_back(*place.problem);
            return std::nullopt;
        }
        // All or nothing: a channel twice is an error even when the row has others.
        if (!options_.keepGoing) {
            if (auto duplicate = mapper_.takeUnlessTaken(place.channel, row.line, "Frequency")) {
                problems_.push_back(*duplicate);
                return std::nullopt;
            }
        }
        return place;
    }

    std::optional<std::string> ctcss(const CsvRecord& row, Column column, const std::string& mode) {
        return toneIn(row, column, ToneColumn::Ctcss, mode + " needs a tone in Hz");
    }

    std::optional<std::string> dcs(const CsvRecord& row, Column column, const std::string& mode) {
        return toneIn(row, column, ToneColumn::Dcs, mode + " needs a DCS code");
    }

    std::optional<std::string> toneIn(const CsvRecord& row, Column column, ToneColumn kind, const std::string& needs) {
        const std::string name(kChirpColumns[column]);
        const ToneReading tone = readTone(at(row, column), kind);
        if (tone.verdict == ToneVerdict::Empty) {
            problem(LeftOutReason::UnknownTone, name + ": empty; " + needs);
            return std::nullopt;
        }
        if (!tone.fits()) {
            problem(LeftOutReason::UnknownTone, toneRefusal(tone, name, kind));
            return std::nullopt;
        }
        // Reached only when fits() holds; the tone text is the table's entry at that code.
        return toneTable()[static_cast<std::size_t>(tone.code)];
    }

    // The second letter is the receiving polarity, the only one a scanner has.
    bool normalPolarity(const CsvRecord& row) {
        const std::string polarity = at(row, DtcsPolarity);
        // An empty polarity counts as normal.
        if (polarity.empty()) return true;
        const bool valid = polarity.size() == 2 && (polarity[0] == 'N' || polarity[0] == 'R') &&
                           (polarity[1] == 'N' || polarity[1] == 'R');
        if (!valid) {
            problem(LeftOutReason::UnknownTone,
                    "DtcsPolarity: \"" + polarity + "\" is not a polarity (NN, NR, RN or RR)");
            return false;
        }
        // Only the second letter matters: "RN" passes, "NR" and "RR" are refused.
        if (polarity[1] == 'R') {
            problem(LeftOutReason::UnknownTone, "DtcsPolarity: " + polarity +
                                                    " receives inverted DCS; the scanner decodes normal polarity only "
                                                    "(NN or RN)");
            return false;
        }
        return true;
    }

    std::optional<std::string> toneOf(const CsvRecord& row) {
        const std::string mode = at(row, Tone);
        // No tone mode means carrier squelch.
        if (mode.empty()) return std::string(kCarrier);
        // A transmit-only tone has no receive tone, so the channel becomes carrier and a note says
        // so.
        if (mode == "Tone") {
            transmitToneOnly_ = true;
            return std::string(kCarrier);
        }
        if (mode == "TSQL") return ctcss(row, CToneFreq, mode);
        if (mode == "DTCS") {
            if (!normalPolarity(row)) return std::nullopt;
            return dcs(row, DtcsCode, mode);
        }
        // CrossMode reads as transmit->receive, and only the receive side decides the tone.
        // "Tone->DTCS" reads RxDtcsCode, "DTCS->" gives carrier, "->Tone" reads CToneFreq, and
        // "->" alone is refused.
        if (mode == "Cross") {
            const std::string cross = at(row, CrossMode);
            const auto arrow = cross.find("->");
            const std::string receive = arrow == std::string::npos ? std::string() : cross.substr(arrow + 2);
            const std::string transmit = arrow == std::string::npos ? std::string() : cross.substr(0, arrow);
            const bool known = (transmit.empty() || transmit == "Tone" || transmit == "DTCS") &&
                               (receive.empty() || receive == "Tone" || receive == "DTCS");
            if (arrow == std::string::npos || !known || (transmit.empty() && receive.empty())) {
                problem(LeftOutReason::UnknownTone,
                        "CrossMode: \"" + cross + "\" is not a cross mode (such as Tone->DTCS)");
                return std::nullopt;
            }
            if (receive.empty()) return std::string(kCarrier);
            if (receive == "Tone") return ctcss(row, CToneFreq, "Cross " + cross);
            if (!normalPolarity(row)) return std::nullopt;
            return dcs(row, RxDtcsCode, "Cross " + cross);
        }
        // A spreadsheet's plan may write the tone itself where CHIRP writes its mode.
        const ToneReading written = readTone(mode);
        if (written.fits()) return toneTable()[static_cast<std::size_t>(written.code)];
        // A readable tone that is not usable is refused with its own reason; only unreadable text
        // gets the tone-mode message.
        if (written.verdict != ToneVerdict::Unreadable) {
            problem(LeftOutReason::UnknownTone, toneRefusal(written, "Tone"));
            return std::nullopt;
        }
        problem(LeftOutReason::UnknownTone,
                "Tone: \"" + mode + "\" is not a tone mode (empty, Tone, TSQL, DTCS or Cross)");
        return std::nullopt;
    }

    void noteUnused(const CsvRecord& row, const std::optional<int>& channel) {
        const std::string name = at(row, Name);
        // A Name equal to the channel number, as exportRow writes it, raises no note.
        if (!name.empty() && !(channel && name == channelNumberText(*channel))) {
            note("Name", row.line, "Name: ignored; the scanner knows its channels by number only");
        }
        const std::string duplex = at(row, Duplex);
        // Offset is looked at only on a transmitting duplex; a zero offset raises no note.
        if (duplex == "+" || duplex == "-" || duplex == "split") {
            note("Duplex", row.line, "Duplex: ignored; the scanner does not transmit");
            const std::optional<std::int64_t> offset = readMegahertz(at(row, Offset));
            if (offset && *offset != 0) note("Offset", row.line, "Offset: ignored; the scanner does not transmit");
        }
        const std::string mode = at(row, Mode);
        if (!mode.empty() && mode != "FM" && mode != "NFM" && mode != "Auto") {
            note("Mode", row.line, "Mode: " + mode + " is ignored; the scanner receives FM");
        }
        const std::string skip = at(row, Skip);
        if (skip == "S") note("Skip S", row.line, "Skip: ignored; the scanner scans every listed channel");
        if (skip == "P") {
            // A row whose channel is unknown is still named in the note, as "this channel".
            const std::string which = channel ? "channel " + channelNumberText(*channel) : std::string("this channel");
            note("Skip P", row.line, "Skip: " + which + " is marked P (priority); an import leaves the Priority "
                                     "Scan Channel as it is");
        }
        if (!at(row, Comment).empty()) note("Comment", row.line, "Comment: ignored; the scanner keeps no comments");
        for (const Column column : {Urcall, Rpt1call, Rpt2call, Dvcode}) {
            const std::string columnName(kChirpColumns[column]);
            if (!at(row, column).empty()) {
                note(columnName, row.line, columnName + ": ignored; digital voice does not apply to the scanner");
            }
        }
    }

    std::string_view fileName_;
    const Band& band_;
    // For each Column, the index of its header field, or -1 when it is absent.
    std::array<int, kColumnCount> column_{};
    // The header's width, against which rowWidthProblem checks each row.
    std::size_t headerFields_ = 0;
    PlanImportOptions options_;
    PlanRowMapper mapper_;
    std::vector<RowProblem> problems_;  // of the row being read
    bool transmitToneOnly_ = false;
    // Keys of the notes already given, one note per key per file.
    std::set<std::string> noted_;
    std::map<LeftOutReason, int> leftOutFor_;  // keep-going: rows left out by their first problem
    PlanImport result_;
};

// Builds one CHIRP row. Unused tone columns get CHIRP's filler values. A tone starting with "D-"
// becomes DTCS with the code after the prefix, e.g. "D-023" gives "023". Carrier leaves Tone
// empty, and any other tone becomes a TSQL frequency.
std::vector<std::string> exportRow(const PlanChannel& channel) {
    std::vector<std::string> row(kColumnCount);
    row[Location] = std::to_string(channel.position);
    row[Name] = channel.number;
    row[Frequency] = megahertzText(channel.frequencyHz);
    row[Offset] = "0.000000";
    row[RToneFreq] = row[CToneFreq] = std::string(kUnusedTone);
    row[DtcsCode] = row[RxDtcsCode] = std::string(kUnusedDcs);
    row[DtcsPolarity] = "NN";
    row[CrossMode] = "Tone->Tone";
    // rfind at position 0 is a starts-with test.
    if (channel.tone.rfind(kDcsPrefix, 0) == 0) {
        row[Tone] = "DTCS";
        row[DtcsCode] = row[RxDtcsCode] = channel.tone.substr(kDcsPrefix.size());
    } else if (channel.tone != kCarrier) {
        row[Tone] = "TSQL";
        row[RToneFreq] = row[CToneFreq] = channel.tone;
    }
    row[Mode] = "NFM";
    row[TStep] = "12.50";
    // Priority is written as Skip P; import only notes P and leaves the Priority Scan Channel as
    // it is.
    if (channel.priority) row[Skip] = "P";
    row[Power] = "5.0W";
    return row;
}

}  // namespace

PlanExport exportChirpCsv(const Configuration& configuration, const Band& band) {
    PlanExport result;
    const PlanChannels plan = planChannels(configuration, band);
    result.skipped = plan.skipped;
    // The header and every row end in CR LF.
    result.text = csvLine(std::vector<std::string>(kChirpColumns.begin(), kChirpColumns.end())) + "\r\n";
    for (const PlanChannel& channel : plan.channels) result.text += csvLine(exportRow(channel)) + "\r\n";
    return result;
}

PlanImport importChirpCsv(std::string_view text, std::string_view fileName, const Band& band,
                          PlanImportOptions options, const std::set<int>& listed) {
    return PlanReader(fileName, band, options, listed).read(text);
}

bool applyChannelPlan(const PlanImport& plan, Configuration& configuration) {
    // A failed import, or channels and tones of unequal length, leaves the configuration
    // untouched.
    if (!plan.ok() || plan.channels.size() != plan.tones.size()) return false;
    // The list is replaced whole; tones of channels not in the plan stay as they were.
    configuration.channels = plan.channels;
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        const int n = channelNumberOf(plan.channels[i]);
        // A tone the table lacks cannot come from the reader; carrier keeps the channel usable.
        const int code = readTone(plan.tones[i]).code;
        // An entry whose number does not read (n < 0) sets no tone.
        if (n >= 0) configuration.tones[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(code < 0 ? 0 : code);
    }
    return true;
}

}  // namespace qzt
