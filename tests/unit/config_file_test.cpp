// Configuration file lines: reading, unpacking, building and writing.
#include <gtest/gtest.h>

#include <string>

#include "files/config_file.h"
#include "firmware/flash_file.h"
#include "support/default_images.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

using fixtures::readBytes;
using fixtures::ScratchFolder;
using fixtures::writeBytes;

// A record as buildLines writes it, 42 characters in all. "S113" comes first, then the four-digit
// address C200, then 32 hex digits holding cells 0 to 15 (cell 0 is "A5" and cell 4 is "02"), then
// the closing "AA".
const std::string kFirstLine = "S113C200A5000000020000000000000000000000AA";

// A line in the written form, cells "L0" "L1" ... numbered by line, so a cell
// landing in the wrong place shows.
std::string lineOf(int index) {
    // The address steps by 16 for each line. Index 1 gives 0xC210, written as "C2" then "10", so
    // the next line carries the following 16 cells.
    std::string line = "S113" + hexByte((0xC200 + 16 * index) >> 8) + hexByte(0xC200 + 16 * index);
    // Every data cell of line i holds i itself, so image cell 16*i+j reads back as hexByte(i). For
    // example, cell 3487 = 16*217+15 must be "D9".
    for (int j = 0; j < 16; ++j) line += hexByte(index);
    return line + "AA";
}

// With the default CRLF each line takes 44 bytes, so line n starts at byte 44*n. The address tests
// count on this when they erase or sample a line.
std::string fileOfLines(int count, const std::string& ending = "\r\n") {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += lineOf(i) + ending;
    return bytes;
}

// A cell the code under test leaves alone still shows the fill value afterwards, which is how the
// tests tell written cells from untouched ones.
ScannerImage imageFilledWith(const std::string& value) {
    ScannerImage image;
    for (int k = 0; k < kImageCells; ++k) image[k] = value;
    return image;
}

// Entries past the given texts keep their default empty value, and count() treats the first empty
// entry as the end.
LineBuffer linesOf(std::initializer_list<std::string> texts) {
    LineBuffer lines;
    int i = 0;
    for (const std::string& text : texts) lines[i++] = text;
    return lines;
}

TEST(ConfigFile, DefaultFileNames) {
    EXPECT_EQ(defaultFileName(1), "default_9140UHF.qzt");
    EXPECT_EQ(defaultFileName(2), "default_9140VHF.qzt");
    EXPECT_EQ(defaultFileName(3), "default_9160UHF.qzt");
    EXPECT_EQ(defaultFileName(4), "default_9160VHF.qzt");
    // Radio types outside 1..4 have no default file and yield an empty name.
    EXPECT_EQ(defaultFileName(0), "");
    EXPECT_EQ(defaultFileName(5), "");
}

TEST(QztLine, BuildsAndTakesApartOneLine) {
    // The address is written as four upper-case hex digits after "S113", followed by the data and
    // then "AA".
    EXPECT_EQ(qztLine(0xC200, "A5000000020000000000000000000000"), kFirstLine);
    EXPECT_EQ(qztLine(0x1C200, ""), "S113C200AA") << "the address keeps its low 16 bits";
    EXPECT_EQ(qztLine(0xD00F, "ab"), "S113D00FabAA") << "data is written as given";

    // Byte n of a line is the text at characters 8+2n and 9+2n. Byte 16 therefore lands on the
    // closing "AA", and a line that ends early gives one character or none.
    struct Case {
        std::string line;
        int byte;
        std::string text;
    };
    const Case cases[] = {
        {kFirstLine, 0, "A5"},
        {kFirstLine, 4, "02"},
        {kFirstLine, 15, "00"},
        {kFirstLine, 16, "AA"},         // past the data: the record's end
        {"S113C200A5B", 1, "B"},        // a short line gives what it has
        {"S113C200A5", 1, ""},
        {"S113C20", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qztByteText(c.line, c.byte), c.text) << c.line << " byte " << c.byte;
}

// Counting stops at the first empty entry, so "d", which follows the empty one, is never counted.
TEST(LineBuffer, CountStopsAtTheFirstEmptyEntry) {
    LineBuffer lines;
    EXPECT_EQ(lines.count(), 0);
    lines = linesOf({"a", "b", "", "d"});
    EXPECT_EQ(lines.count(), 2);
    for (int i = 0; i < kLineBufferSize; ++i) lines[i] = "x";
    EXPECT_EQ(lines.count(), kLineBufferSize);
}

// ---- reading -------------------------------------------------------------

TEST(ReadLines, AcceptsCrLfLfAndCrAloneAndAnUnendedLastLine) {
    ScratchFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        int count;
    } rows[] = {
        {"crlf.qzt", "one\r\ntwo\r\n", 2},
        {"lf.qzt", "one\ntwo\n", 2},
        {"unended.qzt", "one\r\ntwo", 2},
        {"mixed.qzt", "one\ntwo\r\n", 2},
        {"empty.qzt", "", 0},
        {"cr.qzt", "one\rtwo\r", 2},  // an old editor's habit
        {"cr-unended.qzt", "one\rtwo", 2},
        {"cr-and-crlf.qzt", "one\rtwo\r\n", 2},
        {"cr-then-empty.qzt", "one\rtwo\r\rthree\r", 2},  // an empty line ends the content
    };
    for (const auto& row : rows) {
        writeBytes(folder.file(row.name), row.bytes);
        // Starting from "stale" entries shows that a successful read replaces the buffer instead
        // of merging into it.
        LineBuffer lines = linesOf({"stale", "stale", "stale", "stale"});
        ASSERT_TRUE(readLines(folder.file(row.name), lines).ok) << row.name;
        EXPECT_EQ(lines.count(), row.count) << row.name;
        if (row.count == 2) {
            EXPECT_EQ(lines[0], "one") << row.name;
            EXPECT_EQ(lines[1], "two") << row.name;
        }
        // The entry just after the last line read must be empty, so count() stops there even where
        // a stale entry had been.
        EXPECT_EQ(lines[row.count], "") << row.name;
    }
}

// 1000 lines is the most a file may hold. The buffer still has an entry at index 1000, which stays
// empty after a full file.
TEST(ReadLines, ThousandLinesReadAndOneMoreFails) {
    ScratchFolder folder;
    writeBytes(folder.file("1000.qzt"), fileOfLines(1000));
    LineBuffer lines;
    ASSERT_TRUE(readLines(folder.file("1000.qzt"), lines).ok);
    EXPECT_EQ(lines[999], lineOf(999));
    EXPECT_EQ(lines[1000], "");

    for (const char* ending : {"\r\n", ""}) {  // with and without a final line end
        // The 1001st line is refused whether or not it ends in a line break. The buffer keeps
        // "kept", so a failed read leaves the caller's lines as they were.
        writeBytes(folder.file("1001.qzt"), fileOfLines(1000) + lineOf(1000) + ending);
        LineBuffer before = linesOf({"kept"});
        const FileResult result = readLines(folder.file("1001.qzt"), before);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("1000"), std::string::npos) << result.error;
        EXPECT_EQ(before[0], "kept");
    }
}

TEST(ReadLines, AFileOfCrEndedLinesFillsTheWholeImage) {
    ScratchFolder folder;
    // 218 lines hold 16*218 = 3488 cells, exactly the span ExtractPackets16 accepts.
    writeBytes(folder.file("cr.qzt"), fileOfLines(218, "\r"));
    LineBuffer lines;
    ASSERT_TRUE(readLines(folder.file("cr.qzt"), lines).ok);
    ScannerImage image = imageFilledWith("77");
    ASSERT_TRUE(ExtractPackets16(lines, image).ok);
    EXPECT_EQ(image[16], "01");
    EXPECT_EQ(image[3487], hexByte(217));  // nothing of the previous image up to here
}

TEST(ReadLines, LinesOfAFewCharactersMoreThanWrittenAreReadAndLongerOnesRefused) {
    ScratchFolder folder;
    // kMaxLineLength characters with CRLF after each, and kMaxFileLines of them, is the largest
    // file that reads. lines[999] checks that the last line came through whole.
    const std::string longest(kMaxLineLength, 'A');
    std::string thousand;
    for (int i = 0; i < kMaxFileLines; ++i) thousand += longest + "\r\n";
    writeBytes(folder.file("longest.qzt"), thousand);
    LineBuffer lines;
    ASSERT_TRUE(readLines(folder.file("longest.qzt"), lines).ok);
    EXPECT_EQ(lines[999], longest);

    writeBytes(folder.file("more.qzt"), thousand + "x");  // one byte past the limit
    LineBuffer kept = linesOf({"kept"});
    const FileResult more = readLines(folder.file("more.qzt"), kept);
    EXPECT_FALSE(more.ok);
    // The stray "x" counts as an unended 1001st line, so the refusal is for the line count and not
    // for the file's size.
    EXPECT_NE(more.error.find("more than 1000 lines"), std::string::npos) << more.error;
    EXPECT_EQ(kept[0], "kept");

    // The second line is one character over kMaxLineLength. The error counts lines from 1 and
    // names the file, and the earlier buffer survives again.
    writeBytes(folder.file("long.qzt"), lineOf(0) + "\r\n" + longest + "B\r\n");
    const FileResult tooLong = readLines(folder.file("long.qzt"), kept);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_NE(tooLong.error.find("Line 2"), std::string::npos) << tooLong.error;
    EXPECT_NE(tooLong.error.find("long.qzt"), std::string::npos) << tooLong.error;
    EXPECT_EQ(kept[0], "kept");
}

TEST(ReadLines, MissingFileReportsTheReason) {
    ScratchFolder folder;
    LineBuffer lines;
    const FileResult result = readLines(folder.file("nowhere.qzt"), lines);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("nowhere.qzt"), std::string::npos) << result.error;
    // The error joins the path to the system's reason text.
    EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;
}

TEST(ReadLines, AddressesThatShowALineMissingDoubledOrMovedAreRefusedNamingTheLine) {
    // Characters 4 to 7 of a line are its address, and they are overwritten in place.
    const auto withAddress = [](int index, const std::string& address) {
        return lineOf(index).replace(4, 4, address);
    };
    // Lines 0..5 with the given texts in place of some; "" ends the file there.
    const auto file = [](std::vector<std::pair<int, std::string>> replaced, int count = 6) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) lines.push_back(lineOf(i));
        for (auto& [i, text] : replaced) lines[static_cast<size_t>(i)] = text;
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;  // empty: read, placed by position
    };
    std::string placeholders;
    // Both of these files are accepted: one where every line says "0000", and one with a steady
    // run from 0x1000. In both the lines are placed by their order in the file, not by the address
    // they carry.
    for (int i = 0; i < 6; ++i) placeholders += withAddress(i, "0000") + "\r\n";
    std::string otherBase;
    for (int i = 0; i < 6; ++i) otherBase += withAddress(i, hexWord(0x1000 + 16 * i)) + "\r\n";
    const Case cases[] = {
        {"in sequence", file({}), ""},
        {"one placeholder", placeholders, ""},
        {"another memory's addresses", otherBase, ""},
        {"lower-case digits", file({{2, withAddress(2, "c220")}}), ""},
        {"fewer lines at the end", file({}, 3), ""},
        {"a line cut before its address", file({{5, "S113C2"}}), ""},
        {"lines after the empty line", file({}) + "\r\n" + lineOf(9) + "\r\n" + lineOf(3) + "\r\n", ""},
        {"gap", file({}).erase(44 * 2, 44), "Line 3 of \"f.qzt\" carries the address C230 where the address C220 belongs"},
        {"repeat", file({{3, lineOf(2)}}), "Line 4 of \"f.qzt\" carries the address C220 where the address C230 belongs"},
        {"swap", file({{1, lineOf(2)}, {2, lineOf(1)}}), "Line 2 of \"f.qzt\" carries the address C220 where"},
        {"first line lost", file({{0, lineOf(1)}}), "Line 1 of \"f.qzt\" carries the address C210 where the address C200"},
        {"NUL line", file({{4, std::string(42, '\0')}}), "Line 5 of \"f.qzt\" carries \"\\x00\\x00\\x00\\x00\" where the address C240"},
        {"non-hex address", file({{1, withAddress(1, "C2I0")}}), "Line 2 of \"f.qzt\" carries \"C2I0\" where"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder.file("f.qzt"), c.bytes);
        LineBuffer lines = linesOf({"kept"});
        const FileResult read = readLines(folder.file("f.qzt"), lines);
        if (c.says.empty()) {
            EXPECT_TRUE(read.ok) << read.error;
            EXPECT_EQ(lines[1].substr(8, 2), c.bytes.substr(44 + 8, 2));
        } else {
            EXPECT_FALSE(read.ok);
            std::string error = read.error;
            // The scratch path is swapped for "f.qzt" so the expected text does not depend on the
            // folder. rfind(..., 0) == 0 then checks that the error begins with it.
            error.replace(error.find(folder.file("f.qzt").string()), folder.file("f.qzt").string().size(), "f.qzt");
            EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
            // Every refusal also carries this phrase after the line-specific part.
            EXPECT_NE(read.error.find("missing, doubled or out of order"), std::string::npos) << read.error;
            EXPECT_EQ(lines[0], "kept") << "a refused file changes nothing";
        }
    }

    // A flash file's lines count from D000.
    LineBuffer flash;
    // A flash file may hold short lines, here just an address. Its run begins at D000, so its
    // third line must be D020.
    writeBytes(folder.file("f.dat"), "S113D000A5\r\nS113D010\r\nS113D030\r\n");
    const FileResult refused = readLines(folder.file("f.dat"), flash, kFlashFile);
    EXPECT_NE(refused.error.find("Line 3 of \"" + folder.file("f.dat").string() +
                                 "\" carries the address D030 where the address D020 belongs: a line of this flash file"),
              std::string::npos)
        << refused.error;
}

// ---- unpacking -----------------------------------------------------------

TEST(ExtractPackets16, TakesCharacters9To40OfEachLine) {
    ScannerImage image;
    // The valid and invalid results here differ only in the case of cell 0's "A5", as the
    // lower-case test shows.
    ASSERT_TRUE(ExtractPackets16(linesOf({kFirstLine, lineOf(1)}), image).ok);
    EXPECT_TRUE(image.isValid());
    EXPECT_EQ(image[4], "02");
    EXPECT_EQ(image[15], "00");
    EXPECT_EQ(image[16], "01");
    EXPECT_EQ(image[31], "01");
    // A fresh image has empty cells, so cell 32 shows that only two lines were unpacked.
    EXPECT_EQ(image[32], "");
}

TEST(ExtractPackets16, IgnoresRecordTypeCountAddressAndLastField) {
    const std::string cells = "A5000000020000000000000000000000";
    ScannerImage expected;
    ASSERT_TRUE(ExtractPackets16(linesOf({"S113C200" + cells + "AA"}), expected).ok);
    // The samples cover a different record type, another address, no tail, and a longer tail. All
    // must unpack the same as the plain line, since only characters 8 to 39 are read.
    for (const std::string& line : {"S9FFFFFF" + cells + "AA", "S1130000" + cells + "5D",
                                    "xxxxxxxx" + cells + "", "S113C210" + cells + "AAAAAA"}) {
        ScannerImage image;
        ASSERT_TRUE(ExtractPackets16(linesOf({line}), image).ok) << line;
        EXPECT_EQ(image.cells, expected.cells) << line;
    }
}

TEST(ExtractPackets16, LowerCaseMarkerIsNotValid) {
    ScannerImage image;
    ASSERT_TRUE(ExtractPackets16(linesOf({"S113C200a5000000020000000000000000000000AA"}), image).ok);
    EXPECT_EQ(image[0], "a5");
    EXPECT_FALSE(image.isValid());
}

TEST(ExtractPackets16, ShorterFileLeavesLaterCellsAsTheyWere) {
    ScannerImage image = imageFilledWith("77");
    ASSERT_TRUE(ExtractPackets16(linesOf({kFirstLine, lineOf(1), "", lineOf(3)}), image).ok);
    EXPECT_EQ(image[31], "01");
    EXPECT_EQ(image[32], "77");  // lines after the first empty one are ignored
    EXPECT_EQ(image[kLastCell], "77");

    ScannerImage unchanged = image;
    // An empty buffer unpacks nothing and leaves every cell as it was.
    ASSERT_TRUE(ExtractPackets16(LineBuffer{}, unchanged).ok);
    EXPECT_EQ(unchanged.cells, image.cells);
}

TEST(ExtractPackets16, ShortLinesGivePartialCellsAndStillAdvanceSixteen) {
    ScannerImage image = imageFilledWith("77");
    // A line with only three data cells sets cells 3 to 15 to "" rather than leaving "77". The
    // next line still starts at cell 16.
    ASSERT_TRUE(ExtractPackets16(linesOf({"S113C200A50102", lineOf(1)}), image).ok);
    EXPECT_EQ(image[0], "A5");
    EXPECT_EQ(image[1], "01");
    EXPECT_EQ(image[2], "02");
    EXPECT_EQ(image[3], "");
    EXPECT_EQ(image[15], "");
    EXPECT_EQ(image[16], "01");

    ASSERT_TRUE(ExtractPackets16(linesOf({"S113C200A501B"}), image).ok);
    // An odd number of data characters leaves the last cell with just one character.
    EXPECT_EQ(image[2], "B");
}

TEST(ExtractPackets16, TwoHundredEighteenLinesFitAndOneMoreFailsUntouched) {
    LineBuffer lines;
    for (int i = 0; i < 218; ++i) lines[i] = lineOf(i);
    ScannerImage image = imageFilledWith("77");
    ASSERT_TRUE(ExtractPackets16(lines, image).ok);
    // Cell 3487 is the last one 218 lines reach, and 3488 stays at its fill value.
    EXPECT_EQ(image[3487], hexByte(217));
    EXPECT_EQ(image[3488], "77");

    lines[218] = lineOf(218);
    ScannerImage before = imageFilledWith("77");
    // A 219th line would go past cell 3487. The whole call is refused and no cell is written, not
    // even those of the first 218 lines.
    const FileResult result = ExtractPackets16(lines, before);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(before.cells, imageFilledWith("77").cells);
}

// ---- building and writing ------------------------------------------------

TEST(BuildLines, WorkedExample) {
    ScannerImage image;
    for (int k = 0; k < 16; ++k) image[k] = "00";
    image[0] = "A5";
    image[4] = "02";
    // Cell 32 stays empty, so buildLines stops after two lines.
    for (int k = 16; k < 32; ++k) image[k] = "00";
    LineBuffer lines;
    ASSERT_TRUE(buildLines(image, lines).ok);
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(lines[0], kFirstLine);
    EXPECT_EQ(lines[0].size(), 42u);
    EXPECT_EQ(lines[1].substr(0, 8), "S113C210");
}

TEST(BuildLines, WritesAtMost201Lines) {
    const ScannerImage image = imageFilledWith("00");  // 3216..3500 filled too
    LineBuffer lines = linesOf({"", "", "stale"});
    ASSERT_TRUE(buildLines(image, lines).ok);
    // 201 lines of 16 cells cover cells 0 to 3215 and nothing more. The last address is 0xC200 +
    // 16*200 = 0xCE80. The empty entries and the "stale" one given beforehand are overwritten, and
    // entry 201 is cleared.
    EXPECT_EQ(lines.count(), 201);
    EXPECT_EQ(lines[0].substr(0, 8), "S113C200");
    EXPECT_EQ(lines[200].substr(0, 8), "S113CE80");
    EXPECT_EQ(lines[201], "");
}

TEST(BuildLines, StopsAtTheFirstLineWhoseFirstCellIsEmpty) {
    ScannerImage image = imageFilledWith("00");
    image[16 * 5] = "";
    image[16 * 5 + 1] = "";  // further empty cells of the same line do not matter
    LineBuffer lines;
    ASSERT_TRUE(buildLines(image, lines).ok);
    EXPECT_EQ(lines.count(), 5);
}

TEST(BuildLines, RefusesACellThatWouldShiftItsLine) {
    for (const char* bad : {"5", "", "ABC", "ZZ", "5G"}) {
        ScannerImage image = imageFilledWith("00");
        image[37] = bad;
        LineBuffer lines = linesOf({"kept"});
        const FileResult result = buildLines(image, lines);
        EXPECT_FALSE(result.ok) << '"' << bad << '"';
        EXPECT_NE(result.error.find("37"), std::string::npos) << result.error;
        EXPECT_EQ(lines[0], "kept");
    }
}

TEST(WriteLines, EndsEveryLineWithCrLfAndReplacesTheTarget) {
    ScratchFolder folder;
    const auto target = folder.file("saved.qzt");
    writeBytes(target, "an older and longer file\r\n" + std::string(5000, 'x'));
    // Writing stops at the first empty entry, so "ignored" is not written. The old, longer content
    // is gone completely.
    ASSERT_TRUE(writeLines(target, linesOf({"first", "second", "", "ignored"})).ok);
    EXPECT_EQ(readBytes(target), "first\r\nsecond\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

TEST(WriteLines, FailureReportsTheReasonAndLeavesNoTrace) {
    ScratchFolder folder;
    // A target in a folder that does not exist fails with the system's reason text.
    const FileResult missing = writeLines(folder.file("no/such/folder.qzt"), linesOf({"x"}));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directory(folder.file("taken.qzt"));
    // The existing folder stays in place, and the scratch folder still holds only that entry
    // afterwards.
    const FileResult taken = writeLines(folder.file("taken.qzt"), linesOf({"x"}));
    EXPECT_FALSE(taken.ok);
    EXPECT_NE(taken.error.find("taken.qzt"), std::string::npos) << taken.error;
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.qzt")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// ---- round trips ---------------------------------------------------------

TEST(ConfigFile, SavedImageReadsBackUnchanged) {
    ScratchFolder folder;
    // Cell 3215 is the last cell a file holds, and cell 3300 lies past it. Both sit next to an
    // ordinary edited cell.
    ScannerImage image = fixtures::defaultImage(4);
    image[700] = "3C";
    image[3215] = "EE";
    image[3300] = "99";  // beyond what a file holds
    LineBuffer lines;
    ASSERT_TRUE(buildLines(image, lines).ok);
    ASSERT_TRUE(writeLines(folder.file("round.qzt"), lines).ok);

    LineBuffer read;
    ASSERT_TRUE(readLines(folder.file("round.qzt"), read).ok);
    EXPECT_EQ(read.count(), 201);
    ScannerImage loaded;
    ASSERT_TRUE(ExtractPackets16(read, loaded).ok);
    for (int k = 0; k <= 3215; ++k) ASSERT_EQ(loaded[k], image[k]) << "cell " << k;
    // The loaded image starts empty, so cells past 3215 come back empty and not as they were
    // saved.
    EXPECT_EQ(loaded[3216], "");
    EXPECT_EQ(loaded[3300], "");
}

}  // namespace
}  // namespace qzt
