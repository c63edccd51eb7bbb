#pragma once
// What a configuration holds, as varnell-cli info prints it: model, band, the
// settings under their field labels, every channel of the list with its
// frequency, synthesizer word and tone, and the FM presets.
//
//   Configuration:      mine.qzt
//   Model:              FM Scanner UHF (9160)
//   Scan Hold Time:     5
//   ...
#include <string>

#include "image/scanner_image.h"

namespace qzt {

struct InfoPage {
    std::string text;
    // Values no field can hold (image/value_damage.h): each is shown as
    // "damaged" and listed under "Damaged cells" at the end of the page.
    int damagedValues = 0;
};

// name is how the first line names the configuration. LF line ends.
InfoPage configurationInfo(const ScannerImage& image, const std::string& name);
std::string configurationInfoPage(const ScannerImage& image, const std::string& name);

}  // namespace qzt
