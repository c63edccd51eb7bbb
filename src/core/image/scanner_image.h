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
namespace channelField {
constexpr int NumberHigh = 0;      // first two digits of the channel number; "FF" = free record
constexpr int NumberLow = 1;       // last two digits
constexpr int Hundreds = 2;        // "0" + hundreds of MHz
constexpr int TensUnits = 3;       // tens and units of MHz
constexpr int DecimalsHigh = 4;    // first two decimals
constexpr int DecimalsLow = 5;     // last two decimals
constexpr int Spare = 6;           // "00"
constexpr int WordHigh = 7;        // synthesizer word, high byte
constexpr int WordLow = 8;         // and low byte
}  // namespace channelField

// What a channel record at cell p holds, as text: "0001", "140.0125", "24F9".
std::string recordChannelNumber(const ScannerImage& image, int p);
std::string recordFrequency(const ScannerImage& image, int p);
std::string recordSynthesizerWord(const ScannerImage& image, int p);

// FM preset record, three cells of packed digits, B = blank position:
//   B h | t u | d B      107.9 -> B1 07 9B, 88.5 -> BB 88 5B, none -> FF FF FF
constexpr int kFmPresetCells = 3;
constexpr int kFmPresets = 6;
namespace presetField {
constexpr int Hundreds = 0;   // "B" + hundreds digit, "BB" below 100 MHz; "FF" = none
constexpr int TensUnits = 1;  // tens and units
constexpr int Tenths = 2;     // tenths digit + "B"
}  // namespace presetField

constexpr int kChannelNumbers = 2400;  // 0000..2399
static_assert(cell::ToneMapLast - cell::ToneMap + 1 == kChannelNumbers);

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

// The upper-case hex digit of 0..15.
constexpr char hexDigit(int value) { return "0123456789ABCDEF"[value & 0x0F]; }

// Two upper-case hex digits of the low byte of value.
std::string hexByte(int value);
// Four upper-case hex digits of the low 16 bits of value (an address, a sum).
std::string hexWord(int value);

}  // namespace qzt
