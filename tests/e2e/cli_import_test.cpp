// varnell-cli import of plans that only partly fit: --keep-going and
// --nearest, on a small plan of our own and, where installed, on CHIRP's
// stock lists.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/image_file.h"
#include "image/configuration.h"
#include "plan/csv_records.h"
#include "support/core_application.h"
#include "../unit/support/scratch_folder.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;

// Test data folder in the source tree; each test copies its shipped images from here into the
// scratch folder before changing them.
const fs::path kData = fs::path(QZT_SOURCE_DIR) / "data";
// Stock CSV lists installed with CHIRP; the test that reads them skips itself when this folder is
// absent.
const fs::path kChirpLists = "/usr/share/chirp/stock_configs";

// The variable is only there so the environment is registered at static initialisation, once for
// every test in this binary.
[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("e2e_cli_import_test"));

// Result of one CLI run; exitCode stays -1 when the process did not end with a normal exit, so a
// crash never passes as status 0 or 1.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliImportTest : public ::testing::Test {
protected:
    // Runs the CLI in the scratch folder, so relative names such as plan.csv and base.qzt resolve
    // there; both streams are read only after the wait of up to 60 s.
    CliRun run(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process.start(VARNELL_CLI, arguments);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    // A failed load is recorded as a failed expectation, but decoding still runs on whatever the
    // image holds, so the caller's own check also reports.
    Configuration fieldsOf(const fs::path& file) {
        ScannerImage image;
        const FileResult loaded = loadImageFile(file, image);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        return decodeConfiguration(image);
    }

    // Each TEST_F gets a fresh fixture, so every test starts with its own empty folder.
    fixtures::ScratchFolder folder;
};

TEST_F(CliImportTest, KeepGoingTakesTheRowsThatFitAndNearestMovesTheOthersOnTheRaster) {
    // The shipped image is copied so that no run can change data/; before keeps its bytes to prove
    // that failing runs leave the file as it was.
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    const std::string before = fixtures::readBytes(folder.file("base.qzt"));
    fixtures::writeBytes(folder.file("plan.csv"),
                         "Location,Name,Frequency,Tone,rToneFreq,cToneFreq\n"
                         "1,a,446.000000,TSQL,88.5,88.5\n"
                         "2,b,162.550000,,88.5,88.5\n"
                         "3,c,446.006250,,88.5,88.5\n"
                         "4,d,446.000000,,88.5,88.5\n");

    // Without -k any problem stops the import: exit 1, the count of problems, and base.qzt
    // unchanged byte for byte.
    const CliRun strict = run({"import", "plan.csv", "--into", "base.qzt"});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_NE(strict.err.find("3 problems in plan.csv; nothing was written."), std::string::npos) << strict.err;
    EXPECT_EQ(fixtures::readBytes(folder.file("base.qzt")), before);

    // With -k only row a is written, to kept.qzt; the status is still 1 because rows were left
    // out.
    const CliRun kept = run({"import", "-k", "plan.csv", "--into", "base.qzt", "-o", "kept.qzt"});
    EXPECT_EQ(kept.exitCode, 1) << "a row was left out";
    EXPECT_EQ(fieldsOf(folder.file("kept.qzt")).channels, std::vector<std::string>{"0480"});
    for (const char* line : {"plan.csv:3: Frequency: 162.550000 MHz is outside band 440-470 MHz",
                             "plan.csv:4: Frequency: 446.006250 MHz is not on the 12.5 kHz raster; the nearest "
                             "channel is 0481 (446.012500 MHz)",
                             "plan.csv:5: Frequency: channel 0480 (446.000000 MHz) is already on line 2",
                             "3 rows of plan.csv left out."}) {
        EXPECT_NE(kept.err.find(line), std::string::npos) << line << "\n" << kept.err;
    }

    // --nearest moves only the off-raster row, onto 0481; the out-of-band row and the duplicate
    // are still left out, so the status stays 1.
    const CliRun nearest =
        run({"import", "--keep-going", "--nearest", "plan.csv", "--into", "base.qzt", "-o", "near.qzt"});
    EXPECT_EQ(nearest.exitCode, 1);
    EXPECT_EQ(fieldsOf(folder.file("near.qzt")).channels, (std::vector<std::string>{"0480", "0481"}));
    EXPECT_NE(nearest.err.find("plan.csv:4: Frequency: 446.006250 MHz is not on the 12.5 kHz raster; put on the "
                               "nearest channel 0481 (446.012500 MHz)"),
              std::string::npos)
        << nearest.err;

    // Both rows fit once 446.00625 is moved to 0481, so nothing is left out and the status is 0.
    fixtures::writeBytes(folder.file("fits.csv"), "Frequency\n446.0\n446.00625\n");
    const CliRun fits = run({"import", "-k", "--nearest", "fits.csv", "--into", "base.qzt", "-o", "fits.qzt"});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
    EXPECT_NE(fits.out.find("2 channels from fits.csv in fits.qzt"), std::string::npos) << fits.out;

    // 5.332 MHz is far below 440 MHz. With -k and no -o, the result would go into base.qzt, so the
    // byte check below proves that a plan with no fitting row writes nothing.
    fixtures::writeBytes(folder.file("none.csv"), "Frequency\n5.332\n");
    const CliRun none = run({"import", "-k", "none.csv", "--into", "base.qzt"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("none.csv:2: Frequency: 5.332000 MHz is outside band 440-470 MHz"), std::string::npos)
        << none.err;
    EXPECT_EQ(fixtures::readBytes(folder.file("base.qzt")), before) << "a plan of which no row fits writes nothing";
}

TEST_F(CliImportTest, TheOutputSaysWhichBandTheRowsWerePlacedInAndThatTheFileNowStoresIt) {
    // The shipped file stores no band (cell 506 FF): the rows go into Config.ini's band.
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    // -1 means the image stores no band, which is why the first import falls back to Config.ini.
    ASSERT_EQ(fieldsOf(folder.file("base.qzt")).bandIndex, -1);
    // CRLF lines as the file is written on Windows; after the import, frs.qzt stores band index 3,
    // the value on the third line, shown as 450-480 MHz.
    fixtures::writeBytes(folder.file("Config.ini"), "1\r\n3\r\n3\r\n");
    fixtures::writeBytes(folder.file("frs.csv"), "Location,Frequency\n1,462.5625\n2,467.7125\n");

    const CliRun first = run({"import", "frs.csv", "--into", "base.qzt", "-o", "frs.qzt"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "2 channels from frs.csv in frs.qzt, placed in band 450-480 MHz, which frs.qzt now stores "
                         "(base.qzt stored no band; this is the band Config.ini selects)\n");
    EXPECT_EQ(fieldsOf(folder.file("frs.qzt")).bandIndex, 3);

    // The third line now says 1, but frs.qzt already stores band 3, so the second import keeps
    // 450-480 MHz and names the band as the file's own.
    fixtures::writeBytes(folder.file("Config.ini"), "1\r\n3\r\n1\r\n");
    const CliRun again = run({"import", "frs.csv", "--into", "frs.qzt"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "2 channels from frs.csv in frs.qzt, placed in its band 450-480 MHz\n")
        << "a stored band wins over Config.ini";

    const CliRun help = run({"import", "--help"});
    EXPECT_NE(help.out.find("the result stores that band"), std::string::npos) << help.out;
}

TEST_F(CliImportTest, DashIsStandardOutputAndSpreadsheetEncodingsAreRead) {
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    // The comma inside quotes is a decimal comma, so the row reads as 446.0125 MHz, channel 0481
    // in the check below.
    const std::string plan = "Location,Frequency\r\n1,\"446,0125\"\r\n";
    fixtures::writeBytes(folder.file("plan.csv"), plan);
    // UTF-16LE: the FF FE byte-order mark, then each ASCII byte followed by a zero byte, as some
    // spreadsheets save CSV.
    std::string utf16 = "\xFF\xFE";
    for (const char c : plan) utf16 += std::string{c, '\0'};
    fixtures::writeBytes(folder.file("unicode.csv"), utf16);

    const CliRun toFile = run({"import", "plan.csv", "--into", "base.qzt", "-o", "file.qzt"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(fieldsOf(folder.file("file.qzt")).channels, std::vector<std::string>{"0481"});
    // "-o -" sends the image to standard output and the summary to standard error. The bytes must
    // equal file.qzt, which proves that both encodings give the same plan.
    const CliRun toStdout = run({"import", "unicode.csv", "--into", "base.qzt", "-o", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, fixtures::readBytes(folder.file("file.qzt")));
    EXPECT_NE(toStdout.err.find("1 channel from unicode.csv to standard output, placed in band 440-470 MHz"),
              std::string::npos)
        << toStdout.err;
    // The dash must not be taken as a file name.
    EXPECT_FALSE(fs::exists(folder.file("-")));
}

TEST_F(CliImportTest, ARowAnUnquotedDecimalCommaShiftedPastTheHeaderIsAProblemAndLeftOutWithKeepGoing) {
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    const std::string before = fixtures::readBytes(folder.file("base.qzt"));
    // The unquoted 446,0125 splits into two fields, so row 0 has 15 fields against the header's
    // 14. The second row, 446.025 MHz, is whole and becomes channel 0482.
    fixtures::writeBytes(folder.file("plan.csv"),
                         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,"
                         "TStep,Skip,Comment\n"
                         "0,,446,0125,,,,,,,,,,,Town hall\n"
                         "1,,446.025000,,,,,,,,,,,,\n");
    const std::string why = "plan.csv:2: row 2 has 15 fields, the header 14: a decimal comma must be quoted";

    const CliRun strict = run({"import", "plan.csv", "--into", "base.qzt"});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_NE(strict.err.find(why), std::string::npos) << strict.err;
    EXPECT_EQ(fixtures::readBytes(folder.file("base.qzt")), before) << "nothing written";

    const CliRun kept = run({"import", "-k", "plan.csv", "--into", "base.qzt", "-o", "kept.qzt"});
    EXPECT_EQ(kept.exitCode, 1) << "a row was left out";
    EXPECT_NE(kept.err.find(why), std::string::npos) << kept.err;
    EXPECT_EQ(fieldsOf(folder.file("kept.qzt")).channels, std::vector<std::string>{"0482"});
}

// Reads a plan's Frequency column in Hz, rounding by +0.5: 446.00625 gives 446006250. An empty CSV
// gives an empty vector, and rows too short to reach the column are skipped.
std::vector<std::int64_t> frequenciesOf(const fs::path& plan) {
    const CsvReading csv = readCsvRecords(fixtures::readBytes(plan));
    std::vector<std::int64_t> hz;
    if (csv.records.empty()) return hz;
    const auto& header = csv.records.front().fields;
    const auto column = std::find(header.begin(), header.end(), "Frequency") - header.begin();
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const auto& fields = csv.records[r].fields;
        if (static_cast<std::size_t>(column) < fields.size())
            hz.push_back(static_cast<std::int64_t>(std::stod(fields[static_cast<std::size_t>(column)]) * 1e6 + 0.5));
    }
    return hz;
}

// Each stock list is imported into the image that matches most of its frequencies; the 60 m lists
// must give no output, and every other list must give one to fifty channels.
TEST_F(CliImportTest, ChirpsStockListsGiveTheirFittingRowsAllButTheSixtyMetreOnes) {
    if (!fs::is_directory(kChirpLists))
        GTEST_SKIP() << kChirpLists << " is missing (Debian's chirp package installs it)";
    int imported = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kChirpLists)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string name = entry.path().filename().string();
        const std::vector<std::int64_t> hz = frequenciesOf(entry.path());
        // The band is chosen by majority. Because the test is strict, a tie goes to VHF: 3 of 6
        // rows above 300 MHz gives 6 > 6, which is false.
        const auto above = std::count_if(hz.begin(), hz.end(), [](std::int64_t f) { return f > 300'000'000; });
        const bool uhf = above * 2 > static_cast<long>(hz.size());
        fs::copy_file(kData / (uhf ? "default_9160UHF.qzt" : "default_9160VHF.qzt"), folder.file("into.qzt"),
                      fs::copy_options::overwrite_existing);
        // The previous list's output is removed, so the existence checks below only see what this
        // run wrote.
        fs::remove(folder.file("out.qzt"));
        const CliRun result = run({"import", "-k", "--nearest", QString::fromStdString(entry.path().string()),
                                   "--into", "into.qzt", "-o", "out.qzt"});
        // rfind from position 0 tests for a name that starts with this prefix.
        const bool sixtyMetres = name.rfind("US 60 meter", 0) == 0;
        if (sixtyMetres) {
            EXPECT_EQ(result.exitCode, 1) << name;
            EXPECT_FALSE(fs::exists(folder.file("out.qzt"))) << name;
            continue;
        }
        // 1 is allowed because -k leaves out rows that fit neither the band nor the raster.
        EXPECT_LE(result.exitCode, 1) << name << "\n" << result.err;
        ASSERT_TRUE(fs::exists(folder.file("out.qzt"))) << name << "\n" << result.err;
        const Configuration fields = fieldsOf(folder.file("out.qzt"));
        EXPECT_FALSE(fields.channels.empty()) << name;
        EXPECT_LE(fields.channels.size(), 50u) << name;
        ++imported;
    }
    // Counts lists other than the 60 m ones, so it depends on the set the installed package ships.
    EXPECT_EQ(imported, 12);
}

}  // namespace
}  // namespace qzt::testing
