/*
 * Parses the text after "radio:" into a target. Plain digits, or COM or com followed by digits,
 * become a numbered port named "COMn", and any other text is taken as a device path.
 */
#include "cli/radio_target.h"

#include "image/number_reading.h"

namespace qzt::cli {

namespace {

std::optional<int> portNumberOf(const std::string& digits) {
    // More than two digits is refused before stoi, so the number cannot overflow: "007" is
    // refused, while "07" gives 7.
    if (digits.size() > 2 || !isDecimalText(digits)) return std::nullopt;
    const int n = std::stoi(digits);
    if (n < 1 || n > 99) return std::nullopt;
    return n;
}

}  // namespace

std::optional<RadioTarget> parseRadioTarget(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string digits;
    if (isDecimalText(text)) {
        digits = text;
    } else if (text.size() > 3 && (text.rfind("COM", 0) == 0 || text.rfind("com", 0) == 0) &&
               isDecimalText(text.substr(3))) {
        digits = text.substr(3);
    } else {
        return RadioTarget{0, text, text};
    }
    const std::optional<int> n = portNumberOf(digits);
    if (!n) return std::nullopt;
    return RadioTarget{*n, {}, "COM" + std::to_string(*n)};
}

}  // namespace qzt::cli
