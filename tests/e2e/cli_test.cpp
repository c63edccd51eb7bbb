// varnell-cli as a user's script runs it, against varnell-radio-sim on
// pseudo-terminals linked as COMn in the working folder: exit codes, files,
// what the radios end up holding.
#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>
#include <algorithm>
#include <vector>

#include "files/image_file.h"
#include "image/editor_fields.h"
#include "image/image_compare.h"
#include "support/core_application.h"
#include "support/sim_process.h"
#include "../unit/support/scratch_folder.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;
using e2e::SimProcess;
using e2e::waitFor;

const fs::path kData = fs::path(QZT_SOURCE_DIR) / "data";

[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("e2e_cli_test"));

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    // A radio on COMn holding a default file, saving its memory after every write.
    void startRadio(int port, const std::string& defaultFile, QStringList extra = {}) {
        fs::copy_file(kData / defaultFile, folder.file("memory" + std::to_string(port) + ".qzt"),
                      fs::copy_options::overwrite_existing);
        auto radio = std::make_unique<SimProcess>(folder.path(), port);
        // The radio's own pause after each packet, so a loaded machine still sees whole packets.
        QStringList options = {"--load", memory(port), "--save", memory(port)};
        options += extra;
        ASSERT_TRUE(radio->start(options));
        radios.push_back(std::move(radio));
    }

    QString memory(int port) const {
        return QString::fromStdString(folder.file("memory" + std::to_string(port) + ".qzt").string());
    }

    QProcess* launch(const QStringList& arguments) {
        process = std::make_unique<QProcess>();
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process->start(VARNELL_CLI, arguments);
        process->waitForStarted();
        return process.get();
    }

    CliRun finish() {
        process->waitForFinished(120000);
        return {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                process->readAllStandardOutput().toStdString(), process->readAllStandardError().toStdString()};
    }

    CliRun run(const QStringList& arguments) {
        launch(arguments);
        return finish();
    }

    ScannerImage load(const fs::path& file) {
        ScannerImage image;
        const FileResult loaded = loadImageFile(file, image);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        return image;
    }

    fixtures::ScratchFolder folder;
    std::vector<std::unique_ptr<SimProcess>> radios;
    std::unique_ptr<QProcess> process;
};

TEST_F(CliTest, ReadSavesWhatTheRadioHoldsSoThatOpenShowsTheSameEditor) {
    startRadio(1, "default_9160UHF.qzt");
    const CliRun read = run({"read", "-q", "-p", "1", "-o", "read.qzt"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.out.find("read into read.qzt"), std::string::npos) << read.out;

    const ScannerImage file = load(folder.file("read.qzt"));
    const ScannerImage radio = load(kData / "default_9160UHF.qzt");
    // The default file holds what Save As keeps; the radio sends the same there.
    EXPECT_TRUE(compareImages(file, radio, kMaxSavedLines * 16).same());
    const EditorFields fromFile = decodeEditorFields(file);
    const EditorFields fromRadio = decodeEditorFields(radio);
    EXPECT_EQ(fromFile.channelList, fromRadio.channelList);
    EXPECT_EQ(fromFile.toneItems, fromRadio.toneItems);
    EXPECT_EQ(fromFile.fmPresets, fromRadio.fmPresets);
    // Everything a read brings, past what Save As keeps.
    EXPECT_FALSE(file[3300].empty());
}

TEST_F(CliTest, VerifyAfterAWriteTheRadioStoredWrongNamesTheField) {
    // Packet 8 carries cells 512.., the tones of channels 0000 on.
    startRadio(1, "default_9160UHF.qzt", {"--fault", "corrupt:8"});
    const CliRun write = run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(write.exitCode, 4) << write.out << write.err;
    EXPECT_NE(write.err.find("channel 1 (0000) tone: radio"), std::string::npos) << write.err;
    EXPECT_NE(write.err.find("written, but 1 cells differ"), std::string::npos) << write.err;

    const CliRun verify = run({"verify", "-q", "-p", "1", QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(verify.exitCode, 1) << verify.err;
}

TEST_F(CliTest, AStoppedWriteIsRestoredExactlyFromThePrintedBackup) {
    startRadio(1, "default_9160UHF.qzt", {"--pace"});
    const ScannerImage before = load(kData / "default_9160UHF.qzt");
    launch({"write", "-p", "1", "--no-verify", QString::fromStdString((kData / "default_9140UHF.qzt").string())});
    // Stop once the transfer runs: the backup is taken, packets are going out.
    std::string err;
    ASSERT_TRUE(waitFor([&] {
        process->waitForReadyRead(20);
        err += process->readAllStandardError().toStdString();
        return err.find("Writing to Scanner... 10 %") != std::string::npos;
    }, 60000)) << err;
    ::kill(static_cast<pid_t>(process->processId()), SIGINT);
    CliRun stopped = finish();
    stopped.err = err + stopped.err;
    EXPECT_EQ(stopped.exitCode, 3);
    std::smatch restore;
    const std::string text = stopped.err;
    ASSERT_TRUE(std::regex_search(text, restore, std::regex("partly written.*restore it with: varnell-cli write -p COM1 '([^']+)'")))
        << stopped.err;

    // The radio gives up the half transfer after a pause without input.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const CliRun restored = run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString(restore[1].str())});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    const ScannerImage backup = load(restore[1].str());
    EXPECT_TRUE(compareImages(backup, before, kMaxSavedLines * 16).same());
    // The default file stores no band; a write stores the band it was encoded in.
    ScannerImage restoredImage = backup;
    restoredImage[cell::Band] = "01";
    EXPECT_TRUE(compareImages(load(memory(1).toStdString()), restoredImage, sentCellCount(backup)).same());
}

TEST_F(CliTest, ThreeRadiosWrittenAtOnceEachKeepTheirOwnBackupAndEndWithTheFile) {
    const std::vector<std::string> models = {"default_9140UHF.qzt", "default_9140VHF.qzt", "default_9160VHF.qzt"};
    for (int port = 1; port <= 3; ++port) startRadio(port, models[static_cast<size_t>(port - 1)]);
    const fs::path file = kData / "default_9160UHF.qzt";
    const CliRun write = run({"write", "-p", "1", "-p", "2", "-p", "COM3", "--dir", "saved", QString::fromStdString(file.string())});
    ASSERT_EQ(write.exitCode, 0) << write.out << write.err;
    for (int port = 1; port <= 3; ++port) {
        EXPECT_NE(write.out.find("COM" + std::to_string(port) + " ("), std::string::npos) << write.out;
    }
    ScannerImage sent = load(file);
    sent[cell::Band] = "01";  // the file stores no band; the write encodes the model's own
    for (int port = 1; port <= 3; ++port)
        EXPECT_TRUE(compareImages(load(memory(port).toStdString()), sent, sentCellCount(sent)).same()) << port;
    // One backup per radio, each of what that radio held.
    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(folder.file("saved"))) backups.push_back(entry.path().filename().string());
    std::sort(backups.begin(), backups.end());
    ASSERT_EQ(backups.size(), 3u);  // what each radio held: "read"
    EXPECT_EQ(std::count_if(backups.begin(), backups.end(), [](const std::string& n) { return n.rfind("QZT-9140-read-", 0) == 0; }), 2);
}

TEST_F(CliTest, ExitCodesSayWhatWentWrong) {
    fixtures::writeBytes(folder.file("broken.qzt"), "S113C200A5\r\n");
    struct Case {
        QStringList arguments;
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"write", "broken.qzt"}, 2, "No radio given"},
        {{"frobnicate"}, 2, "Unknown command"},
        {{"read", "-p", "0", "-o", "x.qzt"}, 2, "is not a serial port"},
        {{"write", "-p", "1", "broken.qzt"}, 1, "broken.qzt"},
        {{"read", "-p", "9", "-o", "x.qzt"}, 3, "cannot be used"},
        {{"diff", "broken.qzt", "broken.qzt"}, 1, "\"broken.qzt\" is cut short: line 1 ends within cell 1"},
        {{"band", "-p", "1", "3"}, 2, "--yes"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n" << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.arguments.join(' ').toStdString() << "\n" << result.err;
    }
}

TEST_F(CliTest, DiffOfAFileAgainstItselfIsEmptyAndOfTwoModelsByField) {
    const QString a = QString::fromStdString((kData / "default_9140UHF.qzt").string());
    const QString b = QString::fromStdString((kData / "default_9160UHF.qzt").string());
    const CliRun same = run({"diff", a, a});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out.rfind("same", 0), 0u) << same.out;
    const CliRun different = run({"diff", a, b});
    EXPECT_EQ(different.exitCode, 1);
    EXPECT_NE(different.out.find("FM preset 1: none in"), std::string::npos) << different.out;
}

TEST_F(CliTest, ExportThenImportGivesBackTheChannelsAndTonesAndACsvFromChirpImports) {
    // A configuration with tones of both kinds and a priority channel.
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    fixtures::writeBytes(folder.file("mine.csv"),
                         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                         "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
                         "1,Gate,446.000000,,0.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,5.0W,,,,,\r\n"
                         "2,Yard,440.012500,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,gate,,,,\r\n"
                         "3,\"Dock, north\",451.250000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,,,,,\r\n");
    const CliRun imported = run({"import", "mine.csv", "--into", "base.qzt", "-o", "planned.qzt"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const EditorFields planned = decodeEditorFields(load(folder.file("planned.qzt")));
    EXPECT_EQ(planned.channelList, (std::vector<std::string>{"0480", "0001", "0900"}));
    EXPECT_EQ(planned.toneItems[480].substr(7), " 88.5");
    EXPECT_EQ(planned.toneItems[1].substr(7), "D-023");

    const CliRun exported = run({"export", "planned.qzt", "-o", "again.csv"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const CliRun back = run({"import", "again.csv", "--into", "base.qzt", "-o", "back.qzt"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const EditorFields roundTrip = decodeEditorFields(load(folder.file("back.qzt")));
    EXPECT_EQ(roundTrip.channelList, planned.channelList);
    EXPECT_EQ(roundTrip.toneItems, planned.toneItems);
    EXPECT_EQ(run({"diff", "planned.qzt", "back.qzt"}).exitCode, 0);
}

TEST_F(CliTest, AnImportWithErrorsListsEveryLineAndWritesNothing) {
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    const std::string before = fixtures::readBytes(folder.file("base.qzt"));
    fixtures::writeBytes(folder.file("bad.csv"),
                         "Location,Name,Frequency,Tone,rToneFreq,cToneFreq\n"
                         "1,a,162.550000,,88.5,88.5\n"
                         "2,b,446.000000,TSQL,88.5,89.9\n"
                         "3,c,446.000000,,88.5,88.5\n");
    const CliRun result = run({"import", "bad.csv", "--into", "base.qzt"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("bad.csv:2: Frequency: 162.550000 MHz is outside band 440-470 MHz"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("bad.csv:3:"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("bad.csv:4:"), std::string::npos) << result.err;
    EXPECT_EQ(fixtures::readBytes(folder.file("base.qzt")), before);
}

TEST_F(CliTest, InfoAndDiffNameTheDamagedCellOfAFileInsteadOfShowingIt) {
    const std::string whole = fixtures::readBytes(kData / "default_9160UHF.qzt");
    std::string zz = whole;
    zz.replace(8 + 2 * 2, 2, "ZZ");  // cell 2, the squelch
    std::string nul = whole;
    nul.replace(8 + 2 * 3, 2, std::string("\0\0", 2));  // cell 3, Battery Save
    struct Case {
        std::string name;
        std::string bytes;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"ten-lines.qzt", whole.substr(0, 10 * 44), "\"ten-lines.qzt\" is cut short: it ends after line 10 (cell 159), "
                                                   "so cells 160 to 2911"},
        {"mid-line.qzt", whole.substr(0, 22 * 44 + 20), "\"mid-line.qzt\" is cut short: line 23 ends within cell 358"},
        {"zz.qzt", zz, "\"zz.qzt\" is damaged: cell 2 (Squelch Setting) on line 1 holds \"ZZ\" instead of two "
                       "hexadecimal digits."},
        {"nul.qzt", nul, "\"nul.qzt\" is damaged: cell 3 (Battery Save) on line 1 holds \"\\x00\\x00\" instead of two "
                         "hexadecimal digits."},
    };
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("whole.qzt"));
    for (const Case& c : cases) {
        fixtures::writeBytes(folder.file(c.name), c.bytes);
        const QString file = QString::fromStdString(c.name);
        for (const QStringList& arguments : {QStringList{"info", file}, QStringList{"diff", file, "whole.qzt"},
                                             QStringList{"diff", "whole.qzt", file}}) {
            const CliRun result = run(arguments);
            const std::string what = arguments.join(' ').toStdString();
            EXPECT_EQ(result.exitCode, 1) << what << "\n" << result.out << result.err;
            EXPECT_EQ(result.out, "") << what << ": nothing made up is shown";
            EXPECT_NE(result.err.find(c.says), std::string::npos) << what << "\n" << result.err;
        }
    }
}

TEST_F(CliTest, MessagesNameWhatTheUserGaveAndEndWithOneFullStop) {
    fs::create_symlink("loop-b", folder.file("loop-a"));
    fs::create_symlink("loop-a", folder.file("loop-b"));
    const std::string missing = folder.file("no-such-tty").string();
    struct Case {
        QStringList arguments;
        int exitCode;
        std::string says;
        std::string never;
    };
    const std::vector<Case> cases = {
        {{"read", "-q", "-p", QString::fromStdString(missing), "-o", "x.qzt"}, 3,
         "Serial port " + missing + " cannot be used: no such device. Connect", "COM1"},
        {{"read", "-q", "-p", "./loop-a", "-o", "x.qzt"}, 3, "Serial port ./loop-a cannot be used: it is a link loop",
         "no such device"},
        {{"help", "frob"}, 2, "Unknown command 'frob'. Run 'varnell-cli --help' for the commands.", "help '"},
        {{"band", "-p", "1", "-1", "--yes"}, 2, "Band -1 is out of range: name one band from 0 to 5.", "Unknown option"},
        {{"band", "-p", "1", "6", "--yes"}, 2, "Band 6 is out of range: name one band from 0 to 5.", ""},
        {{"write", "-q", "-p", "9", QString::fromStdString((kData / "default_9160UHF.qzt").string())}, 3,
         "Nothing was written.", ""},
    };
    // Two stops where one sentence ends, or a stop before a semicolon; "..." is the radio's own.
    const std::regex doubled(R"((^|[^.])\.\.($|[^.])|\. \.|\.;)");
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << what << "\n" << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << what << "\n" << result.err;
        if (!c.never.empty()) {
            EXPECT_EQ(result.err.find(c.never), std::string::npos) << what << "\n" << result.err;
        }
        EXPECT_FALSE(std::regex_search(result.err, doubled)) << what << "\n" << result.err;
    }
}

TEST_F(CliTest, SeveralRadiosEndWithOneSummaryLineAndOnlyAStepIsFollowedByThen) {
    startRadio(1, "default_9160UHF.qzt");
    startRadio(2, "default_9160UHF.qzt", {"--fault", "corrupt:8"});
    const CliRun write = run({"write", "-q", "-p", "1", "-p", "2", "-p", "COM9", "--dir", "saved",
                              QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(write.exitCode, 4) << write.out << write.err;
    // COM1's line, then the sum of all three, last on standard output.
    EXPECT_NE(write.out.find("COM1 ("), std::string::npos) << write.out;
    EXPECT_EQ(write.out.substr(write.out.find('\n') + 1), "3 radios: 1 written and verified, 2 failed: COM2, COM9.\n")
        << write.out;
    // A read-back that differs is no first step of a restore.
    EXPECT_NE(write.err.find("To put back what it held, restore the backup with: varnell-cli write -p COM2 '"),
              std::string::npos) << write.err;
    EXPECT_EQ(write.err.find("Then restore"), std::string::npos) << write.err;
}

TEST_F(CliTest, DashIsStandardOutputAndOptionsMayStandBeforeTheCommand) {
    startRadio(1, "default_9160UHF.qzt");
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("mine.qzt"));
    const CliRun toFile = run({"-q", "-p", "1", "read", "-o", "read.qzt"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    const CliRun toStdout = run({"read", "-q", "-p", "1", "-o", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, fixtures::readBytes(folder.file("read.qzt")));
    EXPECT_NE(toStdout.err.find("read to standard output"), std::string::npos) << toStdout.err;

    ASSERT_EQ(run({"export", "mine.qzt", "-o", "plan.csv"}).exitCode, 0);
    for (const QStringList& arguments : {QStringList{"export", "mine.qzt"}, QStringList{"export", "mine.qzt", "-o", "-"}}) {
        const CliRun exported = run(arguments);
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        EXPECT_EQ(exported.out, fixtures::readBytes(folder.file("plan.csv"))) << arguments.join(' ').toStdString();
    }
    ASSERT_EQ(run({"info", "mine.qzt", "-o", "page.txt"}).exitCode, 0);
    const CliRun info = run({"info", "mine.qzt", "-o", "-"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out, fixtures::readBytes(folder.file("page.txt")));
    EXPECT_EQ(info.out.rfind("Configuration:      mine.qzt\n", 0), 0u) << info.out;
    EXPECT_FALSE(fs::exists(folder.file("-"))) << "no file named -";

    const CliRun written = run({"-q", "--port", "1", "write", "--no-backup", "mine.qzt"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    const CliRun verify = run({"--quiet", "-p", "1", "verify", "mine.qzt"});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;

    const CliRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("varnell-cli [0-9]+\\.[0-9]+\n"))) << version.out;

    const CliRun help = run({"help", "read"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: varnell-cli read [options]\n", 0), 0u) << help.out;
    for (const char* never : {"<executable_name>", "--help-all", "Arguments:"})
        EXPECT_EQ(help.out.find(never), std::string::npos) << never << "\n" << help.out;
    const CliRun writeHelp = run({"write", "--help"});
    EXPECT_EQ(writeHelp.out.rfind("Usage: varnell-cli write [options] FILE\n", 0), 0u) << writeHelp.out;
}

}  // namespace
}  // namespace qzt::testing
