#pragma once
// Values no field can hold: bytes a damaged file or an erased memory left
// where the configuration has a field. The decoding reads them anyway (a
// squelch of 38, a frequency "D17.8D6C"); a page that shows a configuration
// names them as damaged cells instead of showing them as values.
#include <string>

#include "image/scanner_image.h"

namespace qzt {

// Each says whether the field's cells hold a value of the field.
bool holdsModelCode(const ScannerImage& image);             // cell 4: 01..04
bool holdsBandCode(const ScannerImage& image);              // cell 506: 00..05, FF for none
bool holdsScanHoldTime(const ScannerImage& image);          // cell 1: 0..9 seconds
bool holdsSquelchLevel(const ScannerImage& image);          // cell 2: 0..9
bool holdsChannelNumber(const ScannerImage& image, int p);  // record at p: 0000..2399
bool holdsRecordFrequency(const ScannerImage& image, int p);  // record at p: decimal digits
bool holdsToneCode(const std::string& cellText);            // 00..79, FF for carrier
bool holdsFmPreset(const ScannerImage& image, int c);       // preset at c: B h, t u, d B or FF first

// What belongs in those cells, for the line that names them damaged.
namespace belongs {
inline constexpr char kModel[] = "a radio type 01 to 04";
inline constexpr char kBand[] = "a band 00 to 05, or FF for none";
inline constexpr char kScanHoldTime[] = "00 to 90 (0 to 9 seconds)";
inline constexpr char kSquelch[] = "a level 00 to 09";
inline constexpr char kChannelNumber[] = "a channel number 0000 to 2399";
inline constexpr char kFrequency[] = "a frequency in decimal digits";
inline constexpr char kTone[] = "a tone code 00 to 79, or FF for carrier";
inline constexpr char kFmPreset[] = "a frequency such as B1 07 9B, or FF for none";
}  // namespace belongs

}  // namespace qzt
