/*
 * Turns clipboard text into a PlanImport of channels to add or retune, and turns list entries back
 * into clipboard text. planPaste sends text whose first line holds "location," and "frequency" to
 * the CHIRP import, and any other text to pasteCells, which reads tab-separated rows through a
 * PlanRowMapper. Both paths leave out rows that do not fit the list's room. sortOutListed then
 * runs on either result: it sorts rows for channels already in the list into changed and
 * unchanged, and keeps rowsAndNotes in line order. copiedRows writes a header and cells that
 * pasteCells can read back.
 */
#include "plan/pasted_rows.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "image/channel_numbers.h"
#include "image/field_table.h"
#include "image/frequency_reading.h"
#include "image/number_reading.h"
#include "image/scanner_image.h"
#include "image/tone_table.h"
#include "plan/channel_list_edit.h"
#include "plan/plan_rows.h"

namespace qzt {
namespace {

// Strips spaces, tabs and CRs from both ends, so the CR left on each line when CR LF text is split
// on '\n' goes away; text made only of these gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Always returns at least one part: empty text gives one empty part, and a trailing separator
// gives a trailing empty part, so "a\tb\t" gives "a", "b" and "".
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Looks only at the first line (all of text when it has no '\n'), trimmed and lowered, so a CHIRP
// header is recognised whatever its case.
bool isChirpCsv(std::string_view text) {
    const std::string first = lower(trimmed(text.substr(0, text.find('\n'))));
    return first.find("location,") != std::string::npos && first.find("frequency") != std::string::npos;
}

// Listed: a column of the list's own that a paste does not take (the
// position, the marks).
enum class Column { Unknown, Channel, Frequency, Tone, Listed };

// Compares against the titles of the position, default and priority columns, ignoring case;
// copiedRows writes these, so a copied block pasted back names them without their being read.
bool isListColumn(const std::string& cell) {
    const std::string name = lower(trimmed(cell));
    for (const ListColumn column : {ListColumn::Position, ListColumn::Default, ListColumn::Priority})
        if (name == lower(listColumnTitle(column))) return true;
    return false;
}

// Matches by prefix and in this order, so a title with a unit after it, such as "Frequency (MHz)",
// still counts as Frequency; only a title that starts with none of the three prefixes is tried
// against the list's own titles.
Column columnNamed(const std::string& cell) {
    const std::string name = lower(trimmed(cell));
    if (name.rfind("channel", 0) == 0) return Column::Channel;
    if (name.rfind("frequency", 0) == 0) return Column::Frequency;
    if (name.rfind("tone", 0) == 0) return Column::Tone;
    if (isListColumn(cell)) return Column::Listed;
    return Column::Unknown;
}

std::string lineText(int line) { return "line " + std::to_string(line) + ": "; }

// The line a message names, from its "line 7: "; 0 for one about the whole text.
int lineOf(const std::string& message) {
    if (message.rfind("line ", 0) != 0) return 0;
    return std::atoi(message.c_str() + 5);
}

// The CSV reader names a row as a file's line ("the pasted text:7: "); a
// paste names it as the cells' rows are named ("line 7: ").
void nameByLine(std::vector<std::string>& messages, std::string_view name) {
    for (std::string& message : messages) {
        if (message.rfind(name, 0) != 0 || message.size() <= name.size() || message[name.size()] != ':') continue;
        const std::size_t digits = name.size() + 1;
        const std::size_t end = message.find(": ", digits);
        if (end == std::string::npos || end == digits || !isDecimalText(message.substr(digits, end - digits))) continue;
        message = "line " + message.substr(digits, end - digits) + message.substr(end);
    }
}

// Rows for listed channels: one that changes the tone is named with the
// tone before and after; one that changes nothing is named and is not among
// the rows that fit.
void sortOutListed(PlanImport& plan, const Configuration& configuration) {
    const std::set<std::string> listed(configuration.channels.begin(), configuration.channels.end());
    std::vector<std::string> channels;
    std::vector<std::string> tones;
    std::vector<int> lines;
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        const std::string& entry = plan.channels[i];
        const int number = channelNumberOf(entry);
        if (listed.count(entry) > 0 && number >= 0) {
            const std::string where = lineText(plan.lines[i]);
            const int now = configuration.tones[static_cast<size_t>(number)];
            // An empty tone cell stands for the current tone, so it always compares equal and the
            // row lands in unchanged.
            const int pasted = plan.tones[i].empty() ? now : toneCodeFor(plan.tones[i]);
            if (pasted == now) {
                plan.unchanged.push_back(where + "Channel " + entry + " is listed with tone " + toneName(now) +
                                         " already; the row changes nothing");
                plan.rowsAndNotes.push_back(plan.unchanged.back());
                // continue drops an unchanged row from channels, tones and lines; a changed row
                // falls through and stays, so the caller still applies its new tone.
                continue;
            }
            plan.changed.push_back(where + "Channel " + entry + ": tone from " + toneName(now) + " to " +
                                   toneName(pasted));
            plan.rowsAndNotes.push_back(plan.changed.back());
        }
        channels.push_back(entry);
        tones.push_back(plan.tones[i]);
        lines.push_back(plan.lines[i]);
    }
    plan.channels = std::move(channels);
    plan.tones = std::move(tones);
    plan.lines = std::move(lines);
    // The notes added here come after the readers' notes; a stable sort by line puts each one next
    // to the row it names and keeps the order within a line.
    std::stable_sort(plan.rowsAndNotes.begin(), plan.rowsAndNotes.end(),
                     [](const std::string& a, const std::string& b) { return lineOf(a) < lineOf(b); });
}

// The rows of CHIRP's columns, then the list's room and its channels.
PlanImport pasteChirp(std::string_view text, const Band& band, const Configuration& configuration, bool nearest) {
    // Rows for listed channels only set tones, so they take none of the room.
    const RowMappingOptions mapping = ChannelListRules(configuration).rowMapping(nearest);
    constexpr std::string_view name = "the pasted text";
    // mapping.listed goes to the import as well, so the import sees the same listed channels as
    // the room check below.
    PlanImport plan = importChirpCsv(text, name, band, {true, nearest}, mapping.listed);
    for (auto* messages : {&plan.errors, &plan.leftOut, &plan.notes, &plan.moved, &plan.rowsAndNotes})
        nameByLine(*messages, name);
    // The import has left out the rows that repeat a channel; the list's room decides the rest.
    PlanRowMapper list(band, mapping);
    // kept copies every message of the import; only the three row vectors are rebuilt, so they
    // stay the same length and in row order.
    PlanImport kept = plan;
    kept.channels.clear();
    kept.tones.clear();
    kept.lines.clear();
    for (std::size_t i = 0; i < plan.channels.size(); ++i) {
        // A fresh mapper applies the list's room. A listed channel passes without being counted,
        // an unlisted one counts until the room runs out, and the rest are left out with the
        // list-full text under their line.
        if (const auto problem = list.take(channelNumberOf(plan.channels[i]), plan.lines[i], "Frequency")) {
            const std::string line = lineText(plan.lines[i]) + problem->text;
            kept.leftOut.push_back(line);
            kept.rowsAndNotes.push_back(line);
            continue;
        }
        kept.channels.push_back(plan.channels[i]);
        kept.tones.push_back(plan.tones[i]);
        kept.lines.push_back(plan.lines[i]);
    }
    return kept;
}

PlanImport pasteCells(std::string_view text, const Band& band, const Configuration& configuration,
                      PasteOptions options);

}  // namespace

PlanImport planPaste(std::string_view text, const Band& band, const Configuration& configuration,
                     PasteOptions options) {
    // Both readers return rows already checked against the room; sortOutListed comes last, so both
    // kinds of paste treat listed channels alike.
    PlanImport plan = isChirpCsv(text) ? pasteChirp(text, band, configuration, options.nearest)
                                       : pasteCells(text, band, configuration, options);
    sortOutListed(plan, configuration);
    return plan;
}

namespace {

PlanImport pasteCells(std::string_view text, const Band& band, const Configuration& configuration,
                      PasteOptions options) {
    PlanRowMapper mapper(band, ChannelListRules(configuration).rowMapping(options.nearest));

    PlanImport plan;
    std::vector<Column> columns;
    // Lines are split on '\n' alone and CRs are trimmed from each cell. Line numbers count blank
    // lines too, so they match the rows of the pasted text.
    const std::vector<std::string> lines = split(text, '\n');
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int line = static_cast<int>(index) + 1;
        if (trimmed(lines[index]).empty()) continue;
        const std::vector<std::string> cells = split(lines[index], '\t');
        // A header is taken once at most, and only before any row has been added or left out; a
        // later row whose cells happen to start with "tone" is read as data.
        if (columns.empty() && plan.channels.empty() && plan.leftOut.empty() &&
            std::any_of(cells.begin(), cells.end(), [](const std::string& c) { return columnNamed(c) != Column::Unknown; })) {
            for (const std::string& cell : cells) {
                columns.push_back(columnNamed(cell));
                // Unknown titles and the list's own titles are both left unread; each non-empty
                // one is named in ignoredColumns, and pasteNeedsReport then disregards the list's
                // own.
                const bool read = columns.back() != Column::Unknown && columns.back() != Column::Listed;
                if (!read && !trimmed(cell).empty()) plan.ignoredColumns.push_back(trimmed(cell));
            }
            continue;
        }
        PlanRow row;
        row.line = line;
        bool unreadable = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string cell = trimmed(cells[i]);
            if (cell.empty()) continue;
            Column column = i < columns.size() ? columns[i] : Column::Unknown;
            if (column == Column::Unknown && columns.empty()) {
                // No header: the row's first number is its channel (four digits
                // or fewer) or its frequency; what follows is a tone, since a
                // CTCSS tone looks like a short channel number or a VHF frequency.
                const bool first = !row.channel && !row.frequencyHz;
                // first stays true until a channel or frequency is read. In "12\t88.5" the 12
                // becomes the channel, and 88.5 goes to Tone without being tried as a frequency;
                // every later cell is a tone too, and the last one wins.
                column = first && isDecimalText(cell) && cell.size() <= 4 ? Column::Channel
                         : first && readMegahertz(cell).has_value()       ? Column::Frequency
                                                                          : Column::Tone;
            }
            switch (column) {
            case Column::Channel:
                // The four-digit limit keeps stoi far from overflow; a longer number or one with
                // other characters makes the whole row unreadable.
                if (isDecimalText(cell) && cell.size() <= 4) row.channel = std::stoi(cell);
                else unreadable = true;
                break;
            case Column::Frequency:
                if (const auto hz = readMegahertz(cell)) row.frequencyHz = *hz;
                else unreadable = true;
                break;
            case Column::Tone: row.tone = cell; break;
            case Column::Unknown:
            case Column::Listed: break;
            }
        }
        std::optional<RowProblem> problem;
        RowOutcome outcome;
        // An unreadable row never reaches the mapper, so it takes no channel and uses none of the
        // room.
        if (unreadable) {
            problem = RowProblem{LeftOutReason::Unreadable, "\"" + trimmed(lines[index]) +
                                                                "\" is no channel number or frequency in MHz"};
        } else {
            outcome = mapper.add(row);
            problem = outcome.problem;
        }
        const std::string where = lineText(line);
        if (problem) {
            plan.leftOut.push_back(where + problem->text);
            plan.rowsAndNotes.push_back(plan.leftOut.back());
            continue;
        }
        if (!outcome.moved.empty()) {
            plan.moved.push_back(where + outcome.moved);
            plan.rowsAndNotes.push_back(plan.moved.back());
        }
        plan.channels.push_back(channelNumberText(outcome.channel));
        plan.lines.push_back(line);
        // An empty tone cell leaves a listed channel's tone as it is.
        plan.tones.push_back(outcome.toneCode >= 0 ? toneTable()[static_cast<size_t>(outcome.toneCode)] : std::string());
    }
    return plan;
}

}  // namespace

// Moved rows alone do not call for a report. Changed and unchanged listed rows do, and so do
// ignored columns other than the position, default and priority columns that copiedRows itself
// writes.
bool pasteNeedsReport(const PlanImport& paste) {
    if (!paste.leftOut.empty() || !paste.changed.empty() || !paste.unchanged.empty()) return true;
    return std::any_of(paste.ignoredColumns.begin(), paste.ignoredColumns.end(),
                       [](const std::string& name) { return !isListColumn(name); });
}

// Writes the header row, then one line per valid position in the order given; positions are
// 0-based here and written 1-based, and those outside the list are skipped.
std::string copiedRows(const Configuration& configuration, const Band* band, const std::vector<int>& positions) {
    std::string text;
    for (const ListColumn column : {ListColumn::Position, ListColumn::Channel, ListColumn::Frequency, ListColumn::Tone,
                                    ListColumn::Default, ListColumn::Priority})
        text += (text.empty() ? "" : "\t") + listColumnTitle(column);
    text += "\n";
    const auto mark = [](bool on) { return on ? "yes" : "no"; };
    for (const int position : positions) {
        if (position < 0 || position >= static_cast<int>(configuration.channels.size())) continue;
        const std::string& entry = configuration.channels[static_cast<size_t>(position)];
        const int n = channelNumberOf(entry);
        text += std::to_string(position + 1) + "\t" + entry + "\t";
        // The frequency cell stays empty for an entry that is no channel number, or when no band
        // is given; the tabs are still written, so every line has six cells.
        if (n >= 0 && band) text += megahertzText(channelFrequencyHz(*band, n));
        text += "\t" + (n >= 0 ? toneText(configuration, n) : std::string());
        text += std::string("\t") + mark(configuration.defaultChannel == entry) + "\t" +
                mark(configuration.priorityScanChannel == entry) + "\n";
    }
    return text;
}

}  // namespace qzt
