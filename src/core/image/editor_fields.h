#pragma once
// The editor's working copy of a configuration, as the texts its controls
// show. Decoding fills it from an image; encoding writes it back.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "image/scanner_image.h"

namespace qzt {

struct EditorFields {
    std::string scanHoldTime;         // mebScanHoldTime
    std::string squelchSetting;       // mebSquelchSetting
    std::string batterySave = "YES/NO";  // lblBatterySave caption
    std::string backlight = "YES/NO";    // lblBacklight caption
    std::string defaultChannel;       // mebDefaultChannel
    std::string priorityScanChannel;  // mebPriorityScanChannel, empty = none
    std::vector<std::string> channelList;           // cmbChannelList items
    std::array<std::string, kFmPresets> fmPresets;  // mebFMChannels(0..5)
    std::vector<std::string> toneItems;             // cmbChannel items, 2400 of them
};

// What an image says about model and band, in the order the decoding applies it.
struct ImageSelections {
    std::optional<int> radioType;  // 1..4 when cell 4 holds "01".."04"
    std::optional<int> modelIndex; // 1 Mini Scanner, 2 FM Scanner
    std::optional<int> bandIndex;  // cell 506 as a decimal 0..5; none for "FF" or other text
};

ImageSelections selectionsFromImage(const ScannerImage& image);
EditorFields decodeEditorFields(const ScannerImage& image);

// Item text of cmbChannel for channel number n: "0001" + 3 blanks + tone text.
std::string toneItemText(int channelNumber, const std::string& toneText);

enum class EncodeResult { Ok, SquelchNotANumber };

// Writes the editor into the image. fields.defaultChannel becomes "0000"
// when it was empty. On SquelchNotANumber only cell 1 has been written.
// A tone item that names no tone, or a missing one, is stored as "FF".
EncodeResult encodeEditorFields(EditorFields& fields, int bandIndex, int bandBase,
                                ScannerImage& image);

}  // namespace qzt
