#pragma once
// The factory images behind the four default configuration files in data/.
// Built cell by cell from the cell map, without the editor encoding, so the
// checked-in files also test the encoding against an independent layout.
#include <string>

#include "image/scanner_image.h"

namespace qzt::fixtures {

// The band whose frequencies the channel records of a default file hold:
// 440-470 mHz for UHF, 140-170 mHz for VHF. The band cell itself holds "FF".
int defaultBandIndex(int radioType);

// Valid image of RadioType 1..4 with cells 0..3215 filled, so Save As
// writes all 201 lines; cells 3216..3500 stay empty.
ScannerImage defaultImage(int radioType);

// The image the checked-in data/fileName holds, read the way Open reads it.
ScannerImage imageOfDataFile(const std::string& fileName);

}  // namespace qzt::fixtures
