// varnell-cli as a user's script runs it, against varnell-radio-sim on
// pseudo-terminals linked as COMn in the working folder: exit codes, files,
// what the radios end up holding.
#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include "files/config_file.h"
#include "files/image_file.h"
#include "firmware/flash_file.h"
#include "link/packet_table.h"
#include "image/configuration.h"
#include "image/image_compare.h"
#include "support/core_application.h"
#include "support/sim_process.h"
#include "sim/memory_file.h"
#include "../unit/support/scratch_folder.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;
using e2e::SimProcess;
using e2e::waitFor;

// Every fixture file comes from this folder. Tests copy a file into the scratch folder before
// anything might write to it, and pass kData paths directly only where the command just reads
// them.
const fs::path kData = fs::path(QZT_SOURCE_DIR) / "data";

// The variable exists only so that its initializer runs before main. Google Test takes ownership
// of the environment and keeps it for the whole run.
[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("e2e_cli_test"));

// Outcome of one command-line run. exitCode stays -1 when the process did not exit normally, for
// example after SIGKILL.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Each test gets a fresh scratch folder. It is the working directory of both the simulators and
// the command line, so relative names such as COM1, read.qzt or saved resolve there. radios keeps
// each simulator alive until the test ends or calls radios.clear(). process holds only the latest
// command line, because each launch replaces it.
class CliTest : public ::testing::Test {
protected:
    // A radio on COMn holding a default file, saving its memory after every write.
    void startRadio(int port, const std::string& defaultFile, QStringList extra = {}) {
        // The radio works on its own copy, memoryN.qzt, so its saves never touch kData.
        // overwrite_existing lets a test clear radios and start port 1 again in a loop.
        fs::copy_file(kData / defaultFile, folder.file("memory" + std::to_string(port) + ".qzt"),
                      fs::copy_options::overwrite_existing);
        // The simulator is given the scratch folder and the port number, so its COMn appears next
        // to the files the command line uses.
        auto radio = std::make_unique<SimProcess>(folder.path(), port);
        // The radio's own pause after each packet, so a loaded machine still sees whole packets.
        QStringList options = {"--load", memory(port), "--save", memory(port)};
        // Test-specific options such as --fault, --pace or --trace come after the load and save
        // options.
        options += extra;
        // ASSERT in a void helper only returns from the helper. The test goes on, but the failure
        // is recorded.
        ASSERT_TRUE(radio->start(options));
        // Ownership moves into radios. Clearing radios is how a test ends a simulator
        // mid-transfer.
        radios.push_back(std::move(radio));
    }

    // Gives the same name startRadio copied to, as a QString, because the simulator options and
    // load() take it in that form.
    QString memory(int port) const {
        return QString::fromStdString(folder.file("memory" + std::to_string(port) + ".qzt").string());
    }

    // Any earlier QProcess is destroyed here. The command line runs with the scratch folder as its
    // working directory. The call returns as soon as the process has started, so a test can read
    // stderr and send signals while it runs.
    QProcess* launch(const QStringList& arguments) {
        process = std::make_unique<QProcess>();
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process->start(VARNELL_CLI, arguments);
        process->waitForStarted();
        return process.get();
    }

    // Waits up to 120 s. A run that did not end normally reports -1 instead of an exit code. Only
    // output still buffered is returned, so a test that already drained stderr through
    // waitForError prepends its collected text to err.
    CliRun finish() {
        process->waitForFinished(120000);
        return {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                process->readAllStandardOutput().toStdString(), process->readAllStandardError().toStdString()};
    }

    // Synchronous form for commands that need no interaction while they run.
    CliRun run(const QStringList& arguments) {
        launch(arguments);
        return finish();
    }

    // Collects standard error until it holds text after the first occurrence of since.
    bool waitForError(std::string& err, const std::string& text, const std::string& since = "",
                      int milliseconds = 60000) {
        // Polls. Each round waits at most 20 ms for output, appends what arrived to err, and
        // searches for text only from the first occurrence of since. Example: with since "Write
        // Complete" and text "Reading Scanner... 10 %", a 10 % from the write phase does not
        // count, because from is npos until the read-back has begun. err is kept by the caller
        // across calls.
        return waitFor([&] {
            process->waitForReadyRead(20);
            err += process->readAllStandardError().toStdString();
            const std::size_t from = since.empty() ? 0 : err.find(since);
            return from != std::string::npos && err.find(text, from) != std::string::npos;
        }, milliseconds);
    }

    // Sends a real POSIX signal to the command line's process id. This lets a test choose SIGINT,
    // SIGTERM, SIGHUP or SIGKILL, rather than relying on QProcess terminate or kill.
    void signal(int number) { ::kill(static_cast<pid_t>(process->processId()), number); }

    // A failed load is recorded with EXPECT and the image is still returned, so one bad file does
    // not hide the later comparisons.
    ScannerImage load(const fs::path& file) {
        ScannerImage image;
        const FileResult loaded = loadImageFile(file, image);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        return image;
    }

    // Scratch folder that gives every file path used in a test.
    fixtures::ScratchFolder folder;
    std::vector<std::unique_ptr<SimProcess>> radios;
    std::unique_ptr<QProcess> process;
};

// Reads the radio into a file and checks that it matches the default file the radio was loaded
// from. The match covers both raw cells and the decoded channels, tones and FM presets.
TEST_F(CliTest, ReadSavesWhatTheRadioHoldsSoThatOpenShowsTheSameEditor) {
    startRadio(1, "default_9160UHF.qzt");
    // -q quiets the progress text. The success line on stdout is still expected.
    const CliRun read = run({"read", "-q", "-p", "1", "-o", "read.qzt"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.out.find("read into read.qzt"), std::string::npos) << read.out;

    const ScannerImage file = load(folder.file("read.qzt"));
    const ScannerImage radio = load(kData / "default_9160UHF.qzt");
    // The default file holds what Save As keeps; the radio sends the same there.
    EXPECT_TRUE(compareImages(file, radio, kMaxSavedLines * 16).same());
    const Configuration fromFile = decodeConfiguration(file);
    const Configuration fromRadio = decodeConfiguration(radio);
    EXPECT_EQ(fromFile.channels, fromRadio.channels);
    EXPECT_EQ(fromFile.tones, fromRadio.tones);
    EXPECT_EQ(fromFile.fmPresets, fromRadio.fmPresets);
    // Everything a read brings, past what Save As keeps.
    EXPECT_FALSE(file[3300].empty());
}

// A default file holds 201 lines; a write pads its last block with 00 where
// this radio, loaded from the file, keeps erased cells.
TEST_F(CliTest, VerifyAndDiffCompareAFileWithARadioOverTheSameCells) {
    startRadio(1, "default_9160UHF.qzt");
    const QString file = QString::fromStdString((kData / "default_9160UHF.qzt").string());
    // The file path is absolute, so the command reads kData directly without changing it.
    const CliRun verify = run({"verify", "-q", "-p", "1", file});
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    // 201 lines of 16 cells give the 3216 cells. The count may be on either stream, so both are
    // searched.
    EXPECT_NE((verify.out + verify.err).find("(3216 cells compared)"), std::string::npos) << verify.out << verify.err;
    // Erased cells the radio keeps where a write pads 00 are outside the compared range, so no
    // unused-cell warning may appear.
    EXPECT_EQ(verify.err.find("unused cell"), std::string::npos) << verify.err;
    // "radio:1" makes diff read the radio on COM1 as one side. The result must be the same as
    // verify's.
    const CliRun diff = run({"diff", "-q", file, "radio:1"});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err;
    EXPECT_EQ(diff.out, "same: 3216 cells compared\n");
}

// A write to a radio that stores one packet wrong. The write exits 4, while a later verify of the
// same file exits 1, because the two commands report the mismatch with different codes.
TEST_F(CliTest, VerifyAfterAWriteTheRadioStoredWrongNamesTheField) {
    // Packet 8 carries cells 512.., the tones of channels 0000 on.
    startRadio(1, "default_9160UHF.qzt", {"--fault", "corrupt:8"});
    const CliRun write = run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(write.exitCode, 4) << write.out << write.err;
    // The difference is reported by the field it belongs to, not only by cell number.
    EXPECT_NE(write.err.find("channel 1 (0000) tone: radio"), std::string::npos) << write.err;
    EXPECT_NE(write.err.find("written, but 1 cells differ"), std::string::npos) << write.err;

    const CliRun verify = run({"verify", "-q", "-p", "1", QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(verify.exitCode, 1) << verify.err;
}

// The write is stopped with SIGINT mid-transfer. The backup path printed in the message must then
// restore the radio exactly.
TEST_F(CliTest, AStoppedWriteIsRestoredExactlyFromThePrintedBackup) {
    // A radio that gives up a half transfer after a second without input.
    startRadio(1, "default_9160UHF.qzt", {"--pace", "--reset-after", "1000"});
    const ScannerImage before = load(kData / "default_9160UHF.qzt");
    // A 9140 file goes to a 9160 radio, so --other-model is needed. --no-verify keeps the run to
    // the write alone.
    launch({"write", "-p", "1", "--no-verify", "--other-model", QString::fromStdString((kData / "default_9140UHF.qzt").string())});
    // Stop once the transfer runs: the backup is taken, packets are going out.
    std::string err;
    ASSERT_TRUE(waitFor([&] {
        process->waitForReadyRead(20);
        err += process->readAllStandardError().toStdString();
        return err.find("Writing to Scanner... 10 %") != std::string::npos;
    }, 60000)) << err;
    ::kill(static_cast<pid_t>(process->processId()), SIGINT);
    CliRun stopped = finish();
    // err already holds what was drained while waiting, so it goes in front of the rest.
    stopped.err = err + stopped.err;
    // Exit 3 means a stopped or failed transfer, here after a backup was taken.
    EXPECT_EQ(stopped.exitCode, 3);
    std::smatch restore;
    // std::smatch refers into the string it searched, so the search runs on a named local rather
    // than a temporary.
    const std::string text = stopped.err;
    // The capture is the backup path between the single quotes of the printed restore command.
    ASSERT_TRUE(std::regex_search(text, restore, std::regex("partly written.*restore it with: varnell-cli write -p COM1 '([^']+)'")))
        << stopped.err;

    // Restored once the radio has given up the half transfer, as it says.
    std::string said;
    // Radio output is accumulated across polls. The restore must wait until the radio has dropped
    // the half transfer, or the radio would still be waiting for it.
    ASSERT_TRUE(waitFor([&] { return (said += radios[0]->output()).find("transfer timed out") != std::string::npos; },
                        10000))
        << said;
    const CliRun restored = run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString(restore[1].str())});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    const ScannerImage backup = load(restore[1].str());
    // The backup was taken before any packet went out, so it still equals the default file over
    // the saved cells.
    EXPECT_TRUE(compareImages(backup, before, kMaxSavedLines * 16).same());
    // Every cell as backed up, the band the radio did not store among them.
    EXPECT_TRUE(compareImages(load(memory(1).toStdString()), backup, sentCellCount(backup)).same());
}

// A write that never ended (the program killed) is listed as one that did
// not complete, not as sent.
TEST_F(CliTest, AWriteKilledMidTransferIsListedAsNotCompleted) {
    // SIGKILL gives the command line no chance to run any handler. The history must still show the
    // write as not completed.
    startRadio(1, "default_9160UHF.qzt", {"--pace"});
    launch({"write", "-p", "1", "--no-verify", QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    std::string err;
    ASSERT_TRUE(waitForError(err, "Writing to Scanner... 10 %")) << err;
    signal(SIGKILL);
    // The result of waitForFinished is not checked. The history run that follows needs only that
    // the old process has gone.
    process->waitForFinished(10000);

    const CliRun history = run({"history"});
    ASSERT_EQ(history.exitCode, 0) << history.err;
    // The first line of history output is taken as the newest entry.
    const std::string newest = history.out.substr(0, history.out.find('\n'));
    EXPECT_NE(newest.find("sent; the write did not complete"), std::string::npos) << history.out;
}

// A radio that held no configuration has no backup a write could take back:
// the stopped write says so instead of naming one.
TEST_F(CliTest, AStoppedWriteToAnErasedRadioNamesNoBackupToRestore) {
    // An erased memory, 218 lines of 16 cells, all 0xFF (3488 bytes).
    ASSERT_TRUE(sim::writeConfigurationFile(folder.file("erased.qzt"), Bytes(218 * 16, 0xFF)).ok);
    // Started by hand rather than through startRadio, because the memory comes from the scratch
    // folder and is not saved back. abort:3 makes the radio abort the write at packet 3.
    auto radio = std::make_unique<SimProcess>(folder.path(), 1);
    const QString erased = QString::fromStdString(folder.file("erased.qzt").string());
    ASSERT_TRUE(radio->start({"--load", erased, "--fault", "abort:3"}));
    radios.push_back(std::move(radio));

    const CliRun write = run({"write", "-q", "-p", "1", "--other-model",
                              QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    // Exit 3 from the aborted write. With nothing held before, there is no backup to name in a
    // restore command.
    EXPECT_EQ(write.exitCode, 3) << write.err;
    EXPECT_NE(write.err.find("held no configuration before the write"), std::string::npos) << write.err;
    EXPECT_EQ(write.err.find("restore it with"), std::string::npos) << write.err;
}

// Three radios of different models are written in one run. Each must end holding the file, and
// each must get its own backup set.
TEST_F(CliTest, ThreeRadiosWrittenAtOnceEachKeepTheirOwnBackupAndEndWithTheFile) {
    const std::vector<std::string> models = {"default_9140UHF.qzt", "default_9140VHF.qzt", "default_9160VHF.qzt"};
    // Ports 1 to 3 hold models[0] to models[2].
    for (int port = 1; port <= 3; ++port) startRadio(port, models[static_cast<size_t>(port - 1)]);
    const fs::path file = kData / "default_9160UHF.qzt";
    // Ports may be given as numbers or as COMn. --other-model is needed because two radios hold
    // 9140 configurations.
    const CliRun write = run({"write", "-p", "1", "-p", "2", "-p", "COM3", "--dir", "saved", "--other-model",
                              QString::fromStdString(file.string())});
    ASSERT_EQ(write.exitCode, 0) << write.out << write.err;
    for (int port = 1; port <= 3; ++port) {
        // Each radio has a line naming its port, written as "COMn (".
        EXPECT_NE(write.out.find("COM" + std::to_string(port) + " ("), std::string::npos) << write.out;
    }
    const ScannerImage sent = load(file);
    for (int port = 1; port <= 3; ++port)
        EXPECT_TRUE(compareImages(load(memory(port).toStdString()), sent, sentCellCount(sent)).same()) << port;
    // Per radio a backup of what it held ("read") and one of what was sent,
    // with the write's outcome beside it.
    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(folder.file("saved"))) backups.push_back(entry.path().filename().string());
    // Counts backup names with a given prefix and suffix. The suffix check needs size >
    // end.size(), so a name no longer than the suffix is never compared out of range.
    const auto named = [&](const std::string& start, const std::string& end = ".qzt") {
        return std::count_if(backups.begin(), backups.end(), [&](const std::string& n) {
            // Example: "QZT-9160-sent-….qzt.outcome" ends in ".outcome", so with the default
            // suffix ".qzt" it is counted only under ".qzt.outcome", never as a sent file.
            return n.rfind(start, 0) == 0 && n.size() > end.size() && n.compare(n.size() - end.size(), end.size(), end) == 0;
        });
    };
    // 9 = 3 read backups + 3 sent copies + 3 outcome files.
    ASSERT_EQ(backups.size(), 9u);
    // The read backups name the model each radio held: two 9140 radios and one 9160.
    EXPECT_EQ(named("QZT-9140-read-"), 2);
    EXPECT_EQ(named("QZT-9160-read-"), 1);
    // The sent copies all name 9160, the model of the file that was written.
    EXPECT_EQ(named("QZT-9160-sent-"), 3);
    EXPECT_EQ(named("QZT-9160-sent-", ".qzt.outcome"), 3);
}

TEST_F(CliTest, ExitCodesSayWhatWentWrong) {
    // A single line that stops two digits into its cells. It is used both as a file a radio write
    // must refuse and as a file diff must refuse.
    fixtures::writeBytes(folder.file("broken.qzt"), "S113C200A5\r\n");
    // A cell that is no byte, in a file that is otherwise whole.
    std::string damaged = fixtures::readBytes(kData / "default_9160UHF.qzt");
    damaged.replace(damaged.find("S113C200") + 8 + 2 * 5, 2, "ZZ");
    fixtures::writeBytes(folder.file("damaged.qzt"), damaged);
    struct Case {
        QStringList arguments;
        int exitCode;
        std::string says;
    };
    // Each case pairs arguments with the expected exit code and a text stderr must contain. In
    // this table, 2 is a usage error, 1 a bad file and 3 a radio that cannot be reached.
    const std::vector<Case> cases = {
        {{"write", "broken.qzt"}, 2, "No radio given"},
        {{"frobnicate"}, 2, "Unknown command"},
        {{"read", "-p", "0", "-o", "x.qzt"}, 2, "is not a serial port"},
        {{"write", "-p", "1", "broken.qzt"}, 1, "broken.qzt"},
        {{"write", "-p", "1", "damaged.qzt"}, 1, "damaged.qzt"},
        {{"read", "-p", "9", "-o", "x.qzt"}, 3, "cannot be used"},
        {{"diff", "broken.qzt", "broken.qzt"}, 1, "\"broken.qzt\" is cut short: line 1 ends within cell 1"},
        {{"band", "-p", "1", "3"}, 2, "--yes"},
        {{"ports", "--wait", "99999999999"}, 2, "SECONDS '99999999999' is too large: wait at most 999999 seconds."},
    };
    // Every case runs as a separate process, and a failure names the arguments that caused it.
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n" << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.arguments.join(' ').toStdString() << "\n" << result.err;
    }
}

// A file diffed against itself starts its output with "same" and exits 0. Two different models
// exit 1 and list their differences by field.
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

// CHIRP-style CSV: the header carries CHIRP's full column set and every row ends with CR LF. The
// last row has a quoted name containing a comma.
TEST_F(CliTest, ExportThenImportGivesBackTheChannelsAndTonesAndACsvFromChirpImports) {
    // A configuration with tones of both kinds and a priority channel.
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("base.qzt"));
    fixtures::writeBytes(folder.file("mine.csv"),
                         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                         "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
                         "1,Gate,446.000000,,0.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,5.0W,,,,,\r\n"
                         "2,Yard,440.012500,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,gate,,,,\r\n"
                         "3,\"Dock, north\",451.250000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,,,,,\r\n");
    // The plan is written to -o, while base.qzt serves only as the configuration the channels go
    // into.
    const CliRun imported = run({"import", "mine.csv", "--into", "base.qzt", "-o", "planned.qzt"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const Configuration planned = decodeConfiguration(load(folder.file("planned.qzt")));
    // The expected names fit (frequency − 440 MHz) / 12.5 kHz: 446.0 gives 480, 440.0125 gives 1
    // and 451.25 gives 900.
    EXPECT_EQ(planned.channels, (std::vector<std::string>{"0480", "0001", "0900"}));
    // TSQL at 88.5 shows as a plain tone, and DTCS 023 shows with a D- prefix.
    EXPECT_EQ(toneText(planned, 480), "88.5");
    EXPECT_EQ(toneText(planned, 1), "D-023");

    // Export to CSV and import again must give back the same channels and tones. A diff of the two
    // configurations must also find them the same.
    const CliRun exported = run({"export", "planned.qzt", "-o", "again.csv"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const CliRun back = run({"import", "again.csv", "--into", "base.qzt", "-o", "back.qzt"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const Configuration roundTrip = decodeConfiguration(load(folder.file("back.qzt")));
    EXPECT_EQ(roundTrip.channels, planned.channels);
    EXPECT_EQ(roundTrip.tones, planned.tones);
    EXPECT_EQ(run({"diff", "planned.qzt", "back.qzt"}).exitCode, 0);
}

// Every bad row is reported, not only the first, and the configuration is left byte for byte as it
// was.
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

// A damaged file is reported with the cell and field at fault. Nothing is printed on stdout,
// because any value shown would be invented.
TEST_F(CliTest, InfoAndDiffNameTheDamagedCellOfAFileInsteadOfShowingIt) {
    const std::string whole = fixtures::readBytes(kData / "default_9160UHF.qzt");
    std::string zz = whole;
    zz.replace(8 + 2 * 2, 2, "ZZ");  // cell 2, the squelch
    std::string nul = whole;
    // std::string("\0\0", 2) keeps both NUL characters. Built from a plain C string, it would stop
    // at the first NUL.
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
    // whole.qzt is the undamaged partner in both diff orders.
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("whole.qzt"));
    for (const Case& c : cases) {
        fixtures::writeBytes(folder.file(c.name), c.bytes);
        const QString file = QString::fromStdString(c.name);
        // Each damaged file goes through info and through diff on either side.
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

// Damaged files through every command that reads one: each refuses before a
// byte goes to the radio and writes nothing. Placeholder addresses read as
// the whole file does.
TEST_F(CliTest, EveryCommandThatReadsAFileRefusesADamagedOne) {
    // --trace makes the simulator log its traffic. The test checks that log for " tool " to show
    // that no byte came from the command line.
    startRadio(1, "default_9160UHF.qzt", {"--trace"});
    // One line is 42 characters plus CR LF. Lines start at multiples of 44 bytes.
    constexpr std::size_t kLine = 44;  // 42 characters and CR LF
    const auto at = [](int line) { return static_cast<std::size_t>(line) * kLine; };
    const auto gap = [&](std::string text) { return text.erase(at(99), kLine); };
    const auto repeat = [&](std::string text) { return text.insert(at(50), text.substr(at(49), kLine)); };
    const auto swap = [&](std::string text) {
        const std::string first = text.substr(at(10), kLine);
        text.replace(at(10), kLine, text.substr(at(11), kLine));
        return text.replace(at(11), kLine, first);
    };
    // The same cut as mid-line.qzt: it stops within cell 358.
    const auto cut = [&](std::string text) { return text.substr(0, at(22) + 20); };
    // Cell k is on line k / 16, at 8 + 2 × (k % 16) characters into that line.
    const auto cell = [&](std::string text, int k, const std::string& bytes) {
        return text.replace(at(k / 16) + 8 + 2 * static_cast<std::size_t>(k % 16), 2, bytes);
    };
    const auto nulLine = [&](std::string text) { return text.replace(at(30), 42, std::string(42, '\0')); };
    const auto placeholders = [&](std::string text) {
        // Characters 4 to 7 of each line hold its address, and every one becomes 0000.
        for (std::size_t line = 0; line < text.size(); line += kLine) text.replace(line + 4, 4, "0000");
        return text;
    };
    const std::string whole = fixtures::readBytes(kData / "default_9160UHF.qzt");
    const std::string flash = fixtures::readBytes(kData / "qztflash.dat");
    struct Case {
        std::string name;
        std::string configuration;
        std::string flash;
        std::string says;  // where the addresses show it: the same in every command's refusal
    };
    // Every configuration case has a flash-file twin with the same damage. says is empty where
    // only the quoted file name is checked.
    const std::vector<Case> cases = {
        {"gap", gap(whole), gap(flash), "Line 100 of \"gap\" carries the address C840 where the address C830 belongs"},
        {"repeat", repeat(whole), repeat(flash), "Line 51 of \"repeat\" carries the address C510 where the address C520"},
        {"swap", swap(whole), swap(flash), "Line 11 of \"swap\" carries the address C2B0 where the address C2A0"},
        {"nul-line", nulLine(whole), nulLine(flash), "Line 31 of \"nul-line\" carries \"\\x00\\x00\\x00\\x00\" where"},
        {"cut", cut(whole), cut(flash), ""},
        {"non-hex", cell(whole, 2, "ZZ"), cell(flash, 2, "ZZ"), ""},
        {"nul-cell", cell(whole, 3, std::string(2, '\0')), cell(flash, 3, std::string(2, '\0')), ""},
    };
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("whole.qzt"));
    fixtures::writeBytes(folder.file("plan.csv"),
                         "Location,Name,Frequency,Tone,rToneFreq,cToneFreq\r\n1,a,446.000000,,88.5,88.5\r\n");
    // Each command here reads a configuration file, some of them for the radio. flash is added per
    // case with the twin file.
    const auto commands = [](const QString& file) {
        return std::vector<QStringList>{{"info", file},
                                        {"diff", file, "whole.qzt"},
                                        {"diff", "whole.qzt", file},
                                        {"export", file, "-o", "out.csv"},
                                        {"import", "plan.csv", "--into", file, "-o", "out.qzt"},
                                        {"write", "-q", "--no-backup", "-p", "1", file},
                                        {"verify", "-q", "-p", "1", file}};
    };
    for (const Case& c : cases) {
        const std::string flashName = c.name + "-flash";
        fixtures::writeBytes(folder.file(c.name), c.configuration);
        fixtures::writeBytes(folder.file(flashName), c.flash);
        std::vector<QStringList> runs = commands(QString::fromStdString(c.name));
        // flash gets --yes left out, so a file that passed its checks would stop at the
        // confirmation with exit 2 rather than exit 1.
        runs.push_back({"flash", "-p", "1", QString::fromStdString(flashName)});
        for (const QStringList& arguments : runs) {
            const CliRun result = run(arguments);
            const std::string what = arguments.join(' ').toStdString() + "\n" + result.out + result.err;
            const bool isFlash = arguments[0] == "flash";
            EXPECT_EQ(result.exitCode, 1) << what;
            EXPECT_EQ(result.out, "") << what;
            // The refusal names the file given to this command, quoted.
            EXPECT_NE(result.err.find("\"" + (isFlash ? flashName : c.name) + "\""), std::string::npos) << what;
            if (!c.says.empty()) {
                // A flash file's lines count from D000: the same line, other addresses.
                std::string says = c.says.substr(0, c.says.find(" carries") + 8);
                if (isFlash) says.replace(says.find(c.name), c.name.size(), flashName);
                EXPECT_NE(result.err.find(isFlash ? says : c.says), std::string::npos) << what;
            }
        }
        // Neither export nor import may leave a partial output behind.
        EXPECT_FALSE(fs::exists(folder.file("out.csv"))) << c.name;
        EXPECT_FALSE(fs::exists(folder.file("out.qzt"))) << c.name;
    }
    // The radio's trace shows " tool " once the command line sends a byte, as the change-of-band
    // test relies on.
    EXPECT_EQ(radios[0]->output().find(" tool "), std::string::npos) << "no byte went to the radio";

    // Lines that all carry one placeholder address read by position, as the whole file does.
    fixtures::writeBytes(folder.file("placeholder"), placeholders(whole));
    fixtures::writeBytes(folder.file("placeholder-flash"), placeholders(flash));
    // Captured before the loop, so the placeholder info can be compared with the whole file's.
    const CliRun wholeInfo = run({"info", "whole.qzt"});
    ASSERT_EQ(run({"export", "whole.qzt", "-o", "whole.csv"}).exitCode, 0);
    // All seven commands must accept the placeholder file, including write and verify against the
    // radio.
    for (const QStringList& arguments : commands("placeholder")) {
        const CliRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.join(' ').toStdString() << "\n" << result.err;
    }
    const CliRun info = run({"info", "placeholder"});
    // The first line of info names the file. Everything after it must be the same as for the whole
    // file.
    EXPECT_EQ(info.out.substr(info.out.find('\n')), wholeInfo.out.substr(wholeInfo.out.find('\n')));
    // out.csv was written by the export run in the loop above.
    EXPECT_EQ(fixtures::readBytes(folder.file("out.csv")), fixtures::readBytes(folder.file("whole.csv")));
    const CliRun flashed = run({"flash", "-p", "1", "placeholder-flash"});
    // The flash file passed its checks and stopped only at the missing --yes.
    EXPECT_EQ(flashed.exitCode, 2) << flashed.err;
    EXPECT_NE(flashed.err.find("add --yes to confirm"), std::string::npos) << flashed.err;
}

TEST_F(CliTest, MessagesNameWhatTheUserGaveAndEndWithOneFullStop) {
    // Two links pointing at each other form a loop the port opener must name as such.
    fs::create_symlink("loop-b", folder.file("loop-a"));
    fs::create_symlink("loop-a", folder.file("loop-b"));
    const std::string missing = folder.file("no-such-tty").string();
    struct Case {
        QStringList arguments;
        int exitCode;
        std::string says;
        std::string never;
    };
    // says must appear in stderr. never, when not empty, must not, so a message does not fall back
    // to a wrong cause or to the typed name.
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

// COM1 succeeds, COM2 stores a packet wrong and COM9 has no radio. The run exits 4.
TEST_F(CliTest, SeveralRadiosEndWithOneSummaryLineAndOnlyAStepIsFollowedByThen) {
    startRadio(1, "default_9160UHF.qzt");
    startRadio(2, "default_9160UHF.qzt", {"--fault", "corrupt:8"});
    const CliRun write = run({"write", "-q", "-p", "1", "-p", "2", "-p", "COM9", "--dir", "saved",
                              QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(write.exitCode, 4) << write.out << write.err;
    // COM1's line, then the sum of all three, last on standard output.
    EXPECT_NE(write.out.find("COM1 ("), std::string::npos) << write.out;
    // stdout is exactly COM1's line followed by the summary. Radios that failed add no line of
    // their own there.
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
    // Common options may come before the command.
    const CliRun toFile = run({"-q", "-p", "1", "read", "-o", "read.qzt"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    const CliRun toStdout = run({"read", "-q", "-p", "1", "-o", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    // "-o -" writes the same bytes to stdout as -o writes to a file, and the success notice goes
    // to stderr.
    EXPECT_EQ(toStdout.out, fixtures::readBytes(folder.file("read.qzt")));
    EXPECT_NE(toStdout.err.find("read to standard output"), std::string::npos) << toStdout.err;

    ASSERT_EQ(run({"export", "mine.qzt", "-o", "plan.csv"}).exitCode, 0);
    // Export without -o also writes to stdout.
    for (const QStringList& arguments : {QStringList{"export", "mine.qzt"}, QStringList{"export", "mine.qzt", "-o", "-"}}) {
        const CliRun exported = run(arguments);
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        EXPECT_EQ(exported.out, fixtures::readBytes(folder.file("plan.csv"))) << arguments.join(' ').toStdString();
    }
    ASSERT_EQ(run({"info", "mine.qzt", "-o", "page.txt"}).exitCode, 0);
    const CliRun info = run({"info", "mine.qzt", "-o", "-"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out, fixtures::readBytes(folder.file("page.txt")));
    // info's page starts with the configuration's name as given.
    EXPECT_EQ(info.out.rfind("Configuration:      mine.qzt\n", 0), 0u) << info.out;
    // "-" is never taken as a file name.
    EXPECT_FALSE(fs::exists(folder.file("-"))) << "no file named -";

    const CliRun written = run({"-q", "--port", "1", "write", "--no-backup", "mine.qzt"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    const CliRun verify = run({"--quiet", "-p", "1", "verify", "mine.qzt"});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;

    const CliRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version line is exactly "varnell-cli MAJOR.MINOR" followed by a newline.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("varnell-cli [0-9]+\\.[0-9]+\n"))) << version.out;

    const CliRun help = run({"help", "read"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: varnell-cli read [options]\n", 0), 0u) << help.out;
    // The help page must contain none of these strings.
    for (const char* never : {"<executable_name>", "--help-all", "Arguments:"})
        EXPECT_EQ(help.out.find(never), std::string::npos) << never << "\n" << help.out;
    const CliRun writeHelp = run({"write", "--help"});
    EXPECT_EQ(writeHelp.out.rfind("Usage: varnell-cli write [options] FILE\n", 0), 0u) << writeHelp.out;
}

// Every command the overview lists takes -q and --help before it, after it
// and after its arguments; with -q the file commands and ports do what they
// do without it.
TEST_F(CliTest, EveryCommandTakesTheCommonOptionsInAnyPosition) {
    // Commands are taken from the overview's help page, so a new command is covered without
    // changing this test.
    const CliRun overview = run({"--help"});
    ASSERT_EQ(overview.exitCode, 0);
    std::vector<QString> commands;
    const std::size_t listed = overview.out.find("Commands:\n");
    ASSERT_NE(listed, std::string::npos) << overview.out;
    // "Commands:\n" is 10 characters. Parsing starts right after it.
    std::istringstream lines(overview.out.substr(listed + 10));
    // The list ends at the first line that does not start with two spaces. A name runs from column
    // 2 to the next space.
    for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;)
        commands.push_back(QString::fromStdString(line.substr(2, line.find(' ', 2) - 2)));
    ASSERT_GE(commands.size(), 11u) << overview.out;
    for (const QString& command : commands) {
        // The three positions: before the command, between the command and --help, and after
        // --help as --quiet.
        for (const QStringList& arguments : {QStringList{"-q", command, "--help"}, QStringList{command, "-q", "--help"},
                                             QStringList{command, "--help", "--quiet"}}) {
            const CliRun help = run(arguments);
            EXPECT_EQ(help.exitCode, 0) << arguments.join(' ').toStdString() << "\n" << help.err;
        }
    }

    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("mine.qzt"));
    struct Same {
        QStringList plain;
        std::vector<QStringList> quiet;
        // outputs[0] is the plain run's file and outputs[i + 1] that of quiet run i. An empty list
        // means stdout is compared.
        std::vector<std::string> outputs;  // the file each run writes, in order; none: standard output
    };
    // The cases run in order, and the import case reads the a.csv the export case wrote.
    const Same cases[] = {
        {{"export", "mine.qzt", "-o", "a.csv"},
         {{"-q", "export", "mine.qzt", "-o", "b.csv"}, {"export", "mine.qzt", "-o", "c.csv", "-q"}},
         {"a.csv", "b.csv", "c.csv"}},
        {{"import", "a.csv", "--into", "mine.qzt", "-o", "a.qzt"},
         {{"-q", "import", "a.csv", "--into", "mine.qzt", "-o", "b.qzt"},
          {"import", "a.csv", "-q", "--into", "mine.qzt", "-o", "c.qzt"}},
         {"a.qzt", "b.qzt", "c.qzt"}},
        {{"ports"}, {{"-q", "ports"}, {"ports", "--quiet"}}, {}},
    };
    for (const Same& c : cases) {
        SCOPED_TRACE(c.plain.join(' ').toStdString());
        const CliRun plain = run(c.plain);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        for (std::size_t i = 0; i < c.quiet.size(); ++i) {
            const CliRun quiet = run(c.quiet[i]);
            EXPECT_EQ(quiet.exitCode, 0) << c.quiet[i].join(' ').toStdString() << "\n" << quiet.err;
            if (c.outputs.empty()) {
                EXPECT_EQ(quiet.out, plain.out);
            } else {
                EXPECT_EQ(fixtures::readBytes(folder.file(c.outputs[i + 1])), fixtures::readBytes(folder.file(c.outputs[0])));
            }
        }
    }
}

// Each output that would overwrite an input, the serial port or another output is refused with
// exit 2 before the radio is touched. The folder is checked for anything left behind.
TEST_F(CliTest, AnOutputThatNamesAnInputOrAnotherOutputIsRefusedBeforeAnyByte) {
    startRadio(1, "default_9160UHF.qzt", {"--trace"});
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("in.qzt"));
    fs::copy_file(kData / "qztflash.dat", folder.file("qztflash.dat"));
    fs::create_symlink("in.qzt", folder.file("link.qzt"));
    fs::create_directory(folder.file("sub"));
    const std::string before = fixtures::readBytes(folder.file("in.qzt"));
    const std::string flashBefore = fixtures::readBytes(folder.file("qztflash.dat"));
    // The folder's full expected contents afterwards. COM1, COM1.pid and memory1.qzt belong to the
    // simulator.
    const std::set<std::string> names = {"COM1", "COM1.pid", "in.qzt", "link.qzt", "memory1.qzt", "qztflash.dat", "sub"};
    struct Case {
        QStringList arguments;
        std::string says;
    };
    // Same-file checks see through links (link.qzt is in.qzt). With two ports, the output and
    // trace both get a -COMn suffix, so "t" becomes "t-COM1" for each.
    const std::vector<Case> cases = {
        {{"write", "-p", "1", "--trace", "in.qzt", "in.qzt"}, "The trace \"in.qzt\" is the same file as the configuration file \"in.qzt\""},
        {{"write", "-p", "1", "--trace", "link.qzt", "in.qzt"}, "is the same file as the configuration file \"in.qzt\""},
        {{"verify", "-p", "1", "--trace", "COM1", "in.qzt"}, "is the same file as the serial port COM1"},
        {{"flash", "-p", "1", "--yes", "--trace", "qztflash.dat", "qztflash.dat"}, "the flash file"},
        {{"read", "-p", "1", "-o", "r.qzt", "--trace", "r.qzt"}, "is the same file as the trace"},
        {{"read", "-p", "1", "-o", "in.qzt", "--trace", "link.qzt"}, "is the same file as the trace"},
        {{"read", "-p", "1", "-p", "2", "-o", "t", "--trace", "t"}, "The output \"t-COM1\" is the same file as the trace \"t-COM1\""},
        {{"diff", "radio:1", "in.qzt", "--trace", "link.qzt"}, "the configuration file \"in.qzt\""},
        {{"read", "-p", "1", "-o", "/nonexistent-folder/x.qzt"}, "Cannot create \"/nonexistent-folder/x.qzt\""},
        {{"backup", "-p", "1", "--trace", "/nonexistent-folder/t"}, "Cannot create \"/nonexistent-folder/t\""},
        {{"read", "-p", "1", "-o", "sub"}, "it is a folder"},
        {{"backup", "-p", "1", "--trace", "sub"}, "The trace \"sub\" cannot be written"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString() + "\n" + result.err;
        EXPECT_EQ(result.exitCode, 2) << what;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << what;
    }
    EXPECT_EQ(fixtures::readBytes(folder.file("in.qzt")), before);
    EXPECT_EQ(fixtures::readBytes(folder.file("qztflash.dat")), flashBefore);
    EXPECT_TRUE(fs::is_symlink(folder.file("link.qzt")));
    // No trace, no output, no temporary file of the writability check.
    std::set<std::string> left;
    // Any extra name, whether a trace, an output or a leftover temporary file, makes the set
    // differ.
    for (const auto& entry : fs::directory_iterator(folder.path())) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, names);
    EXPECT_EQ(radios[0]->output().find(" tool "), std::string::npos);
}

// A trace may replace only an earlier trace or an empty file. Any other existing file, or a link
// to one, is refused with exit 2 and left as it was.
TEST_F(CliTest, ATraceReplacesOnlyAnEarlierTraceAndNoOtherOutput) {
    startRadio(1, "default_9160UHF.qzt", {"--trace"});
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("in.qzt"));
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("myplan.qzt"));
    fixtures::writeBytes(folder.file("notes.txt"), "call the shop about the cable\n");
    fs::create_symlink("notes.txt", folder.file("notes-link"));
    const std::vector<std::string> kept = {"in.qzt", "myplan.qzt", "notes.txt"};
    std::vector<std::string> before;
    for (const std::string& name : kept) before.push_back(fixtures::readBytes(folder.file(name)));
    struct Case {
        QStringList arguments;
        std::string says;
    };
    const std::string notTrace = "is an existing file that is not an earlier trace, and a trace replaces only an "
                                 "earlier trace. Name another file for the trace.";
    const std::vector<Case> cases = {
        {{"read", "-p", "1", "--trace", "notes.txt", "-o", "out.qzt"}, "The trace \"notes.txt\" " + notTrace},
        {{"read", "-p", "1", "--trace", "notes-link", "-o", "out.qzt"}, "The trace \"notes-link\" " + notTrace},
        {{"backup", "-p", "1", "--trace", "in.qzt"}, "The trace \"in.qzt\" " + notTrace},
        {{"write", "-p", "1", "--trace", "myplan.qzt", "in.qzt"}, "The trace \"myplan.qzt\" " + notTrace},
        {{"info", "radio:1", "--trace", "page.txt", "-o", "page.txt"},
         "The page \"page.txt\" is the same file as the trace \"page.txt\": name another file for the page."},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString() + "\n" + result.err;
        EXPECT_EQ(result.exitCode, 2) << what;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << what;
    }
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(fixtures::readBytes(folder.file(kept[i])), before[i]);
    EXPECT_TRUE(fs::is_symlink(folder.file("notes-link")));
    EXPECT_FALSE(fs::exists(folder.file("out.qzt")));
    EXPECT_FALSE(fs::exists(folder.file("page.txt")));
    EXPECT_EQ(radios[0]->output().find(" tool "), std::string::npos) << "no byte went to the radio";

    // An earlier trace is replaced whole, and so is an empty file.
    fixtures::writeBytes(folder.file("empty.log"), "");
    // t.log runs twice: the first run creates it and the second replaces it. empty.log is never
    // appended to, so it tests the empty-file case.
    for (const char* trace : {"t.log", "t.log", "empty.log"}) {
        if (fs::exists(folder.file(trace)) && fs::file_size(folder.file(trace)) > 0)
            fixtures::writeBytes(folder.file(trace), fixtures::readBytes(folder.file(trace)) + "an old line\n");
        const CliRun read = run({"read", "-q", "-p", "1", "--trace", trace, "-o", "out.qzt"});
        ASSERT_EQ(read.exitCode, 0) << trace << "\n" << read.err;
        const std::string written = fixtures::readBytes(folder.file(trace));
        // Without the multiline flag, ^ anchors at the start of the file, so the trace must begin
        // with its open line.
        EXPECT_TRUE(std::regex_search(written, std::regex("^ *[0-9]+\\.[0-9]{3} -- open\n"))) << written;
        EXPECT_EQ(written.find("an old line"), std::string::npos) << trace;
    }
}

// export and import refuse an output that is the same file as their input, whether reached through
// a link or spelled differently, and leave both files unchanged.
TEST_F(CliTest, ExportAndImportNeverReplaceTheirInput) {
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("in.qzt"));
    ASSERT_EQ(run({"export", "in.qzt", "-o", "plan.csv"}).exitCode, 0);
    fs::create_symlink("in.qzt", folder.file("in-link.csv"));
    // The link target is absolute, while in-link.csv's is relative. Both must resolve to the same
    // file.
    fs::create_symlink(folder.file("plan.csv"), folder.file("plan-link.qzt"));
    const std::string configuration = fixtures::readBytes(folder.file("in.qzt"));
    const std::string plan = fixtures::readBytes(folder.file("plan.csv"));
    const std::vector<QStringList> cases = {
        {"export", "in.qzt", "-o", "in.qzt"},
        {"export", "in.qzt", "-o", "in-link.csv"},
        {"export", "in-link.csv", "-o", "./in.qzt", "--html"},
        {"import", "plan.csv", "--into", "in.qzt", "-o", "plan.csv"},
        {"import", "plan.csv", "--into", "in.qzt", "-o", "plan-link.qzt"},
    };
    for (const QStringList& arguments : cases) {
        const CliRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString() << "\n" << result.err;
        EXPECT_NE(result.err.find("is the same file as the"), std::string::npos) << result.err;
    }
    EXPECT_EQ(fixtures::readBytes(folder.file("in.qzt")), configuration);
    EXPECT_EQ(fixtures::readBytes(folder.file("plan.csv")), plan);
    // The configuration the plan goes into is still updated in place.
    EXPECT_EQ(run({"import", "plan.csv", "--into", "in.qzt"}).exitCode, 0);
}

// Writes to /dev/full always fail, so the trace fails from its first line. The read must still
// finish and report the trace as incomplete on stdout.
TEST_F(CliTest, ATraceThatFailsDuringTheTransferNeverStopsItAndIsToldAtTheEnd) {
    startRadio(1, "default_9160UHF.qzt");
    const CliRun read = run({"read", "-q", "-p", "1", "-o", "r.qzt", "--trace", "/dev/full"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.out.find("read into r.qzt; the trace \"/dev/full\" is incomplete, it stopped after 0 lines: "),
              std::string::npos) << read.out;
    // The read file is whole despite the failed trace.
    EXPECT_TRUE(compareImages(load(folder.file("r.qzt")), load(kData / "default_9160UHF.qzt"), kMaxSavedLines * 16).same());
}

// SIGINT, SIGTERM and SIGHUP each stop the read-back that follows a write. The radio keeps the
// written file, and nothing is reported as verified.
TEST_F(CliTest, CtrlCTermOrHangupDuringTheReadBackStopItAndTellNothingWasVerified) {
    const fs::path file = kData / "default_9140UHF.qzt";
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        // Ends the previous round's simulator before port 1 starts again.
        radios.clear();
        // A slow read-back, so the signal comes while it runs.
        startRadio(1, "default_9160UHF.qzt", {"--packet-pause", "300"});
        launch({"write", "--no-backup", "-p", "1", QString::fromStdString(file.string())});
        std::string err;
        // The since argument makes only a 10 % after "Write Complete" count, that is, one from the
        // read-back.
        ASSERT_TRUE(waitForError(err, "Reading Scanner... 10 %", "Write Complete")) << err;
        signal(number);
        CliRun stopped = finish();
        stopped.err = err + stopped.err;
        EXPECT_EQ(stopped.exitCode, 3) << number << "\n" << stopped.err;
        EXPECT_NE(stopped.err.find("written; the read-back was stopped, nothing verified"), std::string::npos)
            << stopped.err;
        EXPECT_EQ(stopped.err.find("verified:"), std::string::npos) << stopped.err;
        const ScannerImage sent = load(file);
        // The write itself was complete, so the radio holds every sent cell.
        EXPECT_TRUE(compareImages(load(memory(1).toStdString()), sent, sentCellCount(sent)).same()) << number;
    }
}

// A flash goes on to its end through three signals, with one notice per signal, and exits 0 as a
// success.
TEST_F(CliTest, AFlashRunsToItsEndThroughCtrlCTermAndHangup) {
    // --firmware-out makes the simulator save the firmware it receives to fw.bin.
    startRadio(1, "default_9160UHF.qzt", {"--pace", "--firmware-out", QString::fromStdString(folder.file("fw.bin").string())});
    const fs::path flashFile = kData / "qztflash.dat";
    launch({"flash", "-p", "1", "--yes", QString::fromStdString(flashFile.string())});
    std::string err;
    const std::vector<std::pair<int, std::string>> stops = {
        {SIGINT, "10 %"}, {SIGTERM, "30 %"}, {SIGHUP, "50 %"}};
    // err accumulates across waits. Each target percentage is different, so an earlier match
    // cannot satisfy a later wait.
    for (const auto& [number, at] : stops) {
        ASSERT_TRUE(waitForError(err, "Flashing New Firmware to Scanner! " + at)) << err;
        signal(number);
    }
    CliRun flashed = finish();
    flashed.err = err + flashed.err;
    EXPECT_EQ(flashed.exitCode, 0) << flashed.err;
    EXPECT_NE(flashed.out.find("Flash Update was Successful!"), std::string::npos) << flashed.out;
    std::size_t notices = 0;
    // The first search uses the full notice. Later ones restart one character past the last match,
    // so each notice is counted once.
    for (std::size_t at = flashed.err.find("The flash cannot be stopped safely: it goes on to its end, about ");
         at != std::string::npos; at = flashed.err.find("The flash cannot be stopped safely", at + 1))
        ++notices;
    EXPECT_EQ(notices, 3u) << flashed.err;

    // Every block and the end byte: the radio counts the packets once the end byte came.
    const auto lines = std::make_unique<LineBuffer>();
    ASSERT_TRUE(readLines(flashFile, *lines, kFlashFile).ok);
    const auto table = std::make_unique<PacketTable>();
    const int packets = buildFlashPackets(*lines, *table);
    const std::string radio = radios[0]->output();
    EXPECT_NE(radio.find("firmware written: " + std::to_string(packets) + " packets"), std::string::npos) << radio;
    EXPECT_TRUE(fs::exists(folder.file("fw.bin")));
}

// A band change also runs to its end after SIGTERM, reports success and gives the notice.
TEST_F(CliTest, AChangeOfBandRunsToItsEndThroughASignal) {
    startRadio(1, "default_9160UHF.qzt", {"--trace"});
    launch({"band", "-p", "1", "--yes", "3"});
    // The signal comes once the first byte has gone out.
    std::string radio;
    // Waits until the radio's trace shows a byte from the command line, so the signal arrives
    // mid-change.
    ASSERT_TRUE(waitFor([&] {
        radio += radios[0]->output();
        return radio.find(" tool ") != std::string::npos;
    }, 30000)) << radio;
    signal(SIGTERM);
    const CliRun band = finish();
    EXPECT_EQ(band.exitCode, 0) << band.err;
    EXPECT_NE(band.out.find("Programming OK"), std::string::npos) << band.out;
    EXPECT_NE(band.err.find("The change of band cannot be stopped safely: it goes on to its end, about "),
              std::string::npos) << band.err;
    // The radio's own report of the new band can come after the command line has exited, so it is
    // polled for up to 5 s.
    ASSERT_TRUE(waitFor([&] {
        radio += radios[0]->output();
        return radio.find("band 3 (") != std::string::npos;
    }, 5000)) << radio;
}

// An aborted write reports how many packets the radio acknowledged, and why, with each packet's
// address.
TEST_F(CliTest, AnAbortedWriteCountsThePacketsTheRadioAcknowledged) {
    struct Case {
        QString fault;
        std::string says;
        std::string why;  // the radio's reason, in the command line's words
    };
    // Packet n starts at C200 + n × 0x40: packet 10 at C480, 5 at C340, 1 at C240 and 0 at C200.
    // One packet is written in the singular, and none gets its own message.
    const std::vector<Case> cases = {
        {"abort:10", "The scanner is partly written (10 packets took).",
         "Write Aborted: the scanner aborted the transfer at packet 10 (address C480)."},
        {"reject:5:11", "The scanner is partly written (5 packets took).",
         "Write Aborted: the scanner refused packet 5 (address C340) eleven times."},
        {"sync-lost:1", "The scanner is partly written (1 packet took).",
         "Write Aborted: the scanner lost the packet framing at packet 1 (address C240)."},
        {"abort:0", "The scanner acknowledged no packet of the write.",
         "Write Aborted: the scanner aborted the transfer at packet 0 (address C200)."},
    };
    for (const Case& c : cases) {
        // Each fault needs a fresh radio on port 1.
        radios.clear();
        startRadio(1, "default_9160UHF.qzt", {"--fault", c.fault});
        const CliRun write = run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString((kData / "default_9140UHF.qzt").string())});
        EXPECT_EQ(write.exitCode, 3) << c.fault.toStdString() << "\n" << write.err;
        EXPECT_NE(write.err.find(c.says), std::string::npos) << c.fault.toStdString() << "\n" << write.err;
        EXPECT_NE(write.err.find(c.why), std::string::npos) << c.fault.toStdString() << "\n" << write.err;
    }
}

// A backup written back is verified, and reading the radio afterwards gives the backup file byte
// for byte.
TEST_F(CliTest, ARestoredBackupIsByteForByteWhatWasBackedUp) {
    // The default file stores no band (FF), as a new radio does.
    startRadio(1, "default_9160UHF.qzt");
    const CliRun backup = run({"backup", "-q", "-p", "1", "--dir", "saved"});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    std::smatch named;
    // The backup's name is taken from stdout. It is relative to the scratch folder.
    ASSERT_TRUE(std::regex_search(backup.out, named, std::regex("backup in (\\S+\\.qzt)"))) << backup.out;
    const fs::path saved = folder.file(named[1].str());
    // Writing another file in between makes the restore change something.
    ASSERT_EQ(run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString((kData / "default_9140VHF.qzt").string())}).exitCode, 0);

    const CliRun restored = run({"write", "-q", "--no-backup", "-p", "1", QString::fromStdString(saved.string())});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.out.find("written and verified"), std::string::npos) << restored.out;
    EXPECT_EQ(run({"verify", "-q", "-p", "1", QString::fromStdString(saved.string())}).exitCode, 0);
    ASSERT_EQ(run({"read", "-q", "-p", "1", "-o", "after.qzt"}).exitCode, 0);
    EXPECT_EQ(fixtures::readBytes(folder.file("after.qzt")), fixtures::readBytes(saved));
}

// When the simulator ends mid-read, its COM3 link goes with it. The error must name COM3 and the
// path it was opened under, not some other device name.
TEST_F(CliTest, AnErrorNamesTheDeviceThatWasOpenedAfterItsCOMnLinkWentAway) {
    startRadio(3, "default_9160UHF.qzt", {"--packet-pause", "300"});
    launch({"read", "-p", "3", "-o", "gone.qzt"});
    std::string err;
    ASSERT_TRUE(waitForError(err, "Reading Scanner... 10 %")) << err;
    radios.clear();  // the radio ends mid-read, and its COM3 link goes with it
    CliRun failed = finish();
    failed.err = err + failed.err;
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    // The COM3 path in the scratch folder, in parentheses after the port name.
    EXPECT_NE(failed.err.find("COM3 (" + folder.file("COM3").string() + "): "), std::string::npos) << failed.err;
    EXPECT_EQ(failed.err.find("ttyUSB2"), std::string::npos) << failed.err;
}

// After a stopped read, the radio goes on sending. The message says for how long, and a retry in
// that time is told to wait rather than to check the cable.
TEST_F(CliTest, ARetryRightAfterAStoppedReadIsToldTheRadioIsStillSendingRatherThanToCheckTheCable) {
    startRadio(1, "default_9160UHF.qzt", {"--packet-pause", "300"});
    launch({"read", "-p", "1", "-o", "stopped.qzt"});
    std::string err;
    ASSERT_TRUE(waitForError(err, "Reading Scanner... 10 %")) << err;
    signal(SIGINT);
    CliRun stopped = finish();
    stopped.err = err + stopped.err;
    EXPECT_EQ(stopped.exitCode, 3);
    std::smatch told;
    ASSERT_TRUE(std::regex_search(stopped.err, told,
                                  std::regex("the scanner is unchanged, but goes on sending the rest of its memory for "
                                             "about (\\d+) s \\((\\d+) packets\\) and answers no command until then\\.")))
        << stopped.err;
    // About 47 packets of 300 ms each are left.
    EXPECT_GE(std::stoi(told[1].str()), 8);
    EXPECT_LE(std::stoi(told[1].str()), 30);

    // Run at once, while the radio is still sending.
    const CliRun retry = run({"read", "-q", "-p", "1", "-o", "retry.qzt"});
    EXPECT_EQ(retry.exitCode, 3);
    EXPECT_NE(retry.err.find("the scanner did not answer (Cannot Communicate with Scanner...): it is still sending the "
                             "rest of a read that was stopped, for about "),
              std::string::npos)
        << retry.err;
    EXPECT_EQ(retry.err.find("check the cable"), std::string::npos) << retry.err;
}

// As above, but after a read that failed on a partial packet. Here the radio only may still be
// sending, and the messages say so.
TEST_F(CliTest, ARetryRightAfterAFailedReadIsToldTheRadioMayStillBeSendingRatherThanToCheckTheCable) {
    // Packet 3 comes in part; the radio goes on with the rest of its memory.
    startRadio(1, "default_9160UHF.qzt", {"--fault", "partial:3:20"});
    const CliRun failed = run({"read", "-q", "-p", "1", "-o", "failed.qzt"});
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_NE(failed.err.find("Read Error! Packet 3 did not arrive whole; nothing was saved; the scanner may go on "
                              "sending the rest of its memory for about "),
              std::string::npos)
        << failed.err;

    const CliRun retry = run({"read", "-q", "-p", "1", "-o", "retry.qzt"});
    EXPECT_EQ(retry.exitCode, 3);
    EXPECT_NE(retry.err.find("the scanner did not answer (Cannot Communicate with Scanner...): it may still be sending "
                             "the rest of a read that failed, for about "),
              std::string::npos)
        << retry.err;
    EXPECT_EQ(retry.err.find("check the cable"), std::string::npos) << retry.err;
}

// A configuration for the other model, or for neither, is written only with --other-model. The
// radio's memory is checked unchanged after each refusal.
TEST_F(CliTest, AFileForTheOtherModelOrForNoModelIsWrittenOnlyWhenTheUserSaysSo) {
    startRadio(1, "default_9160UHF.qzt");
    const std::string held = fixtures::readBytes(folder.file("memory1.qzt"));
    const QString mini = QString::fromStdString((kData / "default_9140UHF.qzt").string());
    // The backup read tells the radio's model.
    const CliRun refused = run({"write", "-q", "-p", "1", mini});
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("The configuration is for a Mini Scanner, but the scanner is an FM Scanner. Add "
                               "--other-model to write it anyway. Nothing was written."),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(fixtures::readBytes(folder.file("memory1.qzt")), held);
    // Without the backup nothing tells the radio's model: nothing new is said.
    const CliRun unknown = run({"write", "-q", "--no-backup", "--no-verify", "-p", "1",
                                QString::fromStdString((kData / "default_9160UHF.qzt").string())});
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
    const CliRun confirmed = run({"write", "-q", "-p", "1", "--other-model", mini});
    EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;

    // A model code that is neither model's is told before the radio is touched.
    ScannerImage odd = load(kData / "default_9160UHF.qzt");
    // Cell 4 holds the model code.
    odd[cell::RadioTypeCode] = "07";
    ASSERT_TRUE(saveImageFile(folder.file("odd.qzt"), odd).ok);
    const std::string before = fixtures::readBytes(folder.file("memory1.qzt"));
    // No backup is read here, yet the code is still refused, because the file alone shows a code
    // for neither model.
    const CliRun neither = run({"write", "-q", "--no-backup", "-p", "1", "odd.qzt"});
    EXPECT_EQ(neither.exitCode, 2);
    EXPECT_NE(neither.err.find("The configuration's model code (cell 4) is 07, which is neither a Mini Scanner's nor an "
                               "FM Scanner's. Add --other-model to write it anyway."),
              std::string::npos)
        << neither.err;
    EXPECT_EQ(fixtures::readBytes(folder.file("memory1.qzt")), before);
}

}  // namespace
}  // namespace qzt::testing
