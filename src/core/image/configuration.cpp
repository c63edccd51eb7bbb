#include "image/configuration.h"

#include "image/radio_models.h"

#include <cmath>

#include "image/channel_math.h"
#include "image/number_reading.h"
#include "image/tone_table.h"

namespace qzt {

namespace {
// Substrings that, like the editor's text functions, give what exists
// instead of failing on short texts.
std::string leftOf(const std::string& s, size_t n) { return s.substr(0, n); }
std::string rightOf(const std::string& s, size_t n) {
    return n >= s.size() ? s : s.substr(s.size() - n);
}
std::string midOf(const std::string& s, size_t position, size_t n) {
    return position < s.size() ? s.substr(position, n) : std::string();
}

std::string onOff(bool on) { return on ? "01" : "00"; }

// Low byte of a number rounded to a whole, as two's complement for negatives.
int lowByteOf(double value) {
    if (!std::isfinite(value)) return 0;
    double byte = std::fmod(std::nearbyint(value), 256.0);
    if (byte < 0) byte += 256.0;
    return static_cast<int>(byte);
}

std::string decodePreset(const ScannerImage& image, int c) {
    const std::string& first = image[c + presetField::Hundreds];
    if (first == "FF") return {};
    const std::string& tensUnits = image[c + presetField::TensUnits];
    const std::string tenthsDigit = midOf(image[c + presetField::Tenths], 0, 1);
    if (first == "BB") return tensUnits + "." + tenthsDigit;
    return midOf(first, 1, 1) + tensUnits + "." + tenthsDigit;
}

std::uint8_t decodeTone(const std::string& cellText) {
    if (cellText == "FF") return 0;
    const int code = cellValue(cellText);
    // Codes past the table cannot come from our own encoding; carrier is
    // the harmless reading of them.
    if (code >= kToneCount) return 0;
    return static_cast<std::uint8_t>(code);
}

// A channel record whose first cell is FF is a free one.
bool startsAsFree(const std::string& channel) { return leftOf(channel, 2) == "FF"; }

// A channel text of four characters fills the record's first two cells as
// "0123" -> 01 23. Any other length (only a malformed image gives one) is
// cut after its second character, so the cells spell the text again when
// decoded and a second encoding changes nothing.
void writeChannelRecord(ScannerImage& image, int p, const std::string& channel, int bandBase) {
    image[p + channelField::NumberHigh] = leftOf(channel, 2);
    image[p + channelField::NumberLow] = midOf(channel, 2, std::string::npos);
    const std::string frequency = CalcFrequency(channel, bandBase);  // "000.0000"
    image[p + channelField::Hundreds] = "0" + midOf(frequency, 0, 1);
    image[p + channelField::TensUnits] = midOf(frequency, 1, 2);
    image[p + channelField::DecimalsHigh] = midOf(frequency, 4, 2);
    image[p + channelField::DecimalsLow] = midOf(frequency, 6, 2);
    const std::string word = CalcPLL(frequency);
    image[p + channelField::Spare] = "00";
    image[p + channelField::WordHigh] = leftOf(word, 2);
    image[p + channelField::WordLow] = rightOf(word, 2);
}

// "BB" + text + "BBB", cut to its last nine characters, then to its first four
// and last four: the full stop of dd.d or ddd.d falls out as the fifth.
void writePreset(ScannerImage& image, int c, const std::string& text) {
    std::string packed = "FFFFFFFF";
    if (!text.empty()) {
        const std::string padded = rightOf("BB" + text + "BBB", 9);
        packed = leftOf(padded, 4) + rightOf(padded, 4);
    }
    image[c + presetField::Hundreds] = packed.substr(0, 2);
    image[c + presetField::TensUnits] = packed.substr(2, 2);
    image[c + presetField::Tenths] = packed.substr(4, 2);
}

}  // namespace

ImageSelections selectionsFromImage(const ScannerImage& image) {
    ImageSelections selections;
    const std::string& type = image[cell::RadioTypeCode];
    if (const RadioModel* model = radioModelForCode(type)) {
        selections.radioType = model->radioType;
        selections.modelIndex = model->modelIndex;
    }
    // A band cell that is not a band number leaves the band as it was.
    const std::string& band = image[cell::Band];
    if (band != "FF" && band.size() <= 2 && isDecimalText(band)) {
        const int index = std::stoi(band);
        if (index < kBandCount) selections.bandIndex = index;
    }
    return selections;
}

bool Configuration::operator==(const Configuration& o) const {
    return scanHoldTime == o.scanHoldTime && squelchSetting == o.squelchSetting && batterySave == o.batterySave &&
           backlight == o.backlight && defaultChannel == o.defaultChannel &&
           priorityScanChannel == o.priorityScanChannel && channels == o.channels && fmPresets == o.fmPresets &&
           tones == o.tones && radioType == o.radioType && bandIndex == o.bandIndex;
}

Configuration decodeConfiguration(const ScannerImage& image) {
    Configuration c;
    const ImageSelections selections = selectionsFromImage(image);
    c.radioType = selections.radioType.value_or(0);
    c.bandIndex = selections.bandIndex.value_or(-1);
    c.scanHoldTime = shortestDecimal(cellValue(image[cell::ScanHoldTime]) / 16.0);
    c.squelchSetting = std::to_string(cellValue(image[cell::SquelchSetting]));
    c.batterySave = image[cell::BatterySave] != "00";
    c.backlight = image[cell::LedBacklight] != "00";
    c.defaultChannel = image[cell::DefaultChannel] + image[cell::DefaultChannel + 1];
    if (image[cell::PriorityChannel] != "FF") {
        c.priorityScanChannel = image[cell::PriorityChannel] + image[cell::PriorityChannel + 1];
    }
    for (int k = 0; k < kChannelRecords; ++k) {
        const int p = cell::ChannelTable + kChannelRecordCells * k;
        // A number cell left empty by a damaged file makes no channel number:
        // it could be neither deleted nor written back.
        const std::string& high = image[p + channelField::NumberHigh];
        if (high != "FF" && !high.empty() && !image[p + channelField::NumberLow].empty())
            c.channels.push_back(recordChannelNumber(image, p));
    }
    for (int j = 0; j < kFmPresets; ++j) {
        c.fmPresets[static_cast<size_t>(j)] = decodePreset(image, cell::FmPresets + kFmPresetCells * j);
    }
    for (int n = 0; n < kChannelNumbers; ++n) c.tones[static_cast<size_t>(n)] = decodeTone(image[cell::ToneMap + n]);
    return c;
}

std::string toneText(const Configuration& configuration, int channelNumber) {
    if (channelNumber < 0 || channelNumber >= kChannelNumbers) return "carrier";
    return toneName(configuration.tones[static_cast<size_t>(channelNumber)]);
}

EncodeResult encodeConfiguration(const Configuration& c, ScannerImage& image) {
    const Band* band = bandFor(c.bandIndex);
    const int bandBase = band ? band->baseMHz : 0;
    image[cell::ScanHoldTime] = hexByte(lowByteOf(readNumber(c.scanHoldTime) * 16));

    if (!isDecimalText(c.squelchSetting)) return EncodeResult::SquelchNotANumber;
    int squelch = 0;
    for (const char digit : c.squelchSetting) squelch = (squelch * 10 + (digit - '0')) % 256;
    image[cell::SquelchSetting] = hexByte(squelch);

    image[cell::BatterySave] = onOff(c.batterySave);
    image[cell::LedBacklight] = onOff(c.backlight);

    writeChannelRecord(image, cell::DefaultChannel, c.defaultChannel.empty() ? "0000" : c.defaultChannel, bandBase);

    // A text whose record would start with FF reads back as no channel; it
    // is stored as what it will be read as.
    if (c.priorityScanChannel.empty() || startsAsFree(c.priorityScanChannel)) {
        image[cell::PriorityChannel] = "FF";
        image[cell::PriorityChannel + 1] = "FF";
    } else {
        writeChannelRecord(image, cell::PriorityChannel, c.priorityScanChannel, bandBase);
    }

    // The list never holds more than the table's 50 records; should it, the
    // rest would overwrite the presets, so it stops at the table's end.
    int p = cell::ChannelTable;
    for (const std::string& channel : c.channels) {
        if (p + kChannelRecordCells - 1 > cell::ChannelTableLast) break;
        if (startsAsFree(channel)) continue;  // it would read back as a free record
        writeChannelRecord(image, p, channel, bandBase);
        p += kChannelRecordCells;
    }
    for (; p <= cell::ChannelTableLast; ++p) image[p] = "FF";

    for (int j = 0; j < kFmPresets; ++j) {
        writePreset(image, cell::FmPresets + kFmPresetCells * j, c.fmPresets[static_cast<size_t>(j)]);
    }

    if (band) image[cell::Band] = "0" + std::to_string(c.bandIndex % 10);

    for (int n = 0; n < kChannelNumbers; ++n) {
        const int code = c.tones[static_cast<size_t>(n)];
        image[cell::ToneMap + n] = code == 0 || code >= kToneCount ? "FF" : hexByte(code);
    }
    return EncodeResult::Ok;
}

}  // namespace qzt
