// The channel plan: CHIRP's CSV both ways, the printable page, plan files.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "files/config_file.h"
#include "image/radio_models.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "plan/channel_plan_csv.h"
#include "plan/channel_plan_file.h"
#include "plan/channel_plan_html.h"
#include "plan/csv_records.h"
#include "support/scratch_folder.h"

#if __has_include(<sys/stat.h>)
#include <sys/stat.h>
// Defined only where sys/stat.h exists, and it gates the FIFO check at the end of the plan file
// test.
#define QZT_HAVE_MKFIFO 1
#endif

namespace qzt {
namespace {

namespace fs = std::filesystem;

// CHIRP's 21 columns in its own order. Export writes this line, the error cases prefix it, and the
// missing-Frequency error quotes it whole.
const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

const Band& uhf() { return *bandFor(1); }  // 440-470 MHz

// Reads a default image from the source tree's data folder and decodes its fields. EXPECT rather
// than ASSERT, because gtest's ASSERT macros only work in functions that return void.
Configuration defaultFields(const char* file = "default_9160UHF.qzt") {
    LineBuffer lines;
    EXPECT_TRUE(readLines(fs::path(QZT_SOURCE_DIR) / "data" / file, lines).ok);
    ScannerImage image;
    EXPECT_TRUE(ExtractPackets16(lines, image).ok);
    return decodeConfiguration(image);
}

// Tones are indexed by channel number, not list position. at() throws on a number past the table.
void setTone(Configuration& fields, int channel, const std::string& tone) {
    fields.tones.at(static_cast<std::size_t>(channel)) = static_cast<std::uint8_t>(toneCodeFor(tone));
}

// Tone texts in list order, looked up by each entry's number. stoi throws on text that is not a
// number, such as "A5FF", so this is only used on plain-number lists.
std::vector<std::string> tonesOf(const Configuration& fields) {
    std::vector<std::string> tones;
    for (const std::string& number : fields.channels) tones.push_back(toneText(fields, std::stoi(number)));
    return tones;
}

// Expected rows: Location counts from 1. Frequencies have six decimals, for example 0400 at 440 +
// 5 = 445.000000. The Tone column is empty for carrier, TSQL for CTCSS and DTCS for DCS. The
// unused tone columns still hold 88.5 and 023. The priority channel gets P under Skip. Lines end
// in CR LF.
TEST(ChirpExport, RowsCarryEveryColumnCHIRPNeeds) {
    Configuration fields = defaultFields();
    setTone(fields, 400, " 88.5");
    setTone(fields, 800, "D-023");
    fields.priorityScanChannel = "1200";
    const PlanExport plan = exportChirpCsv(fields, uhf());
    EXPECT_TRUE(plan.skipped.empty());
    EXPECT_EQ(plan.text,
              kHeader + "\r\n"
              "1,0000,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,,,,,\r\n"
              "2,0400,445.000000,,0.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,,,,,\r\n"
              "3,0800,450.000000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,,,,,\r\n"
              "4,1200,455.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,P,5.0W,,,,,\r\n");
}

// "A5FF" is no channel number, so it is reported in skipped and left out. The next row keeps
// Location 3, its place in the list. Band 5 starts at 210, so 0001 is 210.012500.
TEST(ChirpExport, TonesGoIntoTheirColumnsAndOddEntriesAreLeftOut) {
    Configuration fields = defaultFields();
    fields.channels = {"0001", "A5FF", "2399"};
    setTone(fields, 1, "250.3");
    setTone(fields, 2399, "D-754");
    const PlanExport plan = exportChirpCsv(fields, *bandFor(5));
    EXPECT_EQ(plan.skipped, std::vector<std::string>{"A5FF"});
    const CsvReading rows = readCsvRecords(plan.text);
    // Header plus the two exported rows.
    ASSERT_EQ(rows.records.size(), 3u);
    EXPECT_EQ(rows.records[1].fields, (std::vector<std::string>{"1", "0001", "210.012500", "", "0.000000", "TSQL",
                                                                "250.3", "250.3", "023", "NN", "023", "Tone->Tone",
                                                                "NFM", "12.50", "", "5.0W", "", "", "", "", ""}));
    EXPECT_EQ(rows.records[2].fields[0], "3") << "Location is the place in the list";
    EXPECT_EQ(rows.records[2].fields[2], "239.987500");
    EXPECT_EQ(rows.records[2].fields[5], "DTCS");
    EXPECT_EQ(rows.records[2].fields[8], "754");
    EXPECT_EQ(rows.records[2].fields[10], "754");
}

// The parameter is a band index, so the round trip runs in every band.
class RoundTrip : public ::testing::TestWithParam<int> {};

// The list is out of numeric order and mixes carrier, CTCSS and DCS tones, to show the import
// keeps both the order and each tone.
TEST_P(RoundTrip, ExportThenImportGivesTheSameChannelsAndTones) {
    const Band& band = *bandFor(GetParam());
    Configuration source = defaultFields();
    source.channels = {"2399", "0000", "1200", "0001", "0777", "2000"};
    setTone(source, 2399, " 67.0");
    setTone(source, 0, "250.3");
    setTone(source, 1200, "D-023");
    setTone(source, 1, "D-754");
    setTone(source, 777, "carrier");
    setTone(source, 2000, "123.0");
    source.priorityScanChannel = "0777";

    const PlanImport plan = importChirpCsv(exportChirpCsv(source, band).text, "plan.csv", band);
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(plan.notes, std::vector<std::string>{"plan.csv:6: Skip: channel 0777 is marked P (priority); an import "
                                                   "leaves the Priority Scan Channel as it is"});

    // The target is a different default image. Applying a plan replaces the channel list and the
    // named channels' tones, and nothing else.
    Configuration target = defaultFields("default_9140VHF.qzt");
    setTone(target, 5, "D-031");  // a channel the plan does not name keeps its tone
    const Configuration before = target;
    ASSERT_TRUE(applyChannelPlan(plan, target));
    EXPECT_EQ(target.channels, source.channels);
    EXPECT_EQ(tonesOf(target), tonesOf(source));
    EXPECT_EQ(target.tones[5], before.tones[5]);
    EXPECT_EQ(target.squelchSetting, before.squelchSetting);
    EXPECT_EQ(target.priorityScanChannel, before.priorityScanChannel);
    EXPECT_EQ(target.fmPresets, before.fmPresets);
}

// Tests are named by base MHz, for example Band440.
INSTANTIATE_TEST_SUITE_P(EveryBand, RoundTrip, ::testing::Range(0, kBandCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Band" + std::to_string(bandFor(info.param)->baseMHz);
                         });

TEST(ChirpImport, TakesACsvAsCHIRPWritesIt) {
    // Made by hand after CHIRP's rules: Location from 0, quoted names, every
    // tone mode, a transceiver's duplex and power, LF line ends.
    const std::string csv =
        kHeader + "\n"
        "0,\"Repeater, north\",445.000000,+,5.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\n"
        "1,Fire,452.512500,,0.000000,TSQL,88.5,156.7,023,NN,023,Tone->Tone,NFM,12.50,S,5.0W,\"said \"\"hi\"\"\",,,,\n"
        "2,Ambulance,453.25,,0.000000,DTCS,88.5,88.5,071,RN,023,Tone->Tone,NFM,12.50,P,High,,,,,\n"
        "3,Cross,460.000000,,0.000000,Cross,88.5,131.8,023,NN,432,DTCS->DTCS,FM,12.50,,5.0W,,,,,\n"
        "4,CrossTone,460.012500,,0.000000,Cross,88.5,131.8,023,NN,432,DTCS->Tone,FM,12.50,,5.0W,,,,,\n"
        "5,CrossOpen,460.025000,,0.000000,Cross,88.5,131.8,023,NN,432,Tone->,FM,12.50,,5.0W,,,,,\n"
        "6,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,12.50,,5.0W,,CQCQCQ,,,\n";
    // The channel comes from the frequency alone: 452.5125 is 12.5125 / 0.0125 = 1001 on 440. A
    // transmit-only Tone becomes carrier. TSQL takes cToneFreq. DTCS takes DtcsCode, with RN
    // accepted. Cross takes the receive side: RxDtcsCode for →DTCS, cToneFreq for →Tone, carrier
    // for "Tone->". Every ignored column gets one note, tagged with its line.
    const PlanImport plan = importChirpCsv(csv, "plan.csv", uhf());
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"0400", "1001", "1060", "1600", "1601", "1602", "0000"}));
    EXPECT_EQ(plan.tones,
              (std::vector<std::string>{"carrier", "156.7", "D-071", "D-432", "131.8", "carrier", "carrier"}));
    EXPECT_EQ(plan.notes,
              (std::vector<std::string>{
                  "plan.csv:2: Tone: a transmit tone (Tone) does not apply to a scanner; such channels are taken as "
                  "carrier",
                  "plan.csv:2: Name: ignored; the scanner knows its channels by number only",
                  "plan.csv:2: Duplex: ignored; the scanner does not transmit",
                  "plan.csv:2: Offset: ignored; the scanner does not transmit",
                  "plan.csv:3: Skip: ignored; the scanner scans every listed channel",
                  "plan.csv:3: Comment: ignored; the scanner keeps no comments",
                  "plan.csv:4: Skip: channel 1060 is marked P (priority); an import leaves the Priority Scan Channel "
                  "as it is",
                  "plan.csv:8: Mode: AM is ignored; the scanner receives FM",
                  "plan.csv:8: URCALL: ignored; digital voice does not apply to the scanner"}));
}

TEST(ChirpImport, ReadsQuotedLineEndsByteOrderMarkAndColumnsInAnyOrder) {
    const std::string csv =
        "\xEF\xBB\xBF" "Frequency,Comment,tone,CTONEFREQ,Bandwidth\r\n"
        "\r\n"
        "440.0125,\"first\r\nsecond\",TSQL,71.9,25kHz\r\n"
        "440.1,,,,\r\n"
        "440.02,x,,,\r\n";
    const PlanImport plan = importChirpCsv(csv, "plan.csv", uhf());
    EXPECT_EQ(plan.errors, std::vector<std::string>{"plan.csv:6: Frequency: 440.020000 MHz is not on the 12.5 kHz "
                                                    "raster; the nearest channel is 0002 (440.025000 MHz)"});
    EXPECT_EQ(plan.notes.front(), "plan.csv:1: column \"Bandwidth\" is not one of CHIRP's; ignored");
    EXPECT_TRUE(plan.channels.empty()) << "nothing is taken from a plan with errors";
}

// name labels the instance and is all PrintTo prints.
struct ErrorCase {
    const char* name;
    std::string rows;  // after the header line
    std::vector<std::string> errors;
};

// gtest finds PrintTo through argument-dependent lookup, so failures show the case's name, not its
// bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class ImportError : public ::testing::TestWithParam<ErrorCase> {};

// One 21-column row. dtcs fills both DtcsCode and RxDtcsCode, and the defaults describe a carrier
// channel.
std::string row(const std::string& frequency, const std::string& tone = "", const std::string& ctone = "88.5",
                const std::string& dtcs = "023", const std::string& polarity = "NN", const std::string& cross = "Tone->Tone") {
    return "1,," + frequency + ",,0.000000," + tone + ",88.5," + ctone + "," + dtcs + "," + polarity + "," + dtcs +
           "," + cross + ",NFM,12.50,,5.0W,,,,,\r\n";
}

// Any error must leave plan.channels empty, and applyChannelPlan must refuse and leave the
// channels and tones untouched.
TEST_P(ImportError, IsReportedWithItsLineAndNothingIsTaken) {
    const PlanImport plan = importChirpCsv(kHeader + "\r\n" + GetParam().rows, "plan.csv", uhf());
    EXPECT_EQ(plan.errors, GetParam().errors);
    EXPECT_TRUE(plan.channels.empty());
    Configuration fields = defaultFields();
    const Configuration before = fields;
    EXPECT_FALSE(applyChannelPlan(plan, fields));
    EXPECT_EQ(fields.channels, before.channels);
    EXPECT_EQ(fields.tones, before.tones);
}

// n rows on consecutive channels from 440.0 MHz, all distinct, so only their count can raise an
// error.
std::string manyRows(int n) {
    std::string rows;
    for (int i = 0; i < n; ++i) rows += row(megahertzText(440'000'000 + 12'500 * i));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportError,
    ::testing::Values(
        ErrorCase{"OutsideTheBand", row("455.0") + row("162.55"),
                  {"plan.csv:3: Frequency: 162.550000 MHz is outside band 440-470 MHz"}},
        ErrorCase{"AtTheUpperEdge", row("470.000000"), {"plan.csv:2: Frequency: 470.000000 MHz is outside band 440-470 MHz"}},
        ErrorCase{"OffTheRaster", row("455.006"),
                  {"plan.csv:2: Frequency: 455.006000 MHz is not on the 12.5 kHz raster; the nearest channel is 1200 "
                   "(455.000000 MHz)"}},
        ErrorCase{"NotAFrequency", row("4 55") + row("") + row("-440") + row("."),
                  {"plan.csv:2: Frequency: \"4 55\" is not a frequency in MHz",
                   "plan.csv:3: Frequency: empty; every row needs the channel's frequency in MHz",
                   "plan.csv:4: Frequency: \"-440\" is not a frequency in MHz",
                   "plan.csv:5: Frequency: \".\" is not a frequency in MHz"}},
        ErrorCase{"ChannelTwice", row("455.0") + row("445.0") + row("455.000000"),
                  {"plan.csv:4: Frequency: channel 1200 (455.000000 MHz) is already on line 2"}},
        ErrorCase{"UnknownCtcss", row("455.0", "TSQL", "69.3") + row("455.0125", "TSQL", "x") +
                                      row("455.025", "TSQL", ""),
                  {"plan.csv:2: cToneFreq: 69.3 Hz is not a CTCSS tone the scanner knows",
                   "plan.csv:3: cToneFreq: \"x\" is not a tone in Hz",
                   "plan.csv:4: cToneFreq: empty; TSQL needs a tone in Hz"}},
        ErrorCase{"UnknownDcs", row("455.0", "DTCS", "88.5", "017") + row("455.0125", "DTCS", "88.5", "23a"),
                  {"plan.csv:2: DtcsCode: 017 is not a DCS code the scanner knows",
                   "plan.csv:3: DtcsCode: \"23a\" is not a DCS code"}},
        ErrorCase{"InvertedDcs", row("455.0", "DTCS", "88.5", "023", "NR") + row("455.0125", "DTCS", "88.5", "023", "X"),
                  {"plan.csv:2: DtcsPolarity: NR receives inverted DCS; the scanner decodes normal polarity only "
                   "(NN or RN)",
                   "plan.csv:3: DtcsPolarity: \"X\" is not a polarity (NN, NR, RN or RR)"}},
        ErrorCase{"UnknownModes", row("455.0", "Squelch") + row("455.0125", "Cross", "88.5", "023", "NN", "Tone=>DTCS"),
                  {"plan.csv:2: Tone: \"Squelch\" is not a tone mode (empty, Tone, TSQL, DTCS or Cross)",
                   "plan.csv:3: CrossMode: \"Tone=>DTCS\" is not a cross mode (such as Tone->DTCS)"}},
        ErrorCase{"MoreThanFiftyRows", manyRows(52),
                  {"plan.csv:52: more than 50 channels; the scanner holds at most 50"}},
        ErrorCase{"LinesInsideQuotesCount", "1,\"two\r\nlines\",440.0,,,,,,,,,,,,,5.0W,,,,,\r\n" + row("480.0"),
                  {"plan.csv:4: Frequency: 480.000000 MHz is outside band 440-470 MHz"}},
        ErrorCase{"UnclosedQuote", row("440.0") + "2,\"open,440.0125\r\n" + row("440.025"),
                  {"plan.csv:3: a quoted field is not closed; the rest of the file is inside it",
                   "plan.csv:3: Frequency: empty; every row needs the channel's frequency in MHz"}},
        ErrorCase{"HeaderOnly", "", {"plan.csv: no channels: the file has a header line but no rows"}},
        ErrorCase{"EveryProblemInLineOrder", row("162.55") + row("440.0", "TSQL", "1.0") + manyRows(49) + row("440.0"),
                  {"plan.csv:2: Frequency: 162.550000 MHz is outside band 440-470 MHz",
                   "plan.csv:3: cToneFreq: 1.0 Hz is not a CTCSS tone the scanner knows",
                   "plan.csv:4: Frequency: channel 0000 (440.000000 MHz) is already on line 3",
                   "plan.csv:52: more than 50 channels; the scanner holds at most 50",
                   "plan.csv:53: Frequency: channel 0000 (440.000000 MHz) is already on line 3"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// An empty file and a header without a Frequency column give different errors. The second quotes
// kHeader as the line to start with.
TEST(ChirpImport, FilesThatAreNoPlan) {
    EXPECT_EQ(importChirpCsv("", "plan.csv", uhf()).errors,
              std::vector<std::string>{"plan.csv: no channel plan: the file is empty"});
    const PlanImport noFrequency = importChirpCsv("Location,Name\r\n1,x\r\n", "p.csv", uhf());
    ASSERT_EQ(noFrequency.errors.size(), 1u);
    EXPECT_EQ(noFrequency.errors[0], "p.csv:1: no Frequency column; a channel plan in CHIRP's columns starts with the "
                                     "line " + kHeader);
}

TEST(CsvRecords, QuotedFieldsReadBackAsWritten) {
    const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\r\nlines", "", "cr\ronly"};
    // Fields holding a comma, a quote, CR or LF are quoted, with quotes doubled. An empty field
    // stays bare.
    const std::string line = csvLine(fields);
    EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",,\"cr\ronly\"");
    const CsvReading reading = readCsvRecords(line + "\rnext\n\"\"\n");
    ASSERT_EQ(reading.records.size(), 3u);
    EXPECT_EQ(reading.records[0].fields, fields);
    EXPECT_EQ(reading.records[1].line, 4) << "CR LF, then a lone CR, each end a line";
    EXPECT_EQ(reading.records[2].fields, std::vector<std::string>{""}) << "a quoted empty field is a record";
}

// text as UTF-16 of one byte order, with its byte order mark.
std::string utf16(const std::u16string& text, bool bigEndian) {
    // Starts with the mark for the chosen byte order, then writes each UTF-16 unit's two bytes in
    // that order. A character outside the first plane passes as its two surrogate units.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(CsvRecords, Utf16OfEitherByteOrderAndUtf8WithItsMarkReadAlike) {
    // "Zürich", a word outside the first plane, and a quoted line end.
    const std::u16string text = u"Frequency,Name\r\n440.0,Z\u00FCrich \U0001F4FB\r\n\"a\r\nb\",x\r\n";
    const std::string utf8 = "Frequency,Name\r\n440.0,Z\xC3\xBCrich \xF0\x9F\x93\xBB\r\n\"a\r\nb\",x\r\n";
    const CsvReading expected = readCsvRecords(utf8);
    ASSERT_EQ(expected.records.size(), 3u);
    // All three encodings must give the same fields and the same line numbers, with the quoted
    // line end counted.
    for (const std::string& encoded : {utf16(text, false), utf16(text, true), "\xEF\xBB\xBF" + utf8}) {
        const CsvReading reading = readCsvRecords(encoded);
        ASSERT_EQ(reading.records.size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(reading.records[r].fields, expected.records[r].fields);
            EXPECT_EQ(reading.records[r].line, expected.records[r].line);
        }
    }
    // A broken pair or an odd last byte still leaves the rest readable.
    const CsvReading broken = readCsvRecords(utf16(u"a,\xD800,b\r\n", false) + "x");
    ASSERT_EQ(broken.records.size(), 2u);
    EXPECT_EQ(broken.records[0].fields, (std::vector<std::string>{"a", "\xEF\xBF\xBD", "b"}));
    EXPECT_EQ(broken.records[1].fields, std::vector<std::string>{"\xEF\xBF\xBD"});

    const PlanImport plan = importChirpCsv(utf16(u"Location,Frequency\r\n1,440.0125\r\n", false), "p.csv", uhf());
    EXPECT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(plan.channels, std::vector<std::string>{"0001"});
    // Without its mark, UTF-16 is named as what spoils the header.
    std::string noMark = utf16(u"Location,Frequency\r\n1,440.0125\r\n", false).substr(2);
    const PlanImport unmarked = importChirpCsv(noMark, "p.csv", uhf());
    ASSERT_EQ(unmarked.errors.size(), 1u);
    EXPECT_NE(unmarked.errors[0].find("no Frequency column; "), std::string::npos);
    EXPECT_NE(unmarked.errors[0].find("; the line holds NUL bytes, as UTF-16 text without a byte order mark does: "
                                      "save the plan as CSV in UTF-8"),
              std::string::npos);
}

TEST(ChirpImport, AQuotedDecimalCommaIsTheFrequencysDecimalSeparator) {
    const std::string csv = "Location,Frequency,Duplex,Offset\r\n"
                            "1,\"462,5625\",,\r\n"
                            "2,\"467,7125\",+,\"0,0\"\r\n"
                            "3,\"462,562,5\",,\r\n"
                            "4,\"1,462.5625\",,\r\n";
    // With {true, false}, unreadable rows go to leftOut instead of errors. 462,5625 on 450 is
    // 12.5625 / 0.0125 = 1005. Two commas, or a comma as a thousands separator, are left out.
    const PlanImport plan = importChirpCsv(csv, "frs.csv", *bandFor(3), {true, false});  // 450-480 MHz
    EXPECT_EQ(plan.channels, (std::vector<std::string>{"1005", "1417"}));
    EXPECT_EQ(plan.leftOut, (std::vector<std::string>{"frs.csv:4: Frequency: \"462,562,5\" is not a frequency in MHz",
                                                      "frs.csv:5: Frequency: \"1,462.5625\" is not a frequency in MHz"}));
    EXPECT_EQ(plan.notes, std::vector<std::string>{"frs.csv:3: Duplex: ignored; the scanner does not transmit"})
        << "an offset of \"0,0\" is no offset";
}

TEST(ChirpImport, AnUnquotedDecimalCommaThatShiftsARowPastItsHeaderLeavesTheRowOut) {
    // CHIRP's older 14 columns; "446,0125" unquoted is two fields, and the
    // Comment lands past the header.
    const std::string csv = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                            "Mode,TStep,Skip,Comment\r\n"
                            "0,,446,0125,,,,,,,,,,,Town hall\r\n"
                            "1,,446.025,,,,,,,,,,,,\r\n"  // an empty surplus field, as spreadsheets add
                            "2,,446.0375,,,,,,,,,,,\r\n";
    // The old 14-column header: the unquoted comma turns row 2 into 15 fields.
    const std::string why = "plan.csv:2: row 2 has 15 fields, the header 14: a decimal comma must be quoted";
    const PlanImport strict = importChirpCsv(csv, "plan.csv", uhf());
    EXPECT_EQ(strict.errors, std::vector<std::string>{why});
    EXPECT_TRUE(strict.channels.empty());

    // With the same options, the wide row goes to leftOut and the rest import: 446.025 is 482 and
    // 446.0375 is 483.
    const PlanImport kept = importChirpCsv(csv, "plan.csv", uhf(), {true, false});
    ASSERT_TRUE(kept.ok()) << kept.errors.front();
    EXPECT_EQ(kept.channels, (std::vector<std::string>{"0482", "0483"}));
    EXPECT_EQ(kept.leftOut, std::vector<std::string>{why});

    // Cuts before the row that starts "1,,", leaving the header and the bad row only, so nothing
    // fits.
    const PlanImport alone = importChirpCsv(csv.substr(0, csv.find("1,,")), "plan.csv", uhf(), {true, false});
    EXPECT_EQ(alone.errors, std::vector<std::string>{
                                "plan.csv: no row fits: 1 row with more fields than the header; nothing to import"});
}

// The same comma in a row whose empty Comment keeps it as wide as the
// header: the decimals stand under Duplex, where no tool writes digits.
TEST(ChirpImport, AFrequencySplitByAnUnquotedDecimalCommaInARowAsWideAsItsHeaderIsLeftOut) {
    const std::string header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                               "Mode,TStep,Skip,Comment\r\n";
    // Row 2 keeps 14 fields, so only the digits under Duplex reveal the split. Row 3, "446" alone,
    // is 446 MHz, channel 480.
    const std::string csv = header + "0,,446,0125,,,,,,,,,,\r\n" + "1,,446,,,,,,,,,,,\r\n";
    const PlanImport strict = importChirpCsv(csv, "plan.csv", uhf());
    EXPECT_EQ(strict.errors, std::vector<std::string>{"plan.csv:2: row 2: Frequency 446 is followed by 0125 under "
                                                      "Duplex: a decimal comma must be quoted"});
    const PlanImport kept = importChirpCsv(csv, "plan.csv", uhf(), {true, false});
    ASSERT_TRUE(kept.ok()) << kept.errors.front();
    EXPECT_EQ(kept.channels, std::vector<std::string>{"0480"}) << "446 alone is 446 MHz";
    const PlanImport alone = importChirpCsv(header + "0,,446,0125,,,,,,,,,,\r\n", "plan.csv", uhf(), {true, false});
    EXPECT_EQ(alone.errors, std::vector<std::string>{"plan.csv: no row fits: 1 row whose frequency an unquoted "
                                                     "decimal comma split; nothing to import"});
}

TEST(PlanPage, ShowsTheConfigurationWithEveryTextEscaped) {
    Configuration fields = defaultFields();
    setTone(fields, 400, " 88.5");
    fields.priorityScanChannel = "0800";
    fields.squelchSetting = "<5>";
    // {true, false} is absent here, and the file name and the squelch text carry HTML characters
    // that must be escaped.
    const std::string html = channelPlanHtml(fields, uhf(), {radioModelFor(3), "a<b>&\"c\".qzt", "2024-01-31 12:00"});

    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    for (const char* expected :
         {"<title>Channel plan: a&lt;b&gt;&amp;&quot;c&quot;.qzt</title>",
          "<tr><th>Model</th><td>FM Scanner UHF (QZT-9160)</td></tr>",
          "<tr><th>Frequency Band</th><td>440-470 MHz</td></tr>", "<tr><th>Date</th><td>2024-01-31 12:00</td></tr>",
          "<tr><td class=\"number\">2</td><td>0400</td><td class=\"number\">445.000000</td><td>88.5</td><td></td></tr>",
          "<td>0800</td><td class=\"number\">450.000000</td><td>carrier</td><td>Priority Scan Channel</td>",
          "<tr><th>Squelch Setting</th><td>&lt;5&gt;</td></tr>",
          "<tr><th>Priority Scan Channel</th><td>0800 (450.000000 MHz)</td></tr>",
          "<h2>FM Broadcast Preset Channels</h2>", "<tr><th>3</th><td>101.1 MHz</td></tr>",
          "<tr><th>6</th><td>none</td></tr>"}) {
        EXPECT_NE(html.find(expected), std::string::npos) << expected;
    }
    // The page has no blank lines, and the raw squelch text never appears.
    EXPECT_EQ(html.find("\n\n"), std::string::npos);
    EXPECT_EQ(html.find("<5>"), std::string::npos);

    // The VHF model gets no FM preset section, a line break in the name becomes a space, and an
    // empty Configuration gives "unknown".
    const std::string mini = channelPlanHtml(defaultFields("default_9140VHF.qzt"), *bandFor(0),
                                             {radioModelFor(2), "line\nbreak.qzt", ""});
    EXPECT_EQ(mini.find("FM Broadcast Preset Channels"), std::string::npos);
    EXPECT_NE(mini.find("<td>line break.qzt</td>"), std::string::npos);
    EXPECT_NE(channelPlanHtml(Configuration{}, uhf(), {}).find("<td>unknown</td>"), std::string::npos);
}

TEST(PlanFile, WritesAndReadsBackAndRefusesWhatIsNoRegularFile) {
    fixtures::ScratchFolder folder;
    const std::string csv = exportChirpCsv(defaultFields(), uhf()).text;
    // The export already ends lines in CR LF, so the bytes on disk must equal it.
    ASSERT_TRUE(writeChannelPlanFile(folder.file("plan.csv"), csv).ok);
    EXPECT_EQ(fixtures::readBytes(folder.file("plan.csv")), csv);
    const Result<std::string> read = readChannelPlanFile(folder.file("plan.csv"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, csv);

    const std::string html = channelPlanHtml(defaultFields(), uhf(), {});
    ASSERT_TRUE(writeChannelPlanFile(folder.file("plan.html"), html).ok);
    // The page has bare LF line ends and grows by one byte per LF, so each LF is written as CR LF.
    EXPECT_EQ(readChannelPlanFile(folder.file("plan.html")).value.size(), html.size() + std::count(html.begin(), html.end(), '\n'));
    EXPECT_FALSE(writeChannelPlanFile(folder.file("x.csv"), "a\n\nb\n").ok);

    // A directory, a missing file, the /dev/zero device and a file one byte over kMaxPlanFileBytes
    // are all refused.
    EXPECT_FALSE(readChannelPlanFile(folder.path()).ok);
    EXPECT_FALSE(readChannelPlanFile(folder.file("missing.csv")).ok);
    EXPECT_FALSE(readChannelPlanFile("/dev/zero").ok);
    fixtures::writeBytes(folder.file("big.csv"), std::string(kMaxPlanFileBytes + 1, 'x'));
    EXPECT_NE(readChannelPlanFile(folder.file("big.csv")).error.find("too large"), std::string::npos);
    // The link points at itself, so resolving it can never reach a file.
    fs::create_symlink("loop.csv", folder.file("loop.csv"));
    EXPECT_FALSE(readChannelPlanFile(folder.file("loop.csv")).ok);
#ifdef QZT_HAVE_MKFIFO
    // Opening a FIFO with no writer blocks, so the test only finishes if the call refuses it as
    // not a regular file.
    ASSERT_EQ(mkfifo(folder.file("fifo.csv").c_str(), 0600), 0);
    const Result<std::string> fifo = readChannelPlanFile(folder.file("fifo.csv"));
    EXPECT_FALSE(fifo.ok);
    EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos) << fifo.error;
#endif
}

}  // namespace
}  // namespace qzt
