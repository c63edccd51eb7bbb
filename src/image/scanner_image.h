#pragma once
// The program's copy of the radio's configuration memory: cell k is the byte at
// address C200h + k, kept as two upper-case hex digits, or empty when nothing
// has filled it yet.

#include <array>
#include <string>

namespace qzt {

constexpr int kImageCells = 3501;     // cells 0..3500
constexpr int kLastCell = kImageCells - 1;
constexpr int kConfigBaseAddress = 0xC200;

struct ScannerImage {
    std::array<std::string, kImageCells> cells;

    std::string& operator[](int k) { return cells.at(static_cast<size_t>(k)); }
    const std::string& operator[](int k) const { return cells.at(static_cast<size_t>(k)); }
    bool isValid() const { return cells[0] == "A5"; }
};

// The cell map. Cells not named here are the radio's own and travel unchanged.
namespace cell {
constexpr int ValidityMark = 0;      // "A5"
constexpr int ScanHoldTime = 1;      // seconds * 16
constexpr int SquelchSetting = 2;
constexpr int BatterySave = 3;       // "00" off, else on
constexpr int RadioTypeCode = 4;     // "01".."04"
constexpr int LedBacklight = 5;      // as BatterySave
constexpr int DefaultChannel = 19;   // channel record
constexpr int PriorityChannel = 28;  // channel record, "FF" = none
constexpr int ChannelTable = 37;     // 50 channel records, "FF" first cell = free
constexpr int ChannelTableLast = 486;
constexpr int FmPresets = 487;       // 6 preset records
constexpr int Band = 506;            // "00".."05", "FF" = none stored
constexpr int ToneMap = 512;         // cell 512 + n = tone code of channel number n
constexpr int ToneMapLast = 2911;
}  // namespace cell

// Channel record, nine cells:
//   +0 +1   channel number, packed decimal     00 01
//   +2 +3   "0"+hundreds MHz, tens/units MHz    01 40
//   +4 +5   four decimals of the frequency      01 25
//   +6      "00"
//   +7 +8   synthesizer word                    24 F9
constexpr int kChannelRecordCells = 9;
constexpr int kChannelRecords = 50;

// FM preset record, three cells of packed digits, B = blank position:
//   B h | t u | d B      107.9 -> B1 07 9B, 88.5 -> BB 88 5B, none -> FF FF FF
constexpr int kFmPresetCells = 3;
constexpr int kFmPresets = 6;

constexpr int kChannelNumbers = 2400;  // 0000..2399

// Value of a hex digit of either case, -1 for any other character.
int hexDigitValue(char c);

// Value of a cell read as hexadecimal: its leading hex digits, 0 when none.
int cellValue(const std::string& cellText);

// Exactly two hex digits of either case: what a cell must hold to be saved
// or written to the radio as it is.
bool isWellFormedCell(const std::string& cellText);

// Why cell k cannot be saved or written: the same words for Save As and
// Write Scanner.
std::string malformedCellReason(int k, const std::string& cellText);

// Two upper-case hex digits of the low byte of value.
std::string hexByte(int value);
// Four upper-case hex digits of the low 16 bits of value (an address, a sum).
std::string hexWord(int value);

}  // namespace qzt
