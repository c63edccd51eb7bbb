// info: what a configuration holds, in the words of the window.
#include <cstdio>

#include "cli/commands.h"
#include "cli/image_source.h"
#include "image/editor_fields.h"
#include "image/radio_models.h"

namespace qzt::cli {

namespace {

std::string toneOf(const EditorFields& fields, const std::string& channel) {
    const int number = std::atoi(channel.c_str());
    if (number < 0 || number >= static_cast<int>(fields.toneItems.size())) return "";
    const std::string& item = fields.toneItems[static_cast<size_t>(number)];
    return item.size() > 7 ? item.substr(7) : "";
}

}  // namespace

int runInfo(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "info",
                    "Shows a configuration (a file, or radio:PORT read now): model, band, settings, every "
                    "channel with its frequency, synthesizer word and tone, and the FM presets.");
    parser.addPositionalArgument("SOURCE", "A configuration file, or radio:PORT.");
    parser.addOption({"trace", "Record the bytes of a radio in FILE.", "FILE"});
    parser.addOption({{"q", "quiet"}, "No progress display."});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("info", "Name one configuration.");
    if (int clash = checkSides({toStd(positional[0])}, parser); clash >= 0) return clash;
    const LoadedSide side = loadSide(toStd(positional[0]), parser);
    if (side.exitCode != kExitDone) return side.exitCode;
    const ScannerImage& image = side.image;

    const RadioModel* model = radioModelForCode(image[cell::RadioTypeCode]);
    const ImageSelections selections = selectionsFromImage(image);
    const Band* band = selections.bandIndex ? bandFor(*selections.bandIndex) : nullptr;
    const EditorFields fields = decodeEditorFields(image);

    std::printf("Configuration:      %s\n", side.name.c_str());
    std::printf("Model:              %s\n",
                model ? (radioModelTitle(*model) + " (" + std::string(model->modelNumber) + ")").c_str()
                      : ("unknown (type cell " + image[cell::RadioTypeCode] + ")").c_str());
    std::printf("Frequency Band:     %s\n", band ? std::string(band->displayName).c_str() : "none stored");
    std::printf("Scan Hold Time:     %s\n", fields.scanHoldTime.c_str());
    std::printf("Squelch Setting:    %s\n", fields.squelchSetting.c_str());
    std::printf("Battery Save:       %s\n", fields.batterySave.c_str());
    if (!model || model->hasBacklight) std::printf("LED Backlight:      %s\n", fields.backlight.c_str());
    std::printf("Default Channel:    %s  %s\n", fields.defaultChannel.c_str(),
                (recordFrequency(image, cell::DefaultChannel) + " MHz").c_str());
    std::printf("Priority Channel:   %s\n",
                fields.priorityScanChannel.empty() ? "none" : fields.priorityScanChannel.c_str());

    std::printf("\nChannels (%zu):\n", fields.channelList.size());
    std::printf("  %-4s  %-7s  %-15s  %-6s  %s\n", "#", "Channel", "Frequency", "Word", "Tone");
    int position = 0;
    for (int p = cell::ChannelTable; p <= cell::ChannelTableLast; p += kChannelRecordCells) {
        const std::string number = recordChannelNumber(image, p);
        const std::string& first = image[p + channelField::NumberHigh];
        if (first == "FF" || first.empty()) continue;
        ++position;
        std::printf("  %-4d  %-7s  %-15s  %-6s  %s\n", position, number.c_str(), (recordFrequency(image, p) + " MHz").c_str(),
                    recordSynthesizerWord(image, p).c_str(), toneOf(fields, number).c_str());
    }
    if (!model || model->hasFmPresets) {
        std::printf("\nFM presets:\n");
        for (int j = 0; j < kFmPresets; ++j) {
            const std::string& preset = fields.fmPresets[static_cast<size_t>(j)];
            std::printf("  %d  %s\n", j + 1, preset.empty() ? "none" : (preset + " MHz").c_str());
        }
    }
    return kExitDone;
}

}  // namespace qzt::cli
