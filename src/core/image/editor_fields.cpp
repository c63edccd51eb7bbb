#include "image/editor_fields.h"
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

std::string fourDigits(int n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string yesNo(const std::string& cellText) { return cellText == "00" ? "NO" : "YES"; }
std::string onOff(const std::string& caption) { return caption == "YES" ? "01" : "00"; }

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

std::string decodeTone(const std::string& cellText) {
    if (cellText == "FF") return "carrier";
    const int code = cellValue(cellText);
    // Codes past the table cannot come from our own encoding; "carrier" is
    // the harmless reading of them.
    if (code >= kToneCount) return "carrier";
    return toneTable()[static_cast<size_t>(code)];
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

std::string encodeTone(const std::string& itemText) {
    if (rightOf(itemText, 7) == "carrier") return "FF";
    const int code = toneCodeFor(rightOf(itemText, 5));
    // An item naming no tone cannot come from the tone box; storing it as
    // "carrier" keeps the channel usable instead of writing a stray code.
    if (code < 0) return "FF";
    return hexByte(code);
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

EditorFields decodeEditorFields(const ScannerImage& image) {
    EditorFields fields;
    fields.scanHoldTime = shortestDecimal(cellValue(image[cell::ScanHoldTime]) / 16.0);
    fields.squelchSetting = std::to_string(cellValue(image[cell::SquelchSetting]));
    fields.batterySave = yesNo(image[cell::BatterySave]);
    fields.backlight = yesNo(image[cell::LedBacklight]);
    fields.defaultChannel = image[cell::DefaultChannel] + image[cell::DefaultChannel + 1];
    if (image[cell::PriorityChannel] != "FF") {
        fields.priorityScanChannel = image[cell::PriorityChannel] + image[cell::PriorityChannel + 1];
    }
    for (int k = 0; k < kChannelRecords; ++k) {
        const int p = cell::ChannelTable + kChannelRecordCells * k;
        // A number cell left empty by a damaged file makes no channel number:
        // its item could be neither deleted nor written back.
        const std::string& high = image[p + channelField::NumberHigh];
        if (high != "FF" && !high.empty() && !image[p + channelField::NumberLow].empty())
            fields.channelList.push_back(recordChannelNumber(image, p));
    }
    for (int j = 0; j < kFmPresets; ++j) {
        fields.fmPresets[static_cast<size_t>(j)] = decodePreset(image, cell::FmPresets + kFmPresetCells * j);
    }
    fields.toneItems.reserve(kChannelNumbers);
    for (int n = 0; n < kChannelNumbers; ++n) {
        fields.toneItems.push_back(toneItemText(n, decodeTone(image[cell::ToneMap + n])));
    }
    return fields;
}

std::string toneItemText(int channelNumber, const std::string& toneText) {
    return fourDigits(channelNumber) + "   " + toneText;
}

EncodeResult encodeEditorFields(EditorFields& fields, int bandIndex, int bandBase,
                                ScannerImage& image) {
    image[cell::ScanHoldTime] = hexByte(lowByteOf(readNumber(fields.scanHoldTime) * 16));

    if (!isDecimalText(fields.squelchSetting)) return EncodeResult::SquelchNotANumber;
    int squelch = 0;
    for (const char c : fields.squelchSetting) squelch = (squelch * 10 + (c - '0')) % 256;
    image[cell::SquelchSetting] = hexByte(squelch);

    image[cell::BatterySave] = onOff(fields.batterySave);
    image[cell::LedBacklight] = onOff(fields.backlight);

    if (fields.defaultChannel.empty()) fields.defaultChannel = "0000";
    writeChannelRecord(image, cell::DefaultChannel, fields.defaultChannel, bandBase);

    // A text whose record would start with FF reads back as no channel; it
    // is stored as what it will be read as.
    if (fields.priorityScanChannel.empty() || startsAsFree(fields.priorityScanChannel)) {
        image[cell::PriorityChannel] = "FF";
        image[cell::PriorityChannel + 1] = "FF";
    } else {
        writeChannelRecord(image, cell::PriorityChannel, fields.priorityScanChannel, bandBase);
    }

    // The list never holds more than the table's 50 records; should it, the
    // rest would overwrite the presets, so it stops at the table's end.
    int p = cell::ChannelTable;
    for (const std::string& channel : fields.channelList) {
        if (p + kChannelRecordCells - 1 > cell::ChannelTableLast) break;
        if (startsAsFree(channel)) continue;  // it would read back as a free record
        writeChannelRecord(image, p, channel, bandBase);
        p += kChannelRecordCells;
    }
    for (; p <= cell::ChannelTableLast; ++p) image[p] = "FF";

    for (int j = 0; j < kFmPresets; ++j) {
        writePreset(image, cell::FmPresets + kFmPresetCells * j, fields.fmPresets[static_cast<size_t>(j)]);
    }

    image[cell::Band] = "0" + std::to_string((bandIndex < 0 ? -bandIndex : bandIndex) % 10);

    for (int n = 0; n < kChannelNumbers; ++n) {
        const size_t i = static_cast<size_t>(n);
        image[cell::ToneMap + n] = i < fields.toneItems.size() ? encodeTone(fields.toneItems[i]) : "FF";
    }
    return EncodeResult::Ok;
}

}  // namespace qzt
