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
        {{"diff", "broken.qzt", "broken.qzt"}, 0, ""},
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

}  // namespace
}  // namespace qzt::testing

