#include "plan/csv_records.h"

namespace qzt {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlankRecord(const CsvRecord& record) { return record.fields.size() == 1 && record.fields[0].empty(); }
}  // namespace

CsvReading readCsvRecords(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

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
            if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
            field += c;
            continue;
        }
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
    if (recordOpen) endRecord();
    return reading;
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        const std::string& field = fields[i];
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
