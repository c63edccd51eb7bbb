/*
 * Builds the text of the info page for a scanner image and counts the values on it that had to be
 * shown as damaged. configurationInfo decodes the image once into a Configuration and its
 * selections, then writes the page from top to bottom with appendf: name, model, band, settings,
 * default and priority channels, the channel list, then the FM presets when the model has them or
 * is unknown. Each checked value passes through one DamagedCells, which either returns the value
 * as shown or returns "damaged" and records a line naming its cells and bytes. Those lines close
 * the page, and their count becomes damagedValues. configurationInfoPage returns only the text.
 */
#include "image/info_page.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "image/channel_numbers.h"
#include "image/configuration.h"
#include "image/field_table.h"
#include "image/radio_models.h"
#include "image/tone_table.h"
#include "image/value_damage.h"

namespace qzt {

namespace {

// As the tone table writes it (" 88.5" lines up with "100.0"); a channel
// whose number spells no channel number 0000..2399 has none.
std::string toneOf(const Configuration& configuration, const std::string& channel) {
    // channelNumberOf gives a negative number for text that is no channel number, so the early
    // return keeps a negative index out of tones.
    const int number = channelNumberOf(channel);
    if (number < 0) return {};
    return toneTable()[configuration.tones[static_cast<size_t>(number)]];
}

// "Scan Hold Time:     " : the label and its colon, then blanks to the value column.
std::string caption(Field field) {
    // The value column sits 20 characters in: "Scan Hold Time:" (15) gets 5 blanks. A label of 20
    // or more characters still gets one blank, so label and value never touch.
    constexpr std::size_t kValueColumn = 20;
    std::string text = std::string(fieldLabel(field)) + ":";
    text.append(text.size() < kValueColumn ? kValueColumn - text.size() : 1, ' ');
    return text;
}

// printf into a string: the page goes to standard output or to a file whole.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf uses up its va_list, so a copy is kept for the second call; the first call, with
    // no buffer, only measures the length.
    va_list again;
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // A zero length or a format error (negative) appends nothing; the extra byte holds vsnprintf's
    // terminating null, which the resize then drops.
    if (size > 0) {
        std::string text(static_cast<size_t>(size) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(size));
        out += text;
    }
    va_end(again);
}

// Shows a value, or "damaged" and a line for the list of damaged cells.
class DamagedCells {
public:
    // Keeps a reference to the image, so it must not outlive it.
    explicit DamagedCells(const ScannerImage& image) : image_(image) {}

    // Only when holds is false does it read cells first..first+count-1, showing an empty cell as
    // "(nothing)", and record a line. For example, first 20 with count 2 gives "  cells 20 to 21
    // (field) hold 1A 2B; … belongs there". belongs names what should stand in those cells.
    std::string value(bool holds, std::string shown, int first, int count, const std::string& field,
                      const char* belongs) {
        if (holds) return shown;
        std::string bytes;
        for (int k = first; k < first + count; ++k) bytes += (k == first ? "" : " ") + shownCell(image_[k]);
        const std::string cells = count == 1 ? "cell " + std::to_string(first)
                                             : "cells " + std::to_string(first) + " to " + std::to_string(first + count - 1);
        lines_.push_back("  " + cells + " (" + field + ") hold" + (count == 1 ? "s " : " ") + bytes + "; " + belongs +
                         " belongs there\n");
        return "damaged";
    }

    // One per value() call that returned "damaged".
    int count() const { return static_cast<int>(lines_.size()); }

    void appendTo(std::string& out) const {
        // Nothing is appended for a sound image, so its page ends with the last channel or preset
        // line.
        if (lines_.empty()) return;
        out += "\nDamaged cells (values no field can hold):\n";
        for (const std::string& line : lines_) out += line;
    }

private:
    static std::string shownCell(const std::string& text) { return text.empty() ? "(nothing)" : text; }

    const ScannerImage& image_;
    std::vector<std::string> lines_;
};

}  // namespace

std::string configurationInfoPage(const ScannerImage& image, const std::string& name) {
    return configurationInfo(image, name).text;
}

InfoPage configurationInfo(const ScannerImage& image, const std::string& name) {
    // A code that matches no row leaves model null; the page then still shows the backlight line
    // and the FM presets.
    const RadioModel* model = radioModelForCode(image[cell::RadioTypeCode]);
    const ImageSelections selections = selectionsFromImage(image);
    // No stored band index gives no Band, shown as "none stored" unless the band check fails.
    const Band* band = selections.bandIndex ? bandFor(*selections.bandIndex) : nullptr;
    const Configuration fields = decodeConfiguration(image);
    DamagedCells damaged(image);
    std::string out;

    const auto label = [](Field field) { return std::string(fieldLabel(field)); };
    appendf(out, "Configuration:      %s\n", name.c_str());
    appendf(out, "%s%s\n", caption(Field::Model).c_str(),
            damaged
                .value(holdsModelCode(image),
                       model ? radioModelTitle(*model) + " (" + std::string(model->modelNumber) + ")" : "",
                       cell::RadioTypeCode, 1, "radio type", belongs::kModel)
                .c_str());
    appendf(out, "%s%s\n", caption(Field::Band).c_str(),
            damaged
                .value(holdsBandCode(image), band ? std::string(band->displayName) : "none stored", cell::Band, 1,
                       label(Field::Band), belongs::kBand)
                .c_str());
    for (const Field field : {Field::ScanHoldTime, Field::SquelchSetting, Field::BatterySave, Field::LedBacklight}) {
        // Skipped only for a known model without a backlight; an unknown model keeps the line.
        if (field == Field::LedBacklight && model && !model->hasBacklight) continue;
        std::string shown = fieldValueText(field, fields);
        // Only scan hold time and squelch have a damage check here; battery save and backlight are
        // printed as fieldValueText gives them.
        if (field == Field::ScanHoldTime)
            shown = damaged.value(holdsScanHoldTime(image), shown, cell::ScanHoldTime, 1, label(field),
                                  belongs::kScanHoldTime);
        if (field == Field::SquelchSetting)
            shown = damaged.value(holdsSquelchLevel(image), shown, cell::SquelchSetting, 1, label(field),
                                  belongs::kSquelch);
        appendf(out, "%s%s\n", caption(field).c_str(), shown.c_str());
    }
    const std::string defaultName = label(Field::DefaultChannel);
    // The default channel is a whole record: a two-cell number at cell::DefaultChannel and a
    // four-cell frequency from its Hundreds offset. Both are shown on one line, two blanks apart.
    const std::string defaultNumber =
        damaged.value(holdsChannelNumber(image, cell::DefaultChannel), fieldValueText(Field::DefaultChannel, fields),
                      cell::DefaultChannel, 2, defaultName + " number", belongs::kChannelNumber);
    const std::string defaultFrequency =
        damaged.value(holdsRecordFrequency(image, cell::DefaultChannel),
                      recordFrequency(image, cell::DefaultChannel) + " MHz", cell::DefaultChannel + channelField::Hundreds,
                      4, defaultName + " frequency", belongs::kFrequency);
    appendf(out, "%s%s  %s\n", caption(Field::DefaultChannel).c_str(), defaultNumber.c_str(), defaultFrequency.c_str());
    // "FF" in the priority cell means no priority channel is set, which counts as a held value and
    // not as damage.
    const bool noPriority = image[cell::PriorityChannel] == "FF";
    appendf(out, "%s%s\n", caption(Field::PriorityScanChannel).c_str(),
            damaged
                .value(noPriority || holdsChannelNumber(image, cell::PriorityChannel),
                       fieldValueText(Field::PriorityScanChannel, fields), cell::PriorityChannel, 2,
                       label(Field::PriorityScanChannel) + " number", belongs::kChannelNumber)
                .c_str());

    // The count in the heading is the size of the decoded channel list; the rows below come from
    // walking the records.
    appendf(out, "\nChannels (%zu):\n", fields.channels.size());
    appendf(out, "  %-4s  %-7s  %-15s  %-6s  %s\n", "#", "Channel", "Frequency", "Word", "Tone");
    int position = 0;
    // Records are kChannelRecordCells apart. A record whose first number cell is "FF" or empty is
    // free and skipped, so position counts listed records only and starts at 1.
    for (int p = cell::ChannelTable; p <= cell::ChannelTableLast; p += kChannelRecordCells) {
        const std::string number = recordChannelNumber(image, p);
        const std::string& first = image[p + channelField::NumberHigh];
        if (first == "FF" || first.empty()) continue;
        ++position;
        const std::string channel = "channel " + std::to_string(position);
        const bool isChannel = holdsChannelNumber(image, p);
        const std::string shownNumber =
            damaged.value(isChannel, number, p, 2, channel + " number", belongs::kChannelNumber);
        const std::string frequency =
            damaged.value(holdsRecordFrequency(image, p), recordFrequency(image, p) + " MHz", p + channelField::Hundreds,
                          4, channel + " frequency", belongs::kFrequency);
        std::string tone = toneOf(fields, number);
        // The tone cell is checked only for a valid channel number, because ToneMap +
        // channelNumberOf would otherwise point below the tone map. Channel 1000's tone sits at
        // ToneMap + 1000.
        if (isChannel) {
            const int toneCell = cell::ToneMap + channelNumberOf(number);
            tone = damaged.value(holdsToneCode(image[toneCell]), tone, toneCell, 1, "channel " + number + " tone",
                                 belongs::kTone);
        }
        appendf(out, "  %-4d  %-7s  %-15s  %-6s  %s\n", position, shownNumber.c_str(), frequency.c_str(),
                recordSynthesizerWord(image, p).c_str(), tone.c_str());
    }
    // Presets are shown when the model has them or when the model code matched no row.
    if (!model || model->hasFmPresets) {
        appendf(out, "\nFM presets:\n");
        for (int j = 0; j < kFmPresets; ++j) {
            const std::string& preset = fields.fmPresets[static_cast<size_t>(j)];
            // Preset j takes kFmPresetCells cells from FmPresets + kFmPresetCells * j; its label
            // counts from 1.
            const int c = cell::FmPresets + kFmPresetCells * j;
            const std::string shown =
                damaged.value(holdsFmPreset(image, c), preset.empty() ? "none" : preset + " MHz", c, kFmPresetCells,
                              label(Field::FmPreset) + " " + std::to_string(j + 1), belongs::kFmPreset);
            appendf(out, "  %d  %s\n", j + 1, shown.c_str());
        }
    }
    // The damaged list must come after every value() call, or late lines would be missing from it
    // and from the count.
    damaged.appendTo(out);
    return {out, damaged.count()};
}

}  // namespace qzt
