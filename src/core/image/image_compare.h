#pragma once
// Two configurations compared over the cells a write sends, cell by cell
// (for traces and scripts) and field by field (for people).
//
// Cells compare as the bytes a write sends: an empty cell goes out as 00, so
// it equals a cell holding "00", and "0a" equals "0A".
//
//   ImageComparison c = compareImages(radio, file, sentCellCount(file));
//   for (const CellDifference& d : c.cells) say(cellDifferenceLine(d, "radio", "file"));
//     // "channel 12 (1000) tone: radio 08, file 0A"
//   for (const FieldDifference& d : c.fields) say(fieldDifferenceLine(d, "in the editor", "in the scanner"));
//     // "Channel 1000: tone D-023 in the editor, 88.5 in the scanner"
//
// Channel list positions count from 1 ("channel 1" is the first entry), as
// FM presets do ("FM preset 1" is field 1 of the preset frame).
#include <string>
#include <string_view>
#include <vector>

#include "image/scanner_image.h"
#include "image/sent_cells.h"

namespace qzt {

// For comparing two sides (two files, a file and a radio, what a write sent
// and its read-back): the cells both would send and both hold, so a file
// saved short of what a read brings is not "different" past its end, nor in
// the padding a write adds to its last block. diff, verify and the window's
// Verify Scanner all count this way.
int commonSentCellCount(const ScannerImage& first, const ScannerImage& second);

struct CellDifference {
    int cell = 0;        // 0..3455
    int address = 0;     // C200h + cell, as the radio addresses it
    std::string first;   // the byte as a write sends it, two upper-case hex digits
    std::string second;
    std::string field;   // cellFieldName of the cell
};

struct FieldDifference {
    std::string field;   // "Channel 1000", "Squelch Setting", "FM preset 3", "Frequency Band", ...
    std::string what;    // said once before the first value ("tone", "frequency"); may be empty
    std::string first;   // the value on each side, as the window shows it ("D-023", "none", "YES")
    std::string second;
    std::vector<int> cells;  // the differing cells this line accounts for
};

// The two sides of a line for a channel only one list holds ("Channel 1000":
// "listed" on one side, "not listed" on the other).
inline constexpr std::string_view kListedText = "listed";
inline constexpr std::string_view kNotListedText = "not listed";

struct ImageComparison {
    int comparedCells = 0;
    std::vector<CellDifference> cells;    // in cell order
    // Model, band, settings, presets, channel list, channel records, tones;
    // then, for a differing cell no field above accounts for, its bytes.
    // Empty exactly when cells is.
    std::vector<FieldDifference> fields;

    // Set by compareWithRadio only: the radio stores no band where the
    // other side has one, and that cell is counted as no difference.
    bool radioStoresNoBand = false;

    bool same() const { return cells.empty(); }
};

// Compares cells 0..cellCount-1 (clamped to the image).
ImageComparison compareImages(const ScannerImage& first, const ScannerImage& second, int cellCount);

// What a write would send against what a radio holds. A radio that stores
// no band ("FF", as the default files and a new radio have it) holds no other
// band, and a write stores the one it sends: that cell is no difference
// (radioStoresNoBand says so). Two different bands still differ.
ImageComparison compareWithRadio(const ScannerImage& toSend, const ScannerImage& held, int cellCount);

// What a cell holds, for people: "validity mark", "Scan Hold Time",
// "Default Channel frequency", "channel 12 (1000) number", "channel 3 (free)
// frequency", "FM preset 3", "Frequency Band", "channel 12 (1000) tone",
// "unlisted channel 1000 tone", "unused cell 2912". Channels are placed in
// the first image's channel list, else in the second's.
std::string cellFieldName(int cell, const ScannerImage& first, const ScannerImage& second);

// Whether no field uses the cell: it lies outside every field ("unused cell
// 2912"), or in a channel record free in both images.
bool isUnusedCell(int cell, const ScannerImage& first, const ScannerImage& second);

// "channel 12 (1000) tone: radio 08, file 0A"; with the address first:
// "C70C channel 12 (1000) tone: radio 08, file 0A".
std::string cellDifferenceLine(const CellDifference& difference, std::string_view firstLabel,
                               std::string_view secondLabel, bool withAddress = false);

// "Channel 1000: tone D-023 in the editor, 88.5 in the scanner",
// "Squelch Setting: 5 in the editor, 7 in the scanner".
std::string fieldDifferenceLine(const FieldDifference& difference, std::string_view firstLabel,
                                std::string_view secondLabel);

// The first maxLines lines, then "and N more differences" when lines were left out.
std::vector<std::string> limitedLines(const std::vector<std::string>& lines, std::size_t maxLines = 20);

}  // namespace qzt
