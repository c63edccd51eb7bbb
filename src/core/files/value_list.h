#pragma once
// The leading values of a small settings-like file (Config.ini, contact.txt).
// Commas and line ends separate values; blanks and line ends before a value
// are skipped and blanks after it dropped, so an empty or blank line is no
// value, while an empty field between two commas is one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qzt {

struct ListedValue {
    std::string text;
    bool quoted = false;  // it stood in double quotes
};

struct ValueListOptions {
    // A value opening with a double quote runs to the closing quote or the
    // line end, commas and blanks included; whatever follows the closing
    // quote up to the separator is dropped. Without it a quote is text.
    bool quotes = false;
};

// The first count values of content; fewer when the content ends before.
std::vector<ListedValue> firstValues(std::string_view content, std::size_t count,
                                     ValueListOptions options = {});

}  // namespace qzt
