#include "image/info_page.h"

#include <cstdarg>
#include <cstdio>

#include "image/channel_numbers.h"
#include "image/configuration.h"
#include "image/field_table.h"
#include "image/radio_models.h"
#include "image/tone_table.h"

namespace qzt {

namespace {

// As the tone table writes it (" 88.5" lines up with "100.0"); a channel
// whose number spells no channel number 0000..2399 has none.
std::string toneOf(const Configuration& configuration, const std::string& channel) {
    const int number = channelNumberOf(channel);
    if (number < 0) return {};
    return toneTable()[configuration.tones[static_cast<size_t>(number)]];
}

// "Scan Hold Time:     " : the label and its colon, then blanks to the value column.
std::string caption(Field field) {
    constexpr std::size_t kValueColumn = 20;
    std::string text = std::string(fieldLabel(field)) + ":";
    text.append(text.size() < kValueColumn ? kValueColumn - text.size() : 1, ' ');
    return text;
}

// printf into a string: the page goes to standard output or to a file whole.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (size > 0) {
        std::string text(static_cast<size_t>(size) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(size));
        out += text;
    }
    va_end(again);
}

}  // namespace

std::string configurationInfoPage(const ScannerImage& image, const std::string& name) {
    const RadioModel* model = radioModelForCode(image[cell::RadioTypeCode]);
    const ImageSelections selections = selectionsFromImage(image);
    const Band* band = selections.bandIndex ? bandFor(*selections.bandIndex) : nullptr;
    const Configuration fields = decodeConfiguration(image);
    std::string out;

    appendf(out, "Configuration:      %s\n", name.c_str());
    appendf(out, "%s%s\n", caption(Field::Model).c_str(),
                model ? (radioModelTitle(*model) + " (" + std::string(model->modelNumber) + ")").c_str()
                      : ("unknown (type cell " + image[cell::RadioTypeCode] + ")").c_str());
    appendf(out, "%s%s\n", caption(Field::Band).c_str(), band ? std::string(band->displayName).c_str() : "none stored");
    for (const Field field : {Field::ScanHoldTime, Field::SquelchSetting, Field::BatterySave, Field::LedBacklight}) {
        if (field == Field::LedBacklight && model && !model->hasBacklight) continue;
        appendf(out, "%s%s\n", caption(field).c_str(), fieldValueText(field, fields).c_str());
    }
    appendf(out, "%s%s  %s\n", caption(Field::DefaultChannel).c_str(),
            fieldValueText(Field::DefaultChannel, fields).c_str(),
            (recordFrequency(image, cell::DefaultChannel) + " MHz").c_str());
    appendf(out, "%s%s\n", caption(Field::PriorityScanChannel).c_str(),
            fieldValueText(Field::PriorityScanChannel, fields).c_str());

    appendf(out, "\nChannels (%zu):\n", fields.channels.size());
    appendf(out, "  %-4s  %-7s  %-15s  %-6s  %s\n", "#", "Channel", "Frequency", "Word", "Tone");
    int position = 0;
    for (int p = cell::ChannelTable; p <= cell::ChannelTableLast; p += kChannelRecordCells) {
        const std::string number = recordChannelNumber(image, p);
        const std::string& first = image[p + channelField::NumberHigh];
        if (first == "FF" || first.empty()) continue;
        ++position;
        appendf(out, "  %-4d  %-7s  %-15s  %-6s  %s\n", position, number.c_str(), (recordFrequency(image, p) + " MHz").c_str(),
                    recordSynthesizerWord(image, p).c_str(), toneOf(fields, number).c_str());
    }
    if (!model || model->hasFmPresets) {
        appendf(out, "\nFM presets:\n");
        for (int j = 0; j < kFmPresets; ++j) {
            const std::string& preset = fields.fmPresets[static_cast<size_t>(j)];
            appendf(out, "  %d  %s\n", j + 1, preset.empty() ? "none" : (preset + " MHz").c_str());
        }
    }
    return out;
}

}  // namespace qzt
