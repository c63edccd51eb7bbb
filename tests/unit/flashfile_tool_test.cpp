// Runs the built varnell-flashfile the way a person would.
#include "firmware/flash_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qzt {
namespace {

namespace fs = std::filesystem;

// One run of the tool; exitCode stays -1 if popen fails or the tool doesn't exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

class FlashfileTool : public ::testing::Test {
protected:
    // Each test gets its own folder, named with the pid and the test's name, and TearDown removes
    // it.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(tool_)) << tool_ << " is not built (target varnell-flashfile)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("flashfile_tool_test_" + std::to_string(::getpid()) + "_" + info->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool through the shell with stderr merged into stdout, reads until fread returns 0,
    // then takes the exit code from pclose's wait status; arguments are passed as written, so
    // callers quote paths themselves.
    ToolRun run(const std::string& arguments) const {
        ToolRun result;
        const std::string command = "'" + tool_.string() + "' " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return result;
        char chunk[256];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) result.output.append(chunk, n);
        const int status = ::pclose(pipe);
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        return result;
    }

    // Byte i is i × 13 + 5, truncated to 8 bits, the formula the tests use to predict packet
    // contents.
    fs::path writeImage(const std::string& name, size_t size) const {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 13 + 5));
        return path;
    }

    // Single quotes keep a path with spaces as one shell word.
    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

    const fs::path tool_ = fs::path(QZT_BINARY_DIR) / "tools" / "varnell-flashfile";
    fs::path dir_;
};

TEST_F(FlashfileTool, MakesAFileTheReaderAccepts) {
    // 3000 bytes give 188 lines and 47 packets.
    const fs::path image = writeImage("image.bin", 3000);
    const fs::path out = dir_ / "qztflash.dat";

    const ToolRun made = run(quoted(image) + " --version \"1.03 \" -o " + quoted(out));
    ASSERT_EQ(made.exitCode, 0) << made.output;

    LineBuffer lines;
    ASSERT_TRUE(readLines(out, lines).ok);
    const FlashValidation v = validateFlashLines(lines);
    EXPECT_TRUE(v.ok()) << v.explain();
    EXPECT_EQ(lines.count(), 188);
    EXPECT_EQ(flashVersion(lines), "1.03 ");

    // Byte 6 onwards is the image's own, as the radio will receive it.
    PacketTable table;
    ASSERT_EQ(buildFlashPackets(lines, table), 47);
    // The + 2 skips the packet's address; image byte 6, the first past marker and version, is 6 ×
    // 13 + 5 = 83, and packet 10 at offset 17 holds image byte 657.
    EXPECT_EQ(table.packets[0][2 + 6], static_cast<std::uint8_t>(6 * 13 + 5));
    EXPECT_EQ(table.packets[10][2 + 17], static_cast<std::uint8_t>((10 * 64 + 17) * 13 + 5));

    const ToolRun checked = run("--check " + quoted(out));
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_NE(checked.output.find("valid"), std::string::npos) << checked.output;
    // DB80 = D000 + 46 × 64, the address of the 47th and last packet.
    EXPECT_NE(checked.output.find("D000 to DB80"), std::string::npos) << checked.output;
}

TEST_F(FlashfileTool, CheckExplainsABrokenFile) {
    const fs::path out = dir_ / "qztflash.dat";
    // 64 bytes give 4 lines, so lines[3] is the last one and holds the check value; 1.05X needs no
    // quotes because it has no space.
    ASSERT_EQ(run(quoted(writeImage("image.bin", 64)) + " --version 1.05X -o " + quoted(out)).exitCode, 0);

    LineBuffer lines;
    ASSERT_TRUE(readLines(out, lines).ok);
    const std::string good = lines[3].substr(36, 4);
    std::string broken = good;
    // Swaps the first digit between 0 and 1, so the text always differs and stays hexadecimal.
    broken[0] = broken[0] == '0' ? '1' : '0';
    lines[3].replace(36, 4, broken);
    ASSERT_TRUE(writeLines(out, lines).ok);

    const ToolRun checked = run("--check " + quoted(out));
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.output.find("invalid"), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("line 4"), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("\"" + broken + "\" found"), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("\"" + good + "\" computed"), std::string::npos) << checked.output;
}

// Exit 0 for help, 2 for usage mistakes, and 1 for failures while doing the work.
TEST_F(FlashfileTool, FailuresAndUsageHaveTheirOwnExitCodes) {
    const fs::path image = writeImage("image.bin", 64);
    const fs::path big = writeImage("big.bin", kMaxFlashImageBytes + 1);
    const fs::path out = dir_ / "out.dat";
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"help", "--help", 0},
        {"no arguments", "", 2},
        {"no version", quoted(image) + " -o " + quoted(out), 2},
        {"no output", quoted(image) + " --version \"1.03 \"", 2},
        {"unknown option", "--frobnicate", 2},
        {"check with an image", quoted(image) + " --check " + quoted(out), 2},
        {"missing image", quoted(dir_ / "none.bin") + " --version \"1.03 \" -o " + quoted(out), 1},
        {"image past FFFF", quoted(big) + " --version \"1.03 \" -o " + quoted(out), 1},
        {"version of four", quoted(image) + " --version 1.03 -o " + quoted(out), 1},
        {"check missing file", "--check " + quoted(dir_ / "none.dat"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_FALSE(r.output.empty());
    }
    // Checked once after all cases, so none of them may have created out.
    EXPECT_FALSE(fs::exists(out)) << "a refused make must not leave a file";
}

}  // namespace
}  // namespace qzt
