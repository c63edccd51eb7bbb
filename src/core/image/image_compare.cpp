/*
 * Compares two scanner images cell by cell and turns the differences into readable lines.
 * compareImages records each cell whose sent byte differs within the compared range and names it
 * with cellFieldName. If any cell differs, FieldComparer decodes both images into Configurations
 * and groups those cells into field lines. It marks every cell it uses as covered, so leftovers
 * reports only the rest as raw bytes. compareWithRadio first lends the held image the sending
 * image's band when the radio holds none. The line functions format both kinds of difference, and
 * limitedLines caps how many are shown.
 */
#include "image/image_compare.h"

#include <algorithm>
#include <set>

#include "image/channel_numbers.h"
#include "image/configuration.h"
#include "image/field_table.h"
#include "image/radio_models.h"
#include "image/sent_cells.h"

namespace qzt {

namespace {

// How cellFieldName names a cell no field holds.
constexpr std::string_view kUnusedCell = "unused cell ";

// Goes through cellByte before formatting, so two texts for the same byte print alike.
std::string sentByte(const std::string& cellText) { return hexByte(cellByte(cellText)); }

// Texts that differ as strings may still send the same byte; only a difference in the byte counts.
bool cellsDiffer(const ScannerImage& a, const ScannerImage& b, int k) {
    if (a[k] == b[k]) return false;
    return cellByte(a[k]) != cellByte(b[k]);
}

// Changes only the first character, and only an ASCII lower-case one, so "channel 3 (0012) number"
// becomes "Channel 3 (0012) number".
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Only the first number cell decides, which matches how records are cleared to FF.
bool isFree(const ScannerImage& image, int recordCell) { return image[recordCell + channelField::NumberHigh] == "FF"; }

// Works by the order of the record layout: number cells first, then frequency cells up to the
// spare cell, the spare itself, then the word cells.
std::string recordPartName(int offset) {
    if (offset <= channelField::NumberLow) return "number";
    if (offset < channelField::Spare) return "frequency";
    if (offset == channelField::Spare) return "filler";
    return "synthesizer word";
}

int recordCellOf(int k) { return cell::ChannelTable + kChannelRecordCells * k; }

// Position (0-based) of channel number text in the list of channel records, or -1.
int listPosition(const ScannerImage& image, const std::string& number) {
    // Scans every record and returns the first match, skipping free ones.
    for (int k = 0; k < kChannelRecords; ++k) {
        const int p = recordCellOf(k);
        if (!isFree(image, p) && recordChannelNumber(image, p) == number) return k;
    }
    return -1;
}

// The position comes from the first image and falls back to the second, so a channel listed only
// in the second is still named by its place in the list.
std::string toneNameOf(int channelNumber, const ScannerImage& first, const ScannerImage& second) {
    const std::string number = channelNumberText(channelNumber);
    int position = listPosition(first, number);
    if (position < 0) position = listPosition(second, number);
    if (position < 0) return "unlisted channel " + number + " tone";
    return "channel " + std::to_string(position + 1) + " (" + number + ") tone";
}

std::string recordName(int k, const ScannerImage& first, const ScannerImage& second) {
    const int p = recordCellOf(k);
    // A record that is free in the first image but used in the second is named after the second's
    // channel, so an added record shows its number instead of "free".
    const ScannerImage& named = isFree(first, p) && !isFree(second, p) ? second : first;
    const std::string number = isFree(named, p) ? "free" : recordChannelNumber(named, p);
    return "channel " + std::to_string(k + 1) + " (" + number + ")";
}

std::string modelText(const std::string& code) {
    if (const RadioModel* model = radioModelForCode(code)) return radioModelTitle(*model);
    return "code " + sentByte(code);
}

std::string bandText(const ScannerImage& image) {
    const std::string& code = image[cell::Band];
    if (code == "FF") return "none";
    // A band cell that selectionsFromImage does not accept as a band index (text that is not
    // decimal, too long or past the band count) falls through to its byte.
    if (const std::optional<int> index = selectionsFromImage(image).bandIndex) {
        return std::string(bandFor(*index)->displayName);
    }
    return "code " + sentByte(code);
}

std::string label(Field field) { return std::string(fieldLabel(field)); }

// "FM preset 1" for preset index 0.
std::string presetName(int index) { return label(Field::FmPreset) + " " + std::to_string(index + 1); }

// Builds the field lines from the differing cells.
class FieldComparer {
public:
    // Both images are decoded once here; differing_ is a sorted set, so differingIn can find a
    // range with lower_bound.
    FieldComparer(const ScannerImage& a, const ScannerImage& b, const std::vector<CellDifference>& cells)
        : a_(a), b_(b), fieldsA_(decodeConfiguration(a)), fieldsB_(decodeConfiguration(b)) {
        for (const CellDifference& d : cells) differing_.insert(d.cell);
    }

    // leftovers must run last because it depends on covered_ being complete. The table loop
    // handles only one-cell and record-sized rows; presets, the channel list and the tones have
    // their own methods below.
    std::vector<FieldDifference> run() {
        // Model and band read the image's own cells: a code no model or band
        // has is named by its byte.
        single(cell::RadioTypeCode, label(Field::Model), modelText(a_[cell::RadioTypeCode]),
               modelText(b_[cell::RadioTypeCode]));
        single(cell::Band, label(Field::Band), bandText(a_), bandText(b_));
        for (const FieldEntry& entry : fieldTable()) {
            if (entry.field == Field::Model || entry.field == Field::Band) continue;
            if (entry.cellCount == 1) {
                single(entry.firstCell, label(entry.field), entry.valueText(fieldsA_, 0),
                       entry.valueText(fieldsB_, 0));
            } else if (entry.cellCount == kChannelRecordCells) {
                namedRecord(entry.firstCell, label(entry.field), entry.valueText(fieldsA_, 0),
                            entry.valueText(fieldsB_, 0));
            }
        }
        presets();
        channelList();
        tones();
        leftovers();
        return std::move(lines_);
    }

private:
    // With from 10 and count 4, this gives the differing cells among 10..13 in ascending order.
    std::vector<int> differingIn(int from, int count) const {
        std::vector<int> found;
        for (auto it = differing_.lower_bound(from); it != differing_.end() && *it < from + count; ++it)
            found.push_back(*it);
        return found;
    }

    // Every cell listed in a line becomes covered, so leftovers will not report it again.
    void add(std::string field, std::string what, std::string first, std::string second, std::vector<int> cells) {
        for (int k : cells) covered_.insert(k);
        lines_.push_back({std::move(field), std::move(what), std::move(first), std::move(second), std::move(cells)});
    }

    // A field of cells [from, from+count) shown as decoded; equal decodings
    // of different bytes are left to the byte lines.
    void decoded(int from, int count, std::string field, std::string what, const std::string& first,
                 const std::string& second) {
        // When both decodings agree even though bytes differ, no line is added and the cells stay
        // uncovered, so they come out as byte lines.
        std::vector<int> cells = differingIn(from, count);
        if (cells.empty() || first == second) return;
        add(std::move(field), std::move(what), first, second, std::move(cells));
    }

    void single(int k, std::string field, const std::string& first, const std::string& second) {
        decoded(k, 1, std::move(field), "", first, second);
    }

    // A record whose number differs is one line; otherwise its frequency and
    // word are compared on their own (a band change, a corrupted cell).
    void recordParts(int p, const std::string& field) {
        decoded(p + channelField::Hundreds, 4, field, "frequency", recordFrequency(a_, p), recordFrequency(b_, p));
        decoded(p + channelField::WordHigh, 2, field, "synthesizer word", recordSynthesizerWord(a_, p),
                recordSynthesizerWord(b_, p));
    }

    // Differing decoded texts give one line covering all differing cells of the record. Equal
    // texts pass to recordParts, which leaves any differing number or spare cell to leftovers.
    void namedRecord(int p, const std::string& field, const std::string& first, const std::string& second) {
        if (differingIn(p, kChannelRecordCells).empty()) return;
        if (first != second) {
            add(field, "", first, second, differingIn(p, kChannelRecordCells));
            return;
        }
        recordParts(p, field);
    }

    void presets() {
        for (int j = 0; j < kFmPresets; ++j) {
            decoded(cell::FmPresets + kFmPresetCells * j, kFmPresetCells, presetName(j), "",
                    fieldValueText(Field::FmPreset, fieldsA_, j), fieldValueText(Field::FmPreset, fieldsB_, j));
        }
    }

    void channelList() {
        const int tableCells = cell::ChannelTableLast - cell::ChannelTable + 1;
        // If no channel table cell differs, no list lines are produced.
        if (differingIn(cell::ChannelTable, tableCells).empty()) return;
        const std::vector<std::string>& listA = fieldsA_.channels;
        const std::vector<std::string>& listB = fieldsB_.channels;

        // Records holding the same channel on both sides are compared part by
        // part; the others are accounted for by the list lines below.
        std::vector<int> shifted;
        for (int k = 0; k < kChannelRecords; ++k) {
            const int p = recordCellOf(k);
            const std::vector<int> cells = differingIn(p, kChannelRecordCells);
            if (cells.empty()) continue;
            // A channel on both sides at the same record is compared by its parts under "Channel
            // <number>".
            const bool sameChannel = !isFree(a_, p) && !isFree(b_, p) && recordChannelNumber(a_, p) == recordChannelNumber(b_, p);
            if (sameChannel) {
                recordParts(p, "Channel " + recordChannelNumber(a_, p));
            } else if (listA != listB) {
                shifted.insert(shifted.end(), cells.begin(), cells.end());
            }
        }
        if (listA == listB) return;

        // The gathered cells go only on the first added or removed channel's line and are then
        // cleared, so each cell is covered once.
        bool sameSet = listA.size() == listB.size();
        for (const std::string& number : listA) {
            if (std::find(listB.begin(), listB.end(), number) != listB.end()) continue;
            sameSet = false;
            add("Channel " + number, "", std::string(kListedText), std::string(kNotListedText), shifted);
            shifted.clear();
        }
        for (const std::string& number : listB) {
            if (std::find(listA.begin(), listA.end(), number) != listA.end()) continue;
            sameSet = false;
            add("Channel " + number, "", std::string(kNotListedText), std::string(kListedText), shifted);
            shifted.clear();
        }
        // Same members in a different order give a single "order" line that shows both lists.
        if (sameSet)
            add(label(Field::ChannelList), "order", fieldValueText(Field::ChannelList, fieldsA_),
                fieldValueText(Field::ChannelList, fieldsB_), shifted);
    }

    // Tone cell k belongs to channel number k - cell::ToneMap.
    void tones() {
        // Only the differing cells: a history compares thousands of pairs.
        for (int k : differingIn(cell::ToneMap, kChannelNumbers)) {
            const int n = k - cell::ToneMap;
            decoded(k, 1, "Channel " + channelNumberText(n), label(Field::Tone), toneText(fieldsA_, n),
                    toneText(fieldsB_, n));
        }
    }

    // A differing cell that no field line claimed, including one whose decodings were equal, gets
    // a byte line named by cellFieldName.
    void leftovers() {
        for (int k : differing_) {
            if (covered_.count(k) != 0) continue;
            add(capitalised(cellFieldName(k, a_, b_)), "byte", sentByte(a_[k]), sentByte(b_[k]), {k});
        }
    }

    const ScannerImage& a_;
    const ScannerImage& b_;
    const Configuration fieldsA_;
    const Configuration fieldsB_;
    std::set<int> differing_;
    std::set<int> covered_;
    std::vector<FieldDifference> lines_;
};

// Cells before the first empty one: a file from Save As holds fewer than a read.
int heldCellCount(const ScannerImage& image) {
    // Stops at the first empty cell, or at kImageCells if none is empty.
    int k = 0;
    while (k < kImageCells && !image[k].empty()) ++k;
    return k;
}
}  // namespace

// The smallest of the two sent counts and the two held counts, so the comparison stays within
// cells both images hold and send.
int commonSentCellCount(const ScannerImage& first, const ScannerImage& second) {
    return std::min({sentCellCount(first), sentCellCount(second), heldCellCount(first), heldCellCount(second)});
}

// Checks run in this order: the fixed cells, then table rows of one cell or one record (model is
// skipped here as it is named above), then the channel table by record, then presets and tones.
// Anything else is unused.
std::string cellFieldName(int k, const ScannerImage& first, const ScannerImage& second) {
    switch (k) {
    case cell::ValidityMark: return "validity mark";
    case cell::RadioTypeCode: return "radio type";
    default: break;
    }
    for (const FieldEntry& entry : fieldTable()) {
        if (entry.field == Field::Model || k < entry.firstCell || k >= entry.firstCell + entry.cellCount) continue;
        if (entry.cellCount == 1) return label(entry.field);
        if (entry.cellCount == kChannelRecordCells) return label(entry.field) + " " + recordPartName(k - entry.firstCell);
    }
    if (k >= cell::ChannelTable && k <= cell::ChannelTableLast) {
        // The record is the offset from the table start divided by the record size, and the part
        // name comes from the offset within that record.
        const int record = (k - cell::ChannelTable) / kChannelRecordCells;
        return recordName(record, first, second) + " " + recordPartName(k - recordCellOf(record));
    }
    if (k >= cell::FmPresets && k < cell::FmPresets + kFmPresetCells * kFmPresets)
        return presetName((k - cell::FmPresets) / kFmPresetCells);
    if (k >= cell::ToneMap && k <= cell::ToneMapLast) return toneNameOf(k - cell::ToneMap, first, second);
    return std::string(kUnusedCell) + std::to_string(k);
}

// A channel table cell counts as unused only when its record is free in both images; any other
// cell is unused when its name starts with the unused prefix.
bool isUnusedCell(int k, const ScannerImage& first, const ScannerImage& second) {
    if (k >= cell::ChannelTable && k <= cell::ChannelTableLast) {
        const int p = recordCellOf((k - cell::ChannelTable) / kChannelRecordCells);
        return isFree(first, p) && isFree(second, p);
    }
    return cellFieldName(k, first, second).rfind(kUnusedCell, 0) == 0;
}

ImageComparison compareImages(const ScannerImage& first, const ScannerImage& second, int cellCount) {
    ImageComparison comparison;
    // Clamped to 0..kImageCells, so a negative count compares nothing and a large one stops at the
    // image's end.
    comparison.comparedCells = std::clamp(cellCount, 0, kImageCells);
    for (int k = 0; k < comparison.comparedCells; ++k) {
        if (!cellsDiffer(first, second, k)) continue;
        comparison.cells.push_back({k, kConfigBaseAddress + k, sentByte(first[k]), sentByte(second[k]),
                                    cellFieldName(k, first, second)});
    }
    if (!comparison.cells.empty()) comparison.fields = FieldComparer(first, second, comparison.cells).run();
    return comparison;
}

ImageComparison compareWithRadio(const ScannerImage& toSend, const ScannerImage& held, int cellCount) {
    // When the held band cell is FF, the band cell lies in range and the image to send has a valid
    // band, the held copy receives that band so it shows no difference, and radioStoresNoBand
    // records that this happened.
    const bool bandCompared = cell::Band < std::clamp(cellCount, 0, kImageCells);
    const std::string& band = toSend[cell::Band];
    if (!bandCompared || held[cell::Band] != "FF" || band == "FF" || !selectionsFromImage(toSend).bandIndex)
        return compareImages(toSend, held, cellCount);
    ScannerImage withBand = held;
    withBand[cell::Band] = band;
    ImageComparison comparison = compareImages(toSend, withBand, cellCount);
    comparison.radioStoresNoBand = true;
    return comparison;
}

std::string cellDifferenceLine(const CellDifference& difference, std::string_view firstLabel,
                               std::string_view secondLabel, bool withAddress) {
    // Gives "<address> field: <first label> XX, <second label> YY", with the address only when
    // asked for.
    std::string line = withAddress ? hexWord(difference.address) + " " : std::string();
    line += difference.field + ": ";
    line += std::string(firstLabel) + " " + difference.first + ", ";
    line += std::string(secondLabel) + " " + difference.second;
    return line;
}

std::string fieldDifferenceLine(const FieldDifference& difference, std::string_view firstLabel,
                                std::string_view secondLabel) {
    // The labels come after the values here: "field what A first, B second", and what is omitted
    // when empty.
    std::string line = difference.field + ": ";
    if (!difference.what.empty()) line += difference.what + " ";
    line += difference.first + " " + std::string(firstLabel) + ", ";
    line += difference.second + " " + std::string(secondLabel);
    return line;
}

// Keeps the first maxLines lines and adds a count line, so maxLines 2 with 5 lines gives two lines
// then "and 3 more differences".
std::vector<std::string> limitedLines(const std::vector<std::string>& lines, std::size_t maxLines) {
    if (lines.size() <= maxLines) return lines;
    std::vector<std::string> shown(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(maxLines));
    const std::size_t rest = lines.size() - maxLines;
    shown.push_back("and " + std::to_string(rest) + " more difference" + (rest == 1 ? "" : "s"));
    return shown;
}

}  // namespace qzt
