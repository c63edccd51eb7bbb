#pragma once
// Lenient reading of numbers typed by the user: blanks are ignored wherever
// they stand, reading stops at the first character that cannot continue the
// number, and a text without a leading number reads as 0. A number is an
// optional sign, digits and one full stop (no exponent); the full stop is the
// decimal separator whatever the locale. Absurdly long numbers saturate.
#include <algorithm>
#include <string>
#include <string_view>

namespace qzt {

// '0'..'9', whatever the locale.
constexpr bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// At least one character, and each of them isDecimalDigit.
constexpr bool isDecimalText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDecimalDigit);
}

double readNumber(std::string_view text);

// Shortest decimal text of value with a full stop (5, 1.5, 0.0625).
std::string shortestDecimal(double value);

}  // namespace qzt
