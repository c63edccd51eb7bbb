/*
 * Reads contact.txt into three display lines. readContactFile reads the file with a size bound,
 * and parseContacts takes the first three values from firstThreeValues. The first two unquoted
 * values pass through generalValueText, which rewrites a plain decimal number in its shortest
 * form. A missing file gives no lines and no error, a failed or oversized read gives an error, and
 * fewer than three values gives no lines.
 */
#include "files/contact_file.h"

#include <cctype>
#include <vector>

#include "files/file_reading.h"
#include "image/number_reading.h"

namespace qzt {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

struct Value {
    std::string text;
    bool quoted = false;
};

// Reads values until three are found or the content ends.
std::vector<Value> firstThreeValues(const std::string& content) {
    std::vector<Value> values;
    size_t i = 0;
    const size_t n = content.size();
    while (values.size() < 3) {
        while (i < n && (isBlank(content[i]) || isLineEnd(content[i]))) ++i;
        if (i >= n) break;
        Value value;
        if (content[i] == '"') {
            value.quoted = true;
            ++i;
            while (i < n && content[i] != '"' && !isLineEnd(content[i])) value.text += content[i++];
            if (i < n && content[i] == '"') ++i;
            // Whatever follows the closing quote up to the separator is dropped.
            while (i < n && content[i] != ',' && !isLineEnd(content[i])) ++i;
        } else {
            while (i < n && content[i] != ',' && !isLineEnd(content[i])) value.text += content[i++];
            while (!value.text.empty() && isBlank(value.text.back())) value.text.pop_back();
        }
        // One comma is consumed per value, so "a,,b" gives "a", an empty value and "b".
        if (i < n && content[i] == ',') ++i;
        values.push_back(value);
    }
    return values;
}

}  // namespace

std::string generalValueText(const std::string& value) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    std::string whole;
    std::string fraction;
    while (i < value.size() && isDecimalDigit(value[i])) whole += value[i++];
    if (i < value.size() && value[i] == '.') {
        ++i;
        while (i < value.size() && isDecimalDigit(value[i])) fraction += value[i++];
    }
    // Anything but an optional sign, digits and one optional point with digits is returned
    // unchanged, for example "1e3", "." or "12 ".
    if (i != value.size() || (whole.empty() && fraction.empty())) return value;

    // "-007.500" becomes whole "7" and fraction "5", giving "-7.5"; "-0.0" gives "0", without a
    // sign.
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.empty()) whole.push_back('0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = whole;
    if (!fraction.empty()) text += "." + fraction;
    if (negative && text != "0") text = "-" + text;
    return text;
}

std::optional<ContactLines> parseContacts(const std::string& content) {
    const auto values = firstThreeValues(content);
    if (values.size() < 3) return std::nullopt;
    ContactLines lines;
    for (size_t k = 0; k < 3; ++k) {
        // The third value is never rewritten, and a quoted first or second value keeps its exact
        // text, so "\"007\"" stays "007".
        const bool general = k < 2 && !values[k].quoted;
        lines[k] = general ? generalValueText(values[k].text) : values[k].text;
    }
    return lines;
}

ContactRead readContactFile(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link does not count as missing. A
    // status error also yields a status that exists() rejects, which is treated as missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    const FileRead read = readBoundedFile(file, kContactFile);
    if (!read.ok) return {std::nullopt, read.error};
    if (read.overLimit) return {std::nullopt, tooLargeMessage(file, kContactFile)};
    return {parseContacts(read.bytes), {}};
}

bool contactLinesReplacePicture(const ContactLines& lines) {
    // rfind with position 0 tests only for a prefix; an empty first line also replaces the
    // picture.
    return lines[0].rfind("Contact", 0) != 0;
}

}  // namespace qzt
