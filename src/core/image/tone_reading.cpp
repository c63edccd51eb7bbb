/*
 * Reads a tone from a cell's free text into a ToneReading, and words the refusal when the tone
 * does not fit. readTone trims the text, then tries carrier words (in an Any column only), then
 * DCS spellings, then CTCSS in hertz. Each reader rewrites the text into the tone table's spelling
 * in named and looks it up through withCode. The verdict stays Empty until a reader claims the
 * text, which is how readTone knows to fall through from DCS to CTCSS. toneRefusal builds one
 * sentence from the verdict, the column and named.
 */
#include "image/tone_reading.h"

#include <cstdint>

#include "image/number_reading.h"
#include "image/tone_table.h"

namespace qzt {

namespace {

constexpr std::string_view kCarrierWords[] = {"carrier", "off", "none"};

// Lowering is ASCII only, so the comparisons below do not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered; prefix is compared as it stands, so it must already be lower case.
bool startsWithLetters(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// Equal length plus a matching prefix means the two are equal ignoring case: "OFF" matches "off".
bool sameLetters(std::string_view a, std::string_view b) { return a.size() == b.size() && startsWithLetters(a, b); }

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // Trims only blanks, tabs and line ends; text that is all blanks gives an empty view.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

ToneReading withCode(ToneReading reading, std::string tableText) {
    reading.code = toneCodeFor(tableText);
    // A spelling that reads but is missing from the table becomes NotOnRadio rather than
    // Unreadable.
    reading.verdict = reading.code >= 0 ? ToneVerdict::Tone : ToneVerdict::NotOnRadio;
    return reading;
}

// "D023N", "d-23", "DCS 023", "023" (where the column says DCS).
ToneReading readDcs(ToneReading reading, std::string_view text, bool bareDigitsAreDcs) {
    bool marked = false;
    // "dcs" is tried before "d", so "DCS 023" loses all three letters rather than just the first.
    if (startsWithLetters(text, "dcs")) {
        text.remove_prefix(3);
        marked = true;
    } else if (startsWithLetters(text, "d")) {
        text.remove_prefix(1);
        marked = true;
    }
    // One '-' or blank after the mark is dropped, so "d-23" and "DCS 023" both reach their digits.
    if (marked && !text.empty() && (text.front() == '-' || text.front() == ' ')) text.remove_prefix(1);
    char polarity = 'n';
    // A trailing n, i or r is taken as the polarity and also marks the text as DCS, so "023N"
    // reads as DCS even in an Any column.
    if (!text.empty() && (lower(text.back()) == 'n' || lower(text.back()) == 'i' || lower(text.back()) == 'r')) {
        polarity = lower(text.back());
        text.remove_suffix(1);
        marked = true;
    }
    // Unmarked text in an Any column returns with the verdict still Empty, which tells readTone to
    // try CTCSS; in a DCS column bare digits go on as a code.
    if (!marked && !bareDigitsAreDcs) return reading;
    // More than three digits is unreadable rather than cut short: "0231" is refused.
    if (!isDecimalText(text) || text.size() > 3) {
        reading.verdict = ToneVerdict::Unreadable;
        return reading;
    }
    // Digits are padded to three after "D-": "d-23" becomes "D-023", the table's own spelling.
    reading.named = "D-" + std::string(3 - text.size(), '0') + std::string(text);
    // A polarity of i or r is refused before any lookup, with named already set for the message.
    if (polarity != 'n') {
        reading.verdict = ToneVerdict::InvertedDcs;
        return reading;
    }
    std::string tableText = reading.named;
    return withCode(std::move(reading), std::move(tableText));
}

// "67", "67.0", "67,0", "67.0 Hz": a whole number of tenths of a hertz.
ToneReading readCtcss(ToneReading reading, std::string_view text) {
    // A trailing "Hz" in any case is cut off and the blank before it trimmed: "67.0 Hz" becomes
    // "67.0".
    if (text.size() >= 2 && sameLetters(text.substr(text.size() - 2), "hz")) text = trimmed(text.substr(0, text.size() - 2));
    const auto separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    std::string_view fraction = separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    while (fraction.size() > 1 && fraction.back() == '0') fraction.remove_suffix(1);
    if (!isDecimalText(whole) || whole.size() > 4 || fraction.size() > 1 ||
        (!fraction.empty() && !isDecimalText(fraction))) {
        reading.verdict = ToneVerdict::Unreadable;
        return reading;
    }
    std::int64_t tenths = 0;
    for (const char c : whole) tenths = tenths * 10 + (c - '0');
    tenths = tenths * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
    // Zero, and anything above 10000 tenths (1000.0 Hz), is unreadable rather than merely not on
    // the radio; "1234.5" gives 12345 tenths and is refused here.
    if (tenths == 0 || tenths > 10'000) {
        reading.verdict = ToneVerdict::Unreadable;
        return reading;
    }
    // named is rebuilt from the number, so "067" and "67,0" both become "67.0".
    reading.named = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    std::string tableText = reading.named;
    // The table right-aligns CTCSS tones in five characters, so "67.0" is looked up as " 67.0",
    // and "100.0" needs no padding.
    if (tableText.size() < 5) tableText.insert(0, 5 - tableText.size(), ' ');
    return withCode(std::move(reading), std::move(tableText));
}

}  // namespace

std::string_view toneSpellings() {
    return "carrier (or Off, none), a CTCSS tone in Hz (67.0, 67, 67.0 Hz) or a DCS code (D-023, D023N, D023)";
}

ToneReading readTone(std::string_view cell, ToneColumn column) {
    ToneReading reading;
    const std::string_view text = trimmed(cell);
    reading.text = std::string(text);
    if (text.empty()) return reading;
    if (column == ToneColumn::Any) {
        // Carrier words count only in an Any column; in a CTCSS or DCS column "off" fails as an
        // ordinary value and is unreadable.
        for (const std::string_view word : kCarrierWords) {
            if (sameLetters(text, word)) {
                reading.named = "carrier";
                return withCode(std::move(reading), "carrier");
            }
        }
    }
    if (column != ToneColumn::Ctcss) {
        // readDcs works on a copy. Its result is kept when it claimed the text or the column is
        // DCS; otherwise the untouched reading goes on to the CTCSS reader.
        ToneReading dcs = readDcs(reading, text, column == ToneColumn::Dcs);
        if (dcs.verdict != ToneVerdict::Empty || column == ToneColumn::Dcs) return dcs;
    }
    return readCtcss(std::move(reading), text);
}

std::string toneRefusal(const ToneReading& reading, std::string_view columnName, ToneColumn column) {
    const std::string name = std::string(columnName) + ": ";
    const std::string quoted = "\"" + reading.text + "\"";
    switch (reading.verdict) {
    case ToneVerdict::Tone: return {};
    case ToneVerdict::Empty: return name + "empty; write " + std::string(toneSpellings());
    case ToneVerdict::Unreadable:
        if (column == ToneColumn::Ctcss) return name + quoted + " is not a tone in Hz";
        if (column == ToneColumn::Dcs) return name + quoted + " is not a DCS code";
        return name + quoted + " is not a tone; write " + std::string(toneSpellings());
    case ToneVerdict::NotOnRadio:
        if (column == ToneColumn::Ctcss) return name + reading.named + " Hz is not a CTCSS tone the scanner knows";
        // substr(2) drops the "D-", so a DCS column names the bare code: "D-017" is reported as
        // "017".
        if (column == ToneColumn::Dcs) return name + reading.named.substr(2) + " is not a DCS code the scanner knows";
        return name + reading.named + " is not a tone the scanner knows";
    case ToneVerdict::InvertedDcs:
        // The message quotes the cell as written, with the normalized code in parentheses: "D023I"
        // ends with "(D-023)".
        return name + reading.text + " is an inverted DCS code; the scanner decodes normal polarity only (" +
               reading.named + ")";
    }
    return {};
}

}  // namespace qzt
