#pragma once
// Comma-separated records as spreadsheets and CHIRP write them: fields in
// double quotes may hold commas, line ends and doubled quotes; lines end in
// CR LF, LF or CR. Every record knows the physical line it starts on, so
// messages can point into the file.
#include <string>
#include <string_view>
#include <vector>

namespace qzt {

struct CsvRecord {
    int line = 0;  // physical line of the record's first character, from 1
    std::vector<std::string> fields;
};

struct CsvReading {
    std::vector<CsvRecord> records;  // blank lines left out
    int unclosedQuoteLine = 0;       // line of a quoted field the text ends inside; 0 when none
};

// Reads every record of text: UTF-8, with or without its byte order mark, or
// UTF-16 of either byte order with its mark (what spreadsheets save as
// "Unicode text"), whose fields come back as UTF-8.
CsvReading readCsvRecords(std::string_view text);

// One record: fields joined by commas, a field quoted when it holds a comma,
// a quote or a line end.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace qzt
