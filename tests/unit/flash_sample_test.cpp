// The sample flash file in data/ for the demo radio is ours: a text pattern,
// generated here. QZT_REGENERATE_FLASH=1 rewrites it; otherwise the checked-in
// file must equal what the generator makes.
#include "firmware/flash_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qzt {
namespace {

// 2048 bytes make exactly 128 lines, as the second test expects.
constexpr size_t kSampleBytes = 2048;
constexpr char kSampleVersion[] = "1.05 ";

std::vector<std::uint8_t> sampleFirmware() {
    const std::string text = "Varnell demo flash image - no radio code in here. ";
    std::vector<std::uint8_t> bytes(kSampleBytes);
    // The phrase repeats to fill all 2048 bytes; in the file its first six bytes are taken by the
    // marker and the version.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(text[i % text.size()]);
    return bytes;
}

std::string contents(const std::filesystem::path& path) {
    // Reads the whole file as bytes, so CR LF line ends are compared too.
    std::ifstream in(path, std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    return raw.str();
}

TEST(FlashSample, CheckedInFileIsTheGeneratedOne) {
    const std::filesystem::path checkedIn = std::filesystem::path(QZT_SOURCE_DIR) / "data" / kFlashFileName;
    const char* regenerate = std::getenv("QZT_REGENERATE_FLASH");
    // Regenerating first means the same run then compares the rewritten file with a fresh copy and
    // passes.
    if (regenerate && std::string(regenerate) == "1") {
        const FileResult written = writeFlashFile(checkedIn, sampleFirmware(), kSampleVersion);
        ASSERT_TRUE(written.ok) << written.error;
    }

    // The fresh copy goes to a temporary path named with the pid and is removed right after it is
    // read.
    const auto fresh = std::filesystem::temp_directory_path() /
                       ("flash_sample_test_" + std::to_string(::getpid()) + ".dat");
    ASSERT_TRUE(writeFlashFile(fresh, sampleFirmware(), kSampleVersion).ok);
    const std::string expected = contents(fresh);
    std::filesystem::remove(fresh);
    ASSERT_TRUE(std::filesystem::exists(checkedIn)) << checkedIn << " is missing; run with QZT_REGENERATE_FLASH=1";
    EXPECT_EQ(contents(checkedIn), expected) << "run with QZT_REGENERATE_FLASH=1 to rewrite " << checkedIn;
}

TEST(FlashSample, IsAValidFlashFileOfVersion105) {
    LineBuffer lines;
    ASSERT_TRUE(readLines(std::filesystem::path(QZT_SOURCE_DIR) / "data" / kFlashFileName, lines).ok);
    const FlashValidation v = validateFlashLines(lines);
    EXPECT_TRUE(v.ok()) << v.explain();
    EXPECT_EQ(lines.count(), 128);
    EXPECT_EQ(flashVersion(lines), kSampleVersion);
}

}  // namespace
}  // namespace qzt
