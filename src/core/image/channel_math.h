#pragma once
// Channel raster and synthesizer words: channel n of a band is
// BandBase + n * 0.0125 MHz; the synthesizer runs 21.7 MHz below it in
// 12.5 kHz steps.
#include <string>
#include <string_view>

namespace qzt {


// Channel number text -> frequency text "000.0000".
std::string CalcFrequency(std::string_view channelText, int bandBase);
// Frequency text -> synthesizer word, upper-case hex without leading zeros
// (a minus sign before the digits for frequencies below 21.7 MHz).
std::string CalcPLL(std::string_view frequencyText);

// The calculator of the main window: frequency -> channel (the frequency read
// as image/frequency_reading.h reads it, else leniently; "0000" format,
// shown as computed: "-0800" below the band, five or more digits far above
// it) and channel -> frequency ("###.0000", so ".0125" below 1 MHz). An empty
// input gives an empty result, as the calculator empties the other field.
std::string channelForFrequency(std::string_view frequencyText, int bandBase);
std::string frequencyForChannel(std::string_view channelText, int bandBase);

// The whole number of raster steps nearest to steps, below the band too:
// exactly half way goes up, to the channel above. The one rounding of the
// raster: nearestChannel() rounds frequencies in Hz with it.
double nearestWholeStep(double steps);

}  // namespace qzt
