/*
 * Splits content into at most count values in one pass from left to right, and stops early when
 * the content runs out.
 */
#include "files/value_list.h"

namespace qzt {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || isLineEnd(c); }

}  // namespace

std::vector<ListedValue> firstValues(std::string_view content, std::size_t count, ValueListOptions options) {
    std::vector<ListedValue> values;
    std::size_t i = 0;
    const std::size_t n = content.size();
    while (values.size() < count) {
        while (i < n && (isBlank(content[i]) || isLineEnd(content[i]))) ++i;
        // Only blanks or line ends were left, so trailing blank lines add no value.
        if (i >= n) break;
        ListedValue value;
        if (options.quotes && content[i] == '"') {
            value.quoted = true;
            ++i;
            while (i < n && content[i] != '"' && !isLineEnd(content[i])) value.text += content[i++];
            // An unclosed quote ends at the line end, and that line end then acts as the
            // separator.
            if (i < n && content[i] == '"') ++i;
            while (i < n && !isSeparator(content[i])) ++i;
        } else {
            while (i < n && !isSeparator(content[i])) value.text += content[i++];
            while (!value.text.empty() && isBlank(value.text.back())) value.text.pop_back();
        }
        // Only a comma is taken here; a line end is skipped at the start of the next value. So
        // "a,,b" gives "a", "" and "b".
        if (i < n && content[i] == ',') ++i;
        values.push_back(std::move(value));
    }
    return values;
}

}  // namespace qzt
