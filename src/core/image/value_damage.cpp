/*
 * Checks whether single cells of a loaded image hold values that can be decoded, with one
 * predicate per setting or record. Each predicate reads the cell text straight from the image at
 * the cell map's offsets and compares it with the limits below. The arguments p and c are the
 * first cells of a channel record and of a preset record. None of the predicates changes the
 * image.
 */
#include "image/value_damage.h"

#include "image/channel_numbers.h"
#include "image/number_reading.h"
#include "image/tone_table.h"

namespace qzt {

namespace {

// Scan hold is stored in sixteenths of a second, so the largest accepted value is 0x90 = 144 / 16
// = 9 seconds.
constexpr int kMostScanHold = 0x90;  // 9 seconds, sixteen a second
constexpr int kMostSquelch = 9;
constexpr int kBandCount = 6;

bool isByte(const std::string& cellText) { return isWellFormedCell(cellText); }

bool isDecimalPair(const std::string& cellText) {
    return cellText.size() == 2 && isDecimalDigit(cellText[0]) && isDecimalDigit(cellText[1]);
}

}  // namespace

bool holdsModelCode(const ScannerImage& image) {
    const std::string& code = image[cell::RadioTypeCode];
    return code == "01" || code == "02" || code == "03" || code == "04";
}

bool holdsBandCode(const ScannerImage& image) {
    const std::string& code = image[cell::Band];
    // "FF" means no band is stored; otherwise the cell must be two decimal digits below 6, so "05"
    // passes while "06" and "0A" fail. isDecimalPair runs first, so stoi only ever sees two
    // digits.
    return code == "FF" || (isDecimalPair(code) && std::stoi(code) < kBandCount);
}

bool holdsScanHoldTime(const ScannerImage& image) {
    const std::string& text = image[cell::ScanHoldTime];
    // The cell is valued only once it is a well-formed byte, since cellValue alone would read "9Z"
    // as 9.
    return isByte(text) && cellValue(text) <= kMostScanHold;
}

bool holdsSquelchLevel(const ScannerImage& image) {
    const std::string& text = image[cell::SquelchSetting];
    return isByte(text) && cellValue(text) <= kMostSquelch;
}

bool holdsChannelNumber(const ScannerImage& image, int p) {
    // The record's two number cells are joined, "00" and "01" into "0001", and a negative result
    // from channelNumberOf means the text is not a channel number.
    return channelNumberOf(recordChannelNumber(image, p)) >= 0;
}

// 01 40 01 25: "0" and the hundreds, then six decimal digits.
bool holdsRecordFrequency(const ScannerImage& image, int p) {
    const std::string& hundreds = image[p + channelField::Hundreds];
    // Every frequency cell must be decimal; a cell such as "0A" passes isByte but fails here.
    return hundreds.size() == 2 && hundreds[0] == '0' && isDecimalDigit(hundreds[1]) &&
           isDecimalPair(image[p + channelField::TensUnits]) && isDecimalPair(image[p + channelField::DecimalsHigh]) &&
           isDecimalPair(image[p + channelField::DecimalsLow]);
}

bool holdsToneCode(const std::string& cellText) {
    // "FF" means no tone; otherwise the cell must be a byte below 122, the size of the tone table.
    return cellText == "FF" || (isByte(cellText) && cellValue(cellText) < kToneCount);
}

// B1 07 9B is 107.9, BB 88 5B is 88.5; FF first is none.
bool holdsFmPreset(const ScannerImage& image, int c) {
    const std::string& first = image[c + presetField::Hundreds];
    const std::string& tensUnits = image[c + presetField::TensUnits];
    const std::string& tenths = image[c + presetField::Tenths];
    if (first == "FF") return true;  // none, whatever the other two hold
    // The first cell is "BB" below 100 MHz, or "B" followed by the hundreds digit; "BA" fails
    // because A is not a decimal digit.
    const bool hundreds = first == "BB" || (first.size() == 2 && first[0] == 'B' && isDecimalDigit(first[1]));
    return hundreds && isDecimalPair(tensUnits) && tenths.size() == 2 && isDecimalDigit(tenths[0]) &&
           tenths[1] == 'B';
}

}  // namespace qzt
