/*
 * Splits CSV text into records of fields and writes one line of fields back. readCsvRecords first
 * normalises the encoding: text after a UTF-16 byte order mark is decoded to UTF-8, and a UTF-8
 * mark is dropped. It then walks the bytes once, tracking whether it is inside quotes and which
 * physical line it is on. Each record therefore carries the line where it starts, and an unclosed
 * quote reports the line where it opened. csvLine quotes only the fields that need it.
 */
#include "plan/csv_records.h"

namespace qzt {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

bool isBlankRecord(const CsvRecord& record) { return record.fields.size() == 1 && record.fields[0].empty(); }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte order mark; a broken surrogate pair or an odd last
// byte becomes U+FFFD, so a message can still point at its line.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t c = unit(i);
        // A high surrogate pairs only with a following low one: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. Any unpaired half falls through to the replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
    }
    // An odd byte count leaves one byte unread, which becomes a single U+FFFD.
    if (i < bytes.size()) appendUtf8(out, kReplacement);
    return out;
}
}  // namespace

CsvReading readCsvRecords(std::string_view text) {
    std::string decoded;
    const bool bigEndian = text.substr(0, kBigEndianMark.size()) == kBigEndianMark;
    if (bigEndian || text.substr(0, kLittleEndianMark.size()) == kLittleEndianMark) {
        // Both UTF-16 marks are two bytes long, so one skip serves either order; decoded holds the
        // bytes that text now views and lives until the function returns.
        decoded = utf8FromUtf16(text.substr(kLittleEndianMark.size()), bigEndian);
        text = decoded;
    } else if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }

    CsvReading reading;
    CsvRecord record;
    std::string field;
    int line = 1;
    bool quoted = false;      // inside a quoted field
    bool recordOpen = false;  // something of the current record has been read
    bool fieldQuoted = false; // the field was quoted: an empty one still counts
    int quoteLine = 0;        // where the open quoted field began

    auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
        fieldQuoted = false;
    };
    auto endRecord = [&] {
        const bool lastQuoted = fieldQuoted;
        endField();
        // A record that is one empty field is a blank line and is dropped, unless that field was
        // quoted: a line holding only "" stays as one empty field.
        if (!isBlankRecord(record) || lastQuoted) reading.records.push_back(std::move(record));
        record = CsvRecord{};
        recordOpen = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!recordOpen) {
            record.line = line;
            recordOpen = true;
        }
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
                continue;
            }
            // A line end inside quotes belongs to the field but still advances the line count,
            // with CR LF counted once, so later records keep their physical lines.
            if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
            field += c;
            continue;
        }
        // A quote opens a quoted field only at the field's start; anywhere else it is kept as an
        // ordinary character.
        if (c == '"' && field.empty()) {
            quoted = true;
            fieldQuoted = true;
            quoteLine = line;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
            ++line;
        } else {
            field += c;
        }
    }
    if (quoted) reading.unclosedQuoteLine = quoteLine;
    // A last record without a line end is still closed; after an unclosed quote, it holds
    // everything read since that quote.
    if (recordOpen) endRecord();
    return reading;
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        const std::string& field = fields[i];
        // Example: say "hi" is written as "say ""hi""", while a field with no comma, quote, CR or
        // LF is written bare.
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace qzt
