// info: what a configuration holds, in the words of the window.
#include <cstdarg>
#include <cstdio>

#include "cli/commands.h"
#include "cli/image_source.h"
#include "cli/standard_output.h"
#include "files/file_writing.h"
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

int runInfo(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "info",
                    "Shows a configuration (a file, or radio:PORT read now): model, band, settings, every "
                    "channel with its frequency, synthesizer word and tone, and the FM presets.");
    parser.addPositionalArgument("SOURCE", "A configuration file, or radio:PORT.");
    parser.addOption({"trace", "Record the bytes of a radio in FILE.", "FILE"});
    parser.addOption({{"q", "quiet"}, "No progress display."});
    parser.addOption({{"o", "output"}, "The file to write the page to; - (the default) is standard output.", "FILE"});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("info", "Name one configuration.");
    const std::filesystem::path output = parser.isSet("output") ? toStd(parser.value("output")) : "-";
    std::error_code same;
    if (!isStandardOutput(output) && std::filesystem::equivalent(output, toStd(positional[0]), same))
        return usageError("info", "The page would replace the configuration " + toStd(positional[0]) +
                                      ": name another file with -o.");
    if (int clash = checkSides({toStd(positional[0])}, parser); clash >= 0) return clash;
    const LoadedSide side = loadSide(toStd(positional[0]), parser);
    if (side.exitCode != kExitDone) return side.exitCode;
    const ScannerImage& image = side.image;

    const RadioModel* model = radioModelForCode(image[cell::RadioTypeCode]);
    const ImageSelections selections = selectionsFromImage(image);
    const Band* band = selections.bandIndex ? bandFor(*selections.bandIndex) : nullptr;
    const EditorFields fields = decodeEditorFields(image);
    std::string out;

    appendf(out, "Configuration:      %s\n", side.name.c_str());
    appendf(out, "Model:              %s\n",
                model ? (radioModelTitle(*model) + " (" + std::string(model->modelNumber) + ")").c_str()
                      : ("unknown (type cell " + image[cell::RadioTypeCode] + ")").c_str());
    appendf(out, "Frequency Band:     %s\n", band ? std::string(band->displayName).c_str() : "none stored");
    appendf(out, "Scan Hold Time:     %s\n", fields.scanHoldTime.c_str());
    appendf(out, "Squelch Setting:    %s\n", fields.squelchSetting.c_str());
    appendf(out, "Battery Save:       %s\n", fields.batterySave.c_str());
    if (!model || model->hasBacklight) appendf(out, "LED Backlight:      %s\n", fields.backlight.c_str());
    appendf(out, "Default Channel:    %s  %s\n", fields.defaultChannel.c_str(),
                (recordFrequency(image, cell::DefaultChannel) + " MHz").c_str());
    appendf(out, "Priority Channel:   %s\n",
                fields.priorityScanChannel.empty() ? "none" : fields.priorityScanChannel.c_str());

    appendf(out, "\nChannels (%zu):\n", fields.channelList.size());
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
    const FileResult written =
        isStandardOutput(output) ? writeStandardOutput(out) : replaceFileContents(output, out);
    if (!written.ok) {
        printError(written.error);
        return kExitContent;
    }
    return kExitDone;
}

}  // namespace qzt::cli
