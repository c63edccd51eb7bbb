// The core (src/core: image, files, link, firmware, factory, plan) and the
// simulated radio build without Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Scans every .h and .cpp under src/core and sim for a line that includes a Qt header, and reports
// one failure per such line with its file. qtIncludesIn reads a file line by line and keeps the
// lines its pattern matches. The second test writes a probe header to show the pattern catches
// three spellings and passes over the rest.
std::vector<std::string> qtIncludesIn(const fs::path& file) {
    // <QString>, <QtCore/...>, "QSerialPort" and the like.
    static const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Qt\w*/|Q[A-Z]\w*(\.h)?[>"]))");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The pattern is anchored at the line's start after blanks, so "// #include <QList>" is
        // passed over.
        if (std::regex_search(line, qtInclude)) found.push_back(line);
    }
    return found;
}

TEST(CoreWithoutQt, NoCoreFileIncludesAQtHeader) {
    const fs::path source(QZT_SOURCE_DIR);
    const char* coreFolders[] = {"src/core", "sim"};
    int scanned = 0;
    for (const char* folder : coreFolders) {
        ASSERT_TRUE(fs::is_directory(source / folder)) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const fs::path& file = entry.path();
            const std::string extension = file.extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            ++scanned;
            for (const std::string& line : qtIncludesIn(file)) {
                ADD_FAILURE() << file.lexically_relative(source) << ": " << line;
            }
        }
    }
    // A wrong QZT_SOURCE_DIR that held no sources would otherwise pass with nothing scanned.
    EXPECT_GT(scanned, 0);
}

TEST(CoreWithoutQt, RecognisesQtIncludes) {
    const fs::path probe = fs::temp_directory_path() / "varnell-qt-include-probe.h";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(probe) << "#include <QString>\n#include <QtCore/QObject>\n  #  include \"QSerialPort\"\n"
                            "#include <vector>\n#include \"image/scanner_image.h\"\n// #include <QList>\n";
    const auto found = qtIncludesIn(probe);
    fs::remove(probe);
    EXPECT_EQ(found.size(), 3u);
}

}  // namespace
