/*
 * Builds the factory image for a radio type cell by cell. Every cell up to the last saved one
 * starts as "00". Fixed settings, the default channel, four listed channels, the FM presets, the
 * band and the tone map are then written over it, with "FF" marking unused records.
 * imageOfDataFile reads a checked-in file the way Open does, so tests can compare the two images.
 */
#include "default_images.h"
#include "image/radio_models.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "files/config_file.h"
#include "image/channel_math.h"
#include "link/extract_packets.h"

namespace qzt::fixtures {

namespace {
// 3216 cells at 16 per line make the 201 lines that Save As writes.
constexpr int kLastSavedCell = 3215;

// Writes only the last two decimal digits: 123 gives "23".
std::string twoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Channel record worked out in whole units of 100 Hz, so it does not lean on
// the floating-point arithmetic it is used to check.
void putChannelRecord(ScannerImage& image, int p, int channel, int bandBase) {
    // A channel step is 125 units, or 12.5 kHz. With a band base of 440, channel 400 gives
    // 4,400,000 + 50,000 = 4,450,000 units. That is 445 MHz with decimals 0, so the frequency
    // cells are "04", "45", "00", "00".
    const int tenthsOfKilohertz = bandBase * 10000 + channel * 125;
    const int megahertz = tenthsOfKilohertz / 10000;
    const int decimals = tenthsOfKilohertz % 10000;
    // The word counts steps of 125 units above 217000 and goes into two cells, high byte first.
    const int word = (tenthsOfKilohertz - 217000) / 125;
    image[p] = twoDigits(channel / 100);
    image[p + 1] = twoDigits(channel % 100);
    image[p + 2] = "0" + std::to_string(megahertz / 100);
    image[p + 3] = twoDigits(megahertz % 100);
    image[p + 4] = twoDigits(decimals / 100);
    image[p + 5] = twoDigits(decimals % 100);
    image[p + 6] = "00";
    image[p + 7] = hexByte(word >> 8);
    image[p + 8] = hexByte(word);
}

bool isFmScanner(int radioType) { return radioType == 3 || radioType == 4; }
bool isUhf(int radioType) { return radioType == 1 || radioType == 3; }

// 88.5, 94.9, 101.1, 104.3, 107.9 and one free preset.
constexpr std::array<std::array<const char*, kFmPresetCells>, kFmPresets> kFmPresetCellsOfFmScanner = {{
    {"BB", "88", "5B"},
    {"BB", "94", "9B"},
    {"B1", "01", "1B"},
    {"B1", "04", "3B"},
    {"B1", "07", "9B"},
    {"FF", "FF", "FF"},
}};

// Channel numbers written, in this order, into the first four channel-table records.
constexpr std::array<int, 4> kListedChannels = {0, 400, 800, 1200};
}  // namespace

int defaultBandIndex(int radioType) { return isUhf(radioType) ? 1 : 0; }

ScannerImage defaultImage(int radioType) {
    ScannerImage image;
    for (int k = 0; k <= kLastSavedCell; ++k) image[k] = "00";

    const int bandIndex = defaultBandIndex(radioType);
    const int bandBase = kBandBase[bandIndex];

    image[cell::ValidityMark] = "A5";
    image[cell::ScanHoldTime] = "50";    // 5 s
    image[cell::SquelchSetting] = "05";
    image[cell::BatterySave] = "01";
    image[cell::RadioTypeCode] = hexByte(radioType);
    image[cell::LedBacklight] = isFmScanner(radioType) ? "01" : "00";

    putChannelRecord(image, cell::DefaultChannel, 0, bandBase);
    for (int k = cell::PriorityChannel; k < cell::PriorityChannel + kChannelRecordCells; ++k) {
        image[k] = "FF";
    }

    int p = cell::ChannelTable;
    for (const int channel : kListedChannels) {
        putChannelRecord(image, p, channel, bandBase);
        p += kChannelRecordCells;
    }
    // Every record after the listed ones is blanked with "FF" up to the table's last cell.
    for (; p <= cell::ChannelTableLast; ++p) image[p] = "FF";

    for (int j = 0; j < kFmPresets; ++j) {
        for (int i = 0; i < kFmPresetCells; ++i) {
            image[cell::FmPresets + kFmPresetCells * j + i] =
                isFmScanner(radioType) ? kFmPresetCellsOfFmScanner[static_cast<size_t>(j)][static_cast<size_t>(i)]
                                       : "FF";
        }
    }

    // No band stored: loading a default file (New, and so every start) keeps
    // the band the user selected.
    image[cell::Band] = "FF";

    for (int k = cell::ToneMap; k <= cell::ToneMapLast; ++k) image[k] = "FF";  // carrier
    return image;
}

ScannerImage imageOfDataFile(const std::string& fileName) {
    LineBuffer lines;
    // These are EXPECT, not ASSERT: a failed read or extraction is recorded, but the function
    // still returns the image as far as it was filled.
    EXPECT_TRUE(readLines(std::filesystem::path(QZT_SOURCE_DIR) / "data" / fileName, lines).ok);
    ScannerImage image;
    EXPECT_TRUE(ExtractPackets16(lines, image).ok);
    return image;
}

}  // namespace qzt::fixtures
