/*
 * Reads and writes the settings file of three whole numbers: serial port, radio type and band.
 * readSettings reads with a size bound. parseSettings drops a leading byte order mark, splits off
 * the first three values and converts each with wholeNumber, naming the first one that fails.
 * formatSettings puts each value on its own line, and writeSettings replaces the file with that
 * text, returning a message only on failure.
 */
#include "files/settings_file.h"

#include <charconv>
#include <vector>

#include "files/file_reading.h"
#include "files/file_writing.h"

namespace qzt {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Some editors put one before the text; it is no part of the first value.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A value as the messages quote it: a long one is cut, so a stray megabyte
// cannot fill the message box.
std::string quotedValue(const std::string& value) {
    constexpr size_t kShown = 24;
    // A 30-character value shows its first 24 characters, then "..." and "(30 characters)".
    if (value.size() <= kShown) return "\"" + value + "\"";
    return "\"" + value.substr(0, kShown) + "...\" (" + std::to_string(value.size()) + " characters)";
}

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The first three values; a value ends at a comma or a line end.
std::vector<std::string> firstThreeValues(std::string_view content) {
    std::vector<std::string> values;
    std::string current;
    bool inValue = false;
    // A value is kept only when inValue is set, so a blank-only stretch between line ends adds
    // nothing.
    auto finish = [&] {
        if (inValue) values.push_back(trimmed(current));
        current.clear();
        inValue = false;
    };
    // Scanning stops once three values exist; the rest of the content is never looked at.
    for (size_t i = 0; i < content.size() && values.size() < 3; ++i) {
        const char c = content[i];
        // A trailing comma adds no value of its own: "1,2,\n" yields only "1" and "2", so parsing
        // fails with two of three values.
        if (c == ',') {
            inValue = true;  // "1,,3": the empty middle value counts and fails as a number
            finish();
        } else if (c == '\r' || c == '\n') {
            finish();  // a blank line is no value
        } else {
            current += c;
            if (!isBlank(c)) inValue = true;
        }
    }
    // Text after the last separator, with no line end, is finished here.
    if (values.size() < 3) finish();
    if (values.size() > 3) values.resize(3);
    return values;
}

// A whole number in 16-bit range, with an optional sign.
std::optional<int> wholeNumber(const std::string& text) {
    std::string digits = text;
    // from_chars does not accept a leading '+', so it is removed here.
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    int value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (first == last) return std::nullopt;
    auto [end, error] = std::from_chars(first, last, value);
    // end != last rejects trailing text such as "12a"; a number outside int range comes back as an
    // error.
    if (error != std::errc() || end != last) return std::nullopt;
    if (value < -32768 || value > 32767) return std::nullopt;
    return value;
}

}  // namespace

SettingsRead parseSettings(const std::string& text) {
    std::string_view content = text;
    // The mark is dropped only at the very start of the text.
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) content.remove_prefix(kByteOrderMark.size());
    const auto values = firstThreeValues(content);
    if (values.size() < 3) {
        return {std::nullopt, std::string(kSettingsFileName) + " holds " +
                                  std::to_string(values.size()) +
                                  " of its three values (serial port, radio type, band)."};
    }
    // The names follow the order of the values: port, radio type, band.
    static const char* const names[3] = {"serial port", "radio type", "band"};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto number = wholeNumber(values[static_cast<size_t>(i)]);
        if (!number) {
            return {std::nullopt, std::string(kSettingsFileName) + ": the " + names[i] +
                                      " value " + quotedValue(values[static_cast<size_t>(i)]) +
                                      " is not a whole number."};
        }
        numbers[i] = *number;
    }
    return {Settings{numbers[0], numbers[1], numbers[2]}, {}};
}

SettingsRead readSettings(const std::filesystem::path& file) {
    const FileRead read = readBoundedFile(file, kSettingsFile);
    if (!read.ok) return {std::nullopt, read.error};
    if (read.overLimit) return {std::nullopt, tooLargeMessage(file, kSettingsFile)};
    return parseSettings(read.bytes);
}

std::string formatSettings(const Settings& settings) {
    std::string text;
    for (int value : {settings.portNumber, settings.radioType, settings.bandIndex}) {
        // -3 is written as "-3 \r\n" and 5 as " 5 \r\n": a sign or a blank, the digits, a blank
        // and CR LF.
        text += value < 0 ? "-" : " ";
        text += std::to_string(value < 0 ? -static_cast<long>(value) : value);
        text += " \r\n";
    }
    return text;
}

std::optional<std::string> writeSettings(const std::filesystem::path& file,
                                         const Settings& settings) {
    const FileResult written = replaceFileContents(file, formatSettings(settings));
    // An empty optional means the write succeeded.
    if (written.ok) return std::nullopt;
    return written.error;
}

}  // namespace qzt
