// Config.ini: the lenient reading, the " n " form and the safe replacement.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "../unit/support/file_size_limit.h"
#include "files/settings_file.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Values may be split by commas, LF, CR or CRLF and padded with blanks or tabs; a UTF-8 byte order
// mark, blank lines and anything after the third value are skipped, and a leading + or - is taken
// as the sign.
TEST(SettingsFile, ReadsThreeValuesSeparatedByCommasOrLineEnds) {
    const struct {
        const char* content;
        Settings expected;
    } cases[] = {
        {" 1 \r\n 2 \r\n 0 \r\n", {1, 2, 0}},
        {"3,4,5", {3, 4, 5}},
        {"3,4\n5\n", {3, 4, 5}},
        {"  6 ,\t3 ,   1   ", {6, 3, 1}},
        {" 1 \r\n\r\n 2 \r\n 0 \r\n", {1, 2, 0}},  // a blank line is no value
        {" 2 \r\n 1 \r\n 4 \r\n junk \r\n", {2, 1, 4}},   // after the third: ignored
        {"1,2,3,x", {1, 2, 3}},
        {"-1 \r\n 0 \r\n-2 \r\n", {-1, 0, -2}},
        {"+7,1,1", {7, 1, 1}},
        {" 1 \r 2 \r 0 \r", {1, 2, 0}},                       // CR alone ends a line too
        {"\xEF\xBB\xBF 1 \r\n 2 \r\n 0 \r\n", {1, 2, 0}},  // a UTF-8 byte order mark
        {"\xEF\xBB\xBF" "3,4,5", {3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const Result<Settings> read = parseSettings(c.content);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.value.portNumber, c.expected.portNumber);
        EXPECT_EQ(read.value.radioType, c.expected.radioType);
        EXPECT_EQ(read.value.bandIndex, c.expected.bandIndex);
    }
}

// Each error names Config.ini and the offending text: an empty value is quoted as "", "1 2" with
// its inner blank is no number, and 99999 is out of the 16-bit range.
TEST(SettingsFile, RefusesShortFilesAndValuesThatAreNoNumbers) {
    const struct {
        const char* content;
        const char* named;  // what the error must mention besides Config.ini
    } cases[] = {
        {"", "three"},
        {" 1 \r\n 2 \r\n", "three"},
        {"1,2", "three"},
        {"1,,3", "\"\""},
        {"one,2,3", "one"},
        {"1,2x,3", "2x"},
        {"1,2,3.5", "3.5"},
        {"1,2,1 2", "1 2"},
        {"99999,1,1", "99999"},  // beyond a 16-bit number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const Result<Settings> read = parseSettings(c.content);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find("Config.ini"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.named), std::string::npos) << read.error;
    }
}

TEST(SettingsFile, WritesOneValueALineWithBlanksOrAMinusSign) {
    // A non-negative value is written with a leading blank and a negative one with its minus sign
    // in that place; each is followed by a blank and CRLF.
    EXPECT_EQ(formatSettings({1, 2, 0}), " 1 \r\n 2 \r\n 0 \r\n");
    EXPECT_EQ(formatSettings({6, 4, 5}), " 6 \r\n 4 \r\n 5 \r\n");
    EXPECT_EQ(formatSettings({-1, 12, -32768}), "-1 \r\n 12 \r\n-32768 \r\n");
}

TEST(SettingsFile, AWrittenFileReadsBackAsTheSameValues) {
    WorkFolder folder;
    for (const Settings& s : {Settings{6, 4, 5}, Settings{1, 1, 1}, Settings{-3, 0, 32767}}) {
        ASSERT_TRUE(writeSettings(folder.file("Config.ini"), s).ok);
        const Result<Settings> read = readSettings(folder.file("Config.ini"));
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.value.portNumber, s.portNumber);
        EXPECT_EQ(read.value.radioType, s.radioType);
        EXPECT_EQ(read.value.bandIndex, s.bandIndex);
    }
    // After the writes no .new file or other temporary name may remain in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("Config.ini.new")));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".varnell-"), std::string::npos) << entry.path();
}

TEST(SettingsFile, AFailedWriteLeavesThePreviousFileAndNamesTheReason) {
    WorkFolder folder;
    FileResult failure;
    {
        // The limit is scoped by the braces, so it is lifted before readFile below.
        const fixtures::FileSizeLimit fullDisk(4);
        failure = writeSettings(folder.file("Config.ini"), {5, 3, 2});
    }
    ASSERT_FALSE(failure.ok);
    // The error carries the system's reason, "File too large", and the file name, while the
    // folder's Config.ini keeps its earlier content.
    EXPECT_NE(failure.error.find("File too large"), std::string::npos) << failure.error;
    EXPECT_NE(failure.error.find("Config.ini"), std::string::npos);
    EXPECT_EQ(readFile(folder.file("Config.ini")), " 1 \r\n 1 \r\n 1 \r\n");

    // A folder that does not exist gives "No such file".
    const auto missing = writeSettings(folder.file("gone") / "Config.ini", {1, 1, 1});
    ASSERT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
}

TEST(SettingsFile, AMegabyteValueIsRefusedAtOnceAndQuotedShort) {
    // A megabyte of sevens as the second value: the parse error quotes only its start and stays
    // under 160 characters.
    const std::string huge = "1," + std::string(1 << 20, '7') + ",1";
    const Result<Settings> parsed = parseSettings(huge);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("\"7777777"), std::string::npos) << parsed.error.substr(0, 200);
    EXPECT_LT(parsed.error.size(), 160u) << parsed.error.substr(0, 200);

    WorkFolder folder;
    writeFile(folder.file("Config.ini"), huge);
    const Result<Settings> read = readSettings(folder.file("Config.ini"));
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("Config.ini"), std::string::npos) << read.error.substr(0, 200);
    // readSettings refuses a file over 1024 bytes outright, and its error stays under 400
    // characters.
    EXPECT_NE(read.error.find("more than 1024 bytes"), std::string::npos) << read.error.substr(0, 200);
    EXPECT_LT(read.error.size(), 400u);
}

TEST(SettingsFile, AReadOnlyFileIsNotReplacedNorItsModeWidened) {
    WorkFolder folder;
    const auto file = folder.file("Config.ini");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const auto result = writeSettings(file, {2, 2, 2});
    // The effective user is checked because root is not stopped by file modes; the mode check
    // below holds for both branches.
    if (::geteuid() == 0) {
        // Root may write it, as it could in place; only the mode must stay.
        EXPECT_TRUE(result.ok) << result.error;
    } else {
        ASSERT_FALSE(result.ok);
        EXPECT_NE(result.error.find("Permission denied"), std::string::npos) << result.error;
        EXPECT_EQ(readFile(file), " 1 \r\n 1 \r\n 1 \r\n");
    }
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST(SettingsFile, AFileHoldingTheWrittenFormIsLeftAsItIsAndAnyOtherFormIsRewritten) {
    WorkFolder folder;
    const auto file = folder.file("Config.ini");
    writeFile(file, " 1 \r\n 1 \r\n 1 \r\n");
    // Read-only, so a write would fail: keeping the values must not try one.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // Comparing inode and modification time shows the file was neither replaced nor written when
    // it already holds the written form.
    struct ::stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const auto kept = writeSettings(file, {1, 1, 1});
    EXPECT_TRUE(kept.ok) << kept.error;
    struct ::stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    // The same values in another form still get the written form.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The same three values written as "1,1,1" are rewritten into the blank-padded CRLF form.
    writeFile(file, "1,1,1");
    ASSERT_TRUE(writeSettings(file, {1, 1, 1}).ok);
    EXPECT_EQ(readFile(file), " 1 \r\n 1 \r\n 1 \r\n");
}

TEST(SettingsFile, AMissingFileIsAnErrorNamingIt) {
    WorkFolder folder;
    // The file is looked for inside a folder that does not exist; the error must still name
    // Config.ini.
    const Result<Settings> read = readSettings(folder.file("absent") / "Config.ini");
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("Config.ini"), std::string::npos);
}

}  // namespace
}  // namespace qzt::testing
