#include "files/settings_file.h"

#include <charconv>
#include <optional>
#include <vector>

#include "files/file_reading.h"
#include "files/file_writing.h"
#include "files/text_cut.h"
#include "files/value_list.h"

namespace qzt {
namespace {

// Some editors put one before the text; it is no part of the first value.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A value as the messages quote it: a long one is cut, so a stray megabyte
// cannot fill the message box.
std::string quotedValue(const std::string& value) {
    constexpr size_t kShown = 24;
    if (value.size() <= kShown) return "\"" + value + "\"";
    return "\"" + utf8Prefix(value, kShown) + "...\" (" + std::to_string(value.size()) + " characters)";
}

// A whole number in 16-bit range, with an optional sign.
std::optional<int> wholeNumber(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    int value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (first == last) return std::nullopt;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    if (value < -32768 || value > 32767) return std::nullopt;
    return value;
}

}  // namespace

Result<Settings> parseSettings(const std::string& text) {
    std::string_view content = text;
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) content.remove_prefix(kByteOrderMark.size());
    // A quote is no part of the format: "1" is no number.
    const std::vector<ListedValue> values = firstValues(content, 3);
    if (values.size() < 3) {
        return Result<Settings>::failure(std::string(kSettingsFileName) + " holds " +
                                         std::to_string(values.size()) +
                                         " of its three values (serial port, radio type, band).");
    }
    static const char* const names[3] = {"serial port", "radio type", "band"};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string& value = values[static_cast<size_t>(i)].text;
        const auto number = wholeNumber(value);
        if (!number) {
            return Result<Settings>::failure(std::string(kSettingsFileName) + ": the " + names[i] + " value " +
                                             quotedValue(value) + " is not a whole number.");
        }
        numbers[i] = *number;
    }
    return Result<Settings>::success(Settings{numbers[0], numbers[1], numbers[2]});
}

Result<Settings> readSettings(const std::filesystem::path& file) {
    const Result<FileBytes> read = readBoundedFile(file, kSettingsFile);
    if (!read.ok) return Result<Settings>::failure(read.error);
    if (read.value.overLimit) return Result<Settings>::failure(tooLargeMessage(file, kSettingsFile));
    return parseSettings(read.value.bytes);
}

std::string formatSettings(const Settings& settings) {
    std::string text;
    for (int value : {settings.portNumber, settings.radioType, settings.bandIndex}) {
        text += value < 0 ? "-" : " ";
        text += std::to_string(value < 0 ? -static_cast<long>(value) : value);
        text += " \r\n";
    }
    return text;
}

FileResult writeSettings(const std::filesystem::path& file, const Settings& settings) {
    const std::string text = formatSettings(settings);
    // Every start and every selection that keeps the values would otherwise
    // cost a rewrite and two waits for the disk.
    const Result<FileBytes> held = readBoundedFile(file, kSettingsFile);
    if (held.ok && !held.value.overLimit && held.value.bytes == text) return {};
    return replaceFileContents(file, text);
}

}  // namespace qzt
