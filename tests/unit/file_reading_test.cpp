// Every reader of the program against what is not a plain file of its kind:
// a FIFO (opening one waits for a writer), a link to /dev/zero (endless), a
// link loop, a folder and a huge file. Each must refuse at once, saying what
// the file is and why. The readers run in a child that an alarm ends, so a
// reader that blocks fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "files/config_file.h"
#include "files/contact_file.h"
#include "files/settings_file.h"
#include "firmware/flash_file.h"
#include "sim/memory_file.h"
#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;
using fixtures::writeBytes;

// A reader under test: the error it gives for a path, empty when it accepted it.
struct Reader {
    const char* name;
    std::function<std::string(const fs::path&)> read;
};

const Reader kReaders[] = {
    {"ConfigurationFile",
     [](const fs::path& path) {
         LineBuffer lines;
         return readLines(path, lines).error;
     }},
    {"FlashFile",
     [](const fs::path& path) {
         LineBuffer lines;
         return readLines(path, lines, kFlashFile).error;
     }},
    {"SettingsFile", [](const fs::path& path) { return readSettings(path).error; }},
    {"ContactFile", [](const fs::path& path) { return readContactFile(path).error; }},
    {"SimulatedRadioMemory", [](const fs::path& path) { return sim::readConfigurationFile(path, 0xE00).error; }},
};

// A kind of input: how to make it at a path, and what the refusal must say.
struct Input {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;
};

const Input kInputs[] = {
    {"Fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "named pipe (FIFO)"},
    {"LinkToDevZero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "character device"},
    {"LinkLoop",
     [](const fs::path& path) {
         fs::create_symlink(path.filename().string() + ".other", path);
         fs::create_symlink(path.filename(), path.string() + ".other");
     },
     "Too many levels of symbolic links"},
    {"Folder", [](const fs::path& path) { fs::create_directory(path); }, "a folder"},
    {"HugeFile",
     [](const fs::path& path) {
         writeBytes(path, "");
         fs::resize_file(path, std::uintmax_t{1} << 32);  // sparse: 4 GiB of zero bytes
     },
     "more than"},
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }
void PrintTo(const Input& input, std::ostream* out) { *out << input.name; }

class RefusedInput : public ::testing::TestWithParam<std::tuple<Reader, Input>> {};

TEST_P(RefusedInput, AtOnceWithWhatItIsAndWhy) {
    const auto& [reader, input] = GetParam();
    ScratchFolder folder;
    const fs::path path = folder.file("input");
    input.make(path);
    const fixtures::ChildOutcome outcome =
        fixtures::runInChild([&, read = reader.read] { return read(path); }, {.timeoutSeconds = 10});
    ASSERT_TRUE(outcome.finished) << "the reader did not return";
    EXPECT_NE(outcome.text.find(path.string()), std::string::npos) << outcome.text;
    EXPECT_NE(outcome.text.find(input.said), std::string::npos) << outcome.text;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, RefusedInput,
                         ::testing::Combine(::testing::ValuesIn(kReaders), ::testing::ValuesIn(kInputs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(BoundedRead, ALinkToARegularFileIsFollowed) {
    ScratchFolder folder;
    writeBytes(folder.file("real.ini"), " 2 \r\n 3 \r\n 4 \r\n");
    fs::create_symlink("real.ini", folder.file("Config.ini"));
    const Result<Settings> read = readSettings(folder.file("Config.ini"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value.radioType, 3);
}

TEST(BoundedRead, ReadsUpToTheLimitAndSaysWhenThereIsMore) {
    ScratchFolder folder;
    constexpr FileKind kTen{"test file", 10};
    for (const auto& [bytes, overLimit] :
         {std::pair{std::string("0123456789"), false}, std::pair{std::string("0123456789A"), true}}) {
        writeBytes(folder.file("f"), bytes);
        const Result<FileBytes> read = readBoundedFile(folder.file("f"), kTen);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.value.bytes, "0123456789");
        EXPECT_EQ(read.value.overLimit, overLimit) << bytes;
    }
}

}  // namespace
}  // namespace qzt
