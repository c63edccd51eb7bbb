/*
 * Two fixed configurations whose fields all differ from each other: the switches are opposite, the
 * radio types are 3 and 1, and the bands are 1 and 5.
 */
#include "distinct_configurations.h"

#include <cstdint>

#include "image/tone_table.h"

namespace qzt::fixtures {

Configuration distinctConfiguration() {
    Configuration c;
    c.scanHoldTime = "3";
    c.squelchSetting = "7";
    c.batterySave = true;
    c.backlight = false;
    c.defaultChannel = "0010";
    c.priorityScanChannel = "0020";
    c.channels = {"0010", "0020", "0030", "0040"};
    c.fmPresets = {"88.1", "90.3", "92.5", "94.7", "96.9", "99.1"};
    // The tone of channel n is n modulo the tone count. The other configuration shifts this by 50,
    // so the two agree on no channel unless kToneCount divides 50.
    for (int n = 0; n < kChannelNumbers; ++n) c.tones[static_cast<size_t>(n)] = static_cast<std::uint8_t>(n % kToneCount);
    c.radioType = 3;
    c.bandIndex = 1;
    return c;
}

Configuration otherDistinctConfiguration() {
    Configuration c;
    c.scanHoldTime = "12";
    c.squelchSetting = "2";
    c.batterySave = false;
    c.backlight = true;
    c.defaultChannel = "2399";
    c.priorityScanChannel = "";
    c.channels = {"0050"};
    c.fmPresets = {"", "107.9", "101.1", "103.3", "105.5", "76.1"};
    for (int n = 0; n < kChannelNumbers; ++n)
        c.tones[static_cast<size_t>(n)] = static_cast<std::uint8_t>((n + 50) % kToneCount);
    c.radioType = 1;
    c.bandIndex = 5;
    return c;
}

}  // namespace qzt::fixtures
