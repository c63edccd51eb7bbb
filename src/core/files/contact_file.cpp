/*
 * Reads contact.txt into the three About-window lines. readContactFile first checks that the name
 * exists, without following a link. It then reads at most kContactFile's bytes through
 * readBoundedFile and passes them to parseContacts. parseContacts takes the first three values and
 * normalizes the first two unquoted ones through generalValueText. A missing file, or one holding
 * fewer than three values, gives no lines rather than an error.
 */
#include "files/contact_file.h"

#include <vector>

#include "files/file_reading.h"
#include "files/value_list.h"
#include "image/number_reading.h"

namespace qzt {

// Takes an optional sign, digits, an optional point and more digits; any other character, or no
// digit at all, returns the value unchanged. Example: "-007.50" splits into whole "007" and
// fraction "50", trims to "7" and "5", and gives "-7.5".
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
    if (i != value.size() || (whole.empty() && fraction.empty())) return value;

    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.empty()) whole.push_back('0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = whole;
    if (!fraction.empty()) text += "." + fraction;
    // A zero keeps no sign: "-0.0" gives "0".
    if (negative && text != "0") text = "-" + text;
    return text;
}

std::optional<ContactLines> parseContacts(const std::string& content) {
    const std::vector<ListedValue> values = firstValues(content, 3, {.quotes = true});
    if (values.size() < 3) return std::nullopt;
    ContactLines lines;
    for (size_t k = 0; k < 3; ++k) {
        // Only unquoted values among the first two are normalized; a quoted value keeps its text,
        // and so does the third line.
        const bool general = k < 2 && !values[k].quoted;
        lines[k] = general ? generalValueText(values[k].text) : values[k].text;
    }
    return lines;
}

Result<std::optional<ContactLines>> readContactFile(const std::filesystem::path& file) {
    using ContactRead = Result<std::optional<ContactLines>>;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return ContactRead::success(std::nullopt);
    const Result<FileBytes> read = readBoundedFile(file, kContactFile);
    if (!read.ok) return ContactRead::failure(read.error);
    if (read.value.overLimit) return ContactRead::failure(tooLargeMessage(file, kContactFile));
    return ContactRead::success(parseContacts(read.value.bytes));
}

bool contactLinesReplacePicture(const ContactLines& lines) {
    // rfind at position 0 tests for a prefix, so an empty first line also replaces the picture.
    return lines[0].rfind("Contact", 0) != 0;
}

}  // namespace qzt
