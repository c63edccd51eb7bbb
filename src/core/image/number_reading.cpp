#include "image/number_reading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace qzt {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

double readNumber(std::string_view text) {
    // Gather sign, digits and one full stop, skipping blanks; the number is
    // then converted with from_chars, which never consults the locale.
    std::string number;
    bool negative = false;
    bool signSeen = false;
    bool pointSeen = false;
    for (const char c : text) {
        if (isBlank(c)) continue;
        if ((c == '+' || c == '-') && !signSeen && number.empty()) {
            signSeen = true;
            negative = c == '-';
            continue;
        }
        if (isDecimalDigit(c)) {
            number += c;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            number += c;
        } else {
            break;
        }
    }
    if (number.find_first_of("0123456789") == std::string::npos) return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Beyond what a double holds: saturate rather than fail, since any
        // text reads as some number. A tiny fraction underflows to 0.
        const bool wholePartNonZero =
            number.find_first_of("123456789") < number.find('.');
        value = wholePartNonZero ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -value : value;
}

std::string shortestDecimal(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

}  // namespace qzt
