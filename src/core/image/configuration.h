#pragma once
// The typed configuration: what the editor holds, field by field, decoded
// from an image and encoded back into one. Fields the user types keep their
// text (a squelch "a" is refused only when it is encoded); switches are
// switches and each channel number has a tone code.
//
//   Configuration c = decodeConfiguration(image);
//   c.tones[1000] = toneCodeFor("D-023");
//   if (encodeConfiguration(c, image) == EncodeResult::SquelchNotANumber) ...
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/scanner_image.h"

namespace qzt {

struct Configuration {
    std::string scanHoldTime;         // seconds as typed, read leniently
    std::string squelchSetting;       // must be digits when encoded
    bool batterySave = false;
    bool backlight = false;
    std::string defaultChannel;       // four characters; empty is stored as "0000"
    std::string priorityScanChannel;  // empty = none
    // Channel numbers in list order, as their records spell them ("0042"). A
    // damaged image can spell one with other characters; it is kept as it is.
    std::vector<std::string> channels;
    std::array<std::string, kFmPresets> fmPresets;  // "88.5", "107.9"; empty = none
    // Tone code of each channel number, index into the tone table; 0 is carrier.
    std::array<std::uint8_t, kChannelNumbers> tones{};
    int radioType = 0;  // 1..4; 0 when the image names none
    int bandIndex = -1; // 0..5; -1 when none is known

    bool operator==(const Configuration& other) const;
    bool operator!=(const Configuration& other) const { return !(*this == other); }
};

// What an image says about model and band, in the order the decoding applies it.
struct ImageSelections {
    std::optional<int> radioType;  // 1..4 when cell 4 holds "01".."04"
    std::optional<int> modelIndex; // 1 Mini Scanner, 2 FM Scanner
    std::optional<int> bandIndex;  // cell 506 as a decimal 0..5; none for "FF" or other text
};

ImageSelections selectionsFromImage(const ScannerImage& image);

// Model and band are those the image names (none when it names none).
Configuration decodeConfiguration(const ScannerImage& image);

// "carrier", "88.5", "D-023": the tone of channel number n, without blanks;
// "carrier" for a number outside 0000..2399.
std::string toneText(const Configuration& configuration, int channelNumber);

enum class EncodeResult { Ok, SquelchNotANumber };

// Writes the configuration into the image; the band cell and the channel
// frequencies follow configuration.bandIndex (with no band, the band cell
// stays and frequencies count from 0 MHz). An empty default channel is
// stored as "0000". On SquelchNotANumber only cell 1 has been written.
// Cell 4 is the model commands' own and is not written here.
EncodeResult encodeConfiguration(const Configuration& configuration, ScannerImage& image);

}  // namespace qzt
