// varnell-cli history and backup:N as a user runs them: the list of the
// working folder's backups, entries named where a configuration is read and
// refused where one is written, and a write from the history against
// varnell-radio-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/backups.h"
#include "files/image_file.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "support/core_application.h"
#include "support/sim_process.h"
#include "../unit/support/scratch_folder.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;

// The data folder under the source tree, which holds the default UHF image.
const fs::path kData = fs::path(QZT_SOURCE_DIR) / "data";

// One application object for the whole test binary, set up before any test runs.
[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("e2e_cli_history_test"));

// exitCode stays -1 when the process did not end normally, for example when it crashed or was
// still running at the timeout.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Splits on '\n'. A trailing newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The FM Scanner UHF default in band 440-470 MHz, changed by edit.
ScannerImage configured(const std::function<void(Configuration&)>& edit) {
    ScannerImage image;
    // A failed load or encode marks the test as failed, but the function still returns the image.
    EXPECT_TRUE(loadImageFile(kData / "default_9160UHF.qzt", image).ok);
    Configuration fields = decodeConfiguration(image);
    fields.bandIndex = 1;
    edit(fields);
    EXPECT_EQ(encodeConfiguration(fields, image), EncodeResult::Ok);
    return image;
}

class CliHistoryTest : public ::testing::Test {
protected:
    // Three entries and a damaged file, oldest first:
    //   2023-12-31  damaged (named as a read backup, holds no configuration)
    //   2024-01-01  read: squelch 5, 0800 listed
    //   2024-01-02  sent: squelch 4, 0800 gone, 1000 listed on 67.0
    void SetUp() override {
        // Dated a day before the other entries, so it is the oldest entry, backup:3.
        writeBackupFile("QZT-9160-read-20231231-120000.qzt", "this is no configuration\r\n");
        // Days 1 and 2 give the listed times 2024-01-01 and 2024-01-02 at 12:00:00.
        older = saved(configured([](Configuration& c) { c.squelchSetting = "5"; }), BackupKind::Read, 1);
        newer = saved(configured([](Configuration& c) {
                          c.squelchSetting = "4";
                          // Erase-remove drops every "0800" from the channel list.
                          c.channels.erase(std::remove(c.channels.begin(), c.channels.end(), "0800"), c.channels.end());
                          c.channels.push_back("1000");
                          // History shows this tone as "+1000 452.5000 MHz 67.0".
                          c.tones[1000] = static_cast<std::uint8_t>(toneCodeFor(" 67.0"));
                      }),
                      BackupKind::Sent, 2);
    }

    fs::path saved(const ScannerImage& image, BackupKind kind, int day) {
        // The date is given as year, month, day, hour, minute and second.
        const Result<fs::path> backup = saveBackup(backups(), image, kind, {2024, 1, day, 12, 0, 0});
        EXPECT_TRUE(backup.ok) << backup.error;
        return backup.value;
    }

    void writeBackupFile(const std::string& name, const std::string& bytes) {
        fs::create_directories(backups());
        fixtures::writeBytes(backups() / name, bytes);
    }

    // Derived from the scratch folder, so each test has its own backups folder.
    fs::path backups() const { return backupFolder(folder.path()); }

    // The CLI runs with the scratch folder as its working folder and gets up to 180000 ms, that is
    // three minutes, to finish.
    CliRun run(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process.start(VARNELL_CLI, arguments);
        process.waitForFinished(180000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    fixtures::ScratchFolder folder;
    fs::path older;
    fs::path newer;
};

TEST_F(CliHistoryTest, HistoryListsTheEntriesNewestFirstWithWhatChanged) {
    const CliRun history = run({"history"});
    // Entries are numbered newest first: backup:1 is the 2024-01-02 sent entry and backup:2 the
    // read entry. The damaged file is only counted, on stderr.
    ASSERT_EQ(history.exitCode, 0) << history.err;
    const std::vector<std::string> lines = linesOf(history.out);
    ASSERT_EQ(lines.size(), 2u) << history.out;
    for (const char* part : {"   1  2024-01-02 12:00:00  sent to the scanner", "FM Scanner UHF 440-470 MHz",
                             " 4 channels ", "+1000 452.5000 MHz 67.0; -0800; Squelch Setting 5 -> 4"})
        EXPECT_TRUE(contains(lines[0], part)) << part << "\n" << lines[0];
    EXPECT_TRUE(contains(lines[1], "   2  2024-01-01 12:00:00  read from the scanner")) << lines[1];
    EXPECT_TRUE(contains(lines[1], "first entry of this model and band")) << lines[1];
    EXPECT_TRUE(contains(history.err, "1 damaged entry is not listed; --all lists them")) << history.err;

    const CliRun all = run({"history", "--all"});
    ASSERT_EQ(linesOf(all.out).size(), 3u) << all.out;
    // With --all the damaged file is listed as well, last, as backup:3.
    EXPECT_TRUE(contains(linesOf(all.out)[2], "   3  2023-12-31 12:00:00  damaged: \"")) << all.out;
    EXPECT_TRUE(contains(linesOf(all.out)[2], "QZT-9160-read-20231231-120000.qzt\" holds no scanner configuration"))
        << all.out;

    EXPECT_EQ(linesOf(run({"history", "-n", "1"}).out).size(), 1u);
    // The model filter matches "fm scanner" against "FM Scanner UHF" regardless of case.
    EXPECT_EQ(linesOf(run({"history", "--model", "fm scanner"}).out).size(), 2u);
    const CliRun otherModel = run({"history", "--model", "QZT-9140"});
    EXPECT_EQ(otherModel.exitCode, 0);
    // A model with no entries prints nothing and still succeeds.
    EXPECT_TRUE(otherModel.out.empty()) << otherModel.out;

    const CliRun kept = run({"history", "--keep", "2", "--note", "before the county changed its tones"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    // The note shows on backup:2's line, which is the second line.
    EXPECT_TRUE(contains(linesOf(run({"history"}).out)[1], "[kept: before the county changed its tones]"));
    // Keeping backup:2 leaves backup:1 without a .kept file.
    EXPECT_FALSE(fs::exists(fs::path(newer).concat(".kept")));
    // Keeping an entry that does not exist, or giving a note with no entry, is a usage error with
    // exit status 2.
    EXPECT_EQ(run({"history", "--keep", "9"}).exitCode, 2);
    EXPECT_EQ(run({"history", "--note", "x"}).exitCode, 2) << "a note belongs to an entry";
}

TEST_F(CliHistoryTest, BackupNNamesAnEntryWhereAConfigurationIsRead) {
    const CliRun diff = run({"diff", "backup:2", "backup:1"});
    // diff exits with 1 when the configurations differ. The test further down expects 0 for equal
    // ones.
    EXPECT_EQ(diff.exitCode, 1) << diff.err;
    EXPECT_TRUE(contains(diff.out, "Squelch Setting: 5 in backup:2, 4 in backup:1")) << diff.out;
    EXPECT_TRUE(contains(diff.out, "Channel 1000: not listed in backup:2, listed in backup:1")) << diff.out;
    // stderr names the file behind each backup:N.
    EXPECT_TRUE(contains(diff.err, "backup:2 is " + older.string())) << diff.err;

    const CliRun info = run({"info", "backup:2"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_TRUE(contains(info.out, "backup:2 (" + older.filename().string() + ")")) << info.out;

    const CliRun plan = run({"export", "backup:1"});
    EXPECT_EQ(plan.exitCode, 0) << plan.err;
    EXPECT_TRUE(contains(plan.out, "452.500000")) << plan.out;

    const CliRun damaged = run({"info", "backup:3"});
    // backup:3, the damaged file, is refused with status 1.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(contains(damaged.err, "holds no scanner configuration")) << damaged.err;

    for (const QString& missing : {QString("backup:4"), QString("backup:0")}) {
        const CliRun none = run({"diff", missing, "backup:1"});
        // Both numbers outside 1 to 3 give status 2. The message gives the range, and that range
        // counts the damaged entry.
        EXPECT_EQ(none.exitCode, 2) << none.err;
        EXPECT_TRUE(contains(none.err, "There is no " + missing.toStdString() + ": the newest is backup:1, the "
                                        "oldest backup:3.")) << none.err;
    }

    // A link named as the newest backup is a damaged entry, never read through.
    fs::create_symlink(older, backups() / "QZT-9160-read-20240103-120000.qzt");
    const CliRun link = run({"info", "backup:1"});
    EXPECT_EQ(link.exitCode, 1);
    EXPECT_TRUE(contains(link.err, "is not a plain file")) << link.err;
    EXPECT_TRUE(link.out.empty()) << link.out;
}

TEST_F(CliHistoryTest, BackupNIsNeverAnOutput) {
    const std::string before = fixtures::readBytes(newer);
    // A one-channel plan to import.
    fixtures::writeBytes(folder.file("plan.csv"), "Location,Name,Frequency,Tone,rToneFreq,cToneFreq\n"
                                                  "1,a,446.000000,TSQL,88.5,88.5\n");
    const std::vector<QStringList> refused = {
        {"export", "backup:2", "-o", "backup:1"},
        {"info", "backup:2", "-o", "backup:1"},
        {"import", "plan.csv", "--into", "backup:1"},
        {"import", "plan.csv", "--into", "backup:2", "-o", "backup:1"},
        {"read", "-p", "1", "-o", "backup:1"},
    };
    // Each command names backup:1 as its output, and each is refused with status 2.
    for (const QStringList& arguments : refused) {
        const CliRun run = this->run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString() << "\n" << run.err;
        EXPECT_TRUE(contains(run.err, "never replaced")) << run.err;
    }
    // No file called "backup:1" appears in the working folder, and the entry itself is unchanged.
    EXPECT_FALSE(fs::exists(folder.file("backup:1")));
    EXPECT_EQ(fixtures::readBytes(newer), before);

    // As the input of --into, backup:1 is read; only the output is a separate file.
    const CliRun imported = run({"import", "plan.csv", "--into", "backup:1", "-o", "mine.qzt"});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(fixtures::readBytes(newer), before);
    ScannerImage result;
    ASSERT_TRUE(loadImageFile(folder.file("mine.qzt"), result).ok);
    // The imported plan keeps backup:1's squelch of 4.
    EXPECT_EQ(decodeConfiguration(result).squelchSetting, "4") << "the settings of backup:1";
}

// Backups that are not whole, by the one rule: history counts and lists
// them as damaged with what info says, and backup:N refuses them wherever a
// configuration is read.
TEST_F(CliHistoryTest, ABackupCutShortIsDamagedInTheHistoryAndRefusedAsBackupN) {
    const std::string whole = fixtures::readBytes(newer);
    // line is the length of the first line, newline included, which the cuts use as a line length.
    const std::size_t line = whole.find('\n') + 1;
    struct Case {
        std::string name;
        std::string bytes;
    };
    // The three cuts are 100 bytes, 150 whole lines, and 40 lines plus 20 bytes of the next one.
    // Their dates make them the three newest entries.
    const std::vector<Case> cases = {
        {"QZT-9160-sent-20240103-001700.qzt", whole.substr(0, 100)},
        {"QZT-9160-read-20240104-001700.qzt", whole.substr(0, line * 150)},
        {"QZT-9160-unsaved-20240105-001700.qzt", whole.substr(0, line * 40 + 20)},
    };
    for (const Case& c : cases) writeBackupFile(c.name, c.bytes);

    const CliRun history = run({"history"});
    ASSERT_EQ(history.exitCode, 0) << history.err;
    // Only the two whole entries from SetUp are listed.
    ASSERT_EQ(linesOf(history.out).size(), 2u) << history.out;
    // Four damaged entries: the three cut files and the unreadable one from SetUp.
    EXPECT_TRUE(contains(history.err, "4 damaged entries are not listed")) << history.err;

    const CliRun all = run({"history", "--all"});
    const std::vector<std::string> lines = linesOf(all.out);
    // Six lines: three cut, two whole, one unreadable.
    ASSERT_EQ(lines.size(), 6u) << all.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string entry = "backup:" + std::to_string(cases.size() - i);
        const std::string& listed = lines[cases.size() - 1 - i];
        SCOPED_TRACE(entry + " " + cases[i].name);
        const std::string damaged = "  damaged: \"" + (backups() / cases[i].name).string() + "\" is cut short: ";
        EXPECT_TRUE(contains(listed, damaged)) << listed;
        EXPECT_FALSE(contains(listed, "channels")) << listed;

        // info says the same of it, and so does every reader of backup:N.
        const std::string reason = listed.substr(listed.find("damaged: ") + 9);
        for (const QStringList& command : {QStringList{"info", QString::fromStdString(entry)},
                                           QStringList{"diff", QString::fromStdString(entry), "backup:5"},
                                           QStringList{"export", QString::fromStdString(entry)}}) {
            const CliRun refused = run(command);
            EXPECT_EQ(refused.exitCode, 1) << command.join(' ').toStdString() << "\n" << refused.err;
            EXPECT_TRUE(contains(refused.err, reason)) << refused.err;
            EXPECT_TRUE(refused.out.empty()) << refused.out;
        }
        // Naming the file by its path gives the same reason as naming it by backup:N.
        const CliRun file = run({"info", QString::fromStdString((backups() / cases[i].name).string())});
        EXPECT_EQ(file.exitCode, 1);
        EXPECT_TRUE(contains(file.err, reason)) << file.err;
    }
    // The whole entries compare with each other, not with the damaged ones.
    EXPECT_TRUE(contains(lines[3], "+1000 452.5000 MHz 67.0; -0800; Squelch Setting 5 -> 4")) << lines[3];
}

TEST_F(CliHistoryTest, UnkeepingAnEntryNeverKeptSaysItWasNotKept) {
    // Unkeeping an entry that was never kept still succeeds; it only says that nothing changed.
    const CliRun never = run({"history", "--unkeep", "1"});
    EXPECT_EQ(never.exitCode, 0) << never.err;
    EXPECT_EQ(never.out, "backup:1 (" + newer.filename().string() +
                             ") was not kept, so nothing changed: pruning may take it once it is a year old.\n");
    // After a keep, unkeep removes the .kept file again.
    ASSERT_EQ(run({"history", "--keep", "1"}).exitCode, 0);
    const CliRun unkept = run({"history", "--unkeep", "1"});
    EXPECT_EQ(unkept.out, "backup:1 (" + newer.filename().string() + ") is no longer kept\n");
    EXPECT_FALSE(fs::exists(fs::path(newer).concat(".kept")));
}

TEST_F(CliHistoryTest, AFileWhereTheBackupsFolderBelongsIsSaidToBeNoFolder) {
    fs::remove_all(backups());
    // A plain file stands where the backups folder should be.
    fixtures::writeBytes(backups(), "mine\n");
    const CliRun history = run({"history"});
    // history fails with status 1, while backup:1 cannot be named at all and gives status 2. The
    // file is left untouched.
    EXPECT_EQ(history.exitCode, 1) << history.err;
    EXPECT_TRUE(history.out.empty()) << history.out;
    EXPECT_FALSE(contains(history.err, "No backups yet")) << history.err;
    EXPECT_TRUE(contains(history.err, "varnell-cli: \"" + backups().string() + "\" is not a folder, so it holds no "
                                      "backups, and no read, write or unsaved edits can be backed up while it is "
                                      "there: rename or move it away, and the next backup makes the folder."))
        << history.err;
    const CliRun entry = run({"info", "backup:1"});
    EXPECT_EQ(entry.exitCode, 2);
    EXPECT_TRUE(contains(entry.err, "There is no backup:1: \"" + backups().string() + "\" is not a folder"))
        << entry.err;
    EXPECT_EQ(fixtures::readBytes(backups()), "mine\n");
}

// A command that only reads files ends at once on Ctrl+C, SIGTERM or SIGHUP
// with the exit status of a stop, even while its output waits for a reader.
TEST_F(CliHistoryTest, HistoryEndsAtOnceOnASignal) {
    const ScannerImage image = configured([](Configuration&) {});
    constexpr int kEntries = 300;
    // Month 1 + i/28 and day 1 + i%28 give 300 valid dates: i = 299 falls on November 20.
    for (int i = 0; i < kEntries; ++i)
        ASSERT_TRUE(saveBackup(backups(), image, BackupKind::Read, {2023, 1 + i / 28, 1 + i % 28, 1, 0, 0}).ok);
    // The 300 new entries plus the two whole entries from SetUp.
    ASSERT_EQ(linesOf(run({"history"}).out).size(), static_cast<std::size_t>(kEntries) + 2);

    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        // A page of pipe, so the listing waits for its reader long before its end.
        ::fcntl(out[0], F_SETPIPE_SZ, 4096);
        // These strings are built before fork, so the child only calls c_str and system calls.
        const std::string errFile = folder.file("err.txt").string();
        const std::string workDir = folder.path().string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Status 127 marks a child that could not set up or could not start the CLI.
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (::chdir(workDir.c_str()) != 0 || err < 0) ::_exit(127);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            ::execl(VARNELL_CLI, VARNELL_CLI, "history", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string received;
        char buffer[512];
        // Its first bytes: it is printing, and stays blocked once the pipe is full.
        const ssize_t first = ::read(out[0], buffer, sizeof buffer);
        ASSERT_GT(first, 0);
        received.append(buffer, static_cast<std::size_t>(first));
        ::kill(child, number);
        // Draining the pipe lets a blocked write return, so the child can react to the signal and
        // exit.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit means the CLI handled the signal itself rather than being killed by it.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        // 3 is the stop status; the failed write further down ends with the same status.
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_LT(linesOf(received).size(), static_cast<std::size_t>(kEntries)) << "not all of the list";
        EXPECT_EQ(fixtures::readBytes(folder.file("err.txt")), "varnell-cli: stopped by the user.\n");
    }
}

// The history against the simulated radio: a write from an entry, the
// backups it makes, and a write that did not complete.
TEST_F(CliHistoryTest, AWriteFromTheHistoryIsListedWithWhatItChangedAndAFailedOneSaysSo) {
    fs::copy_file(kData / "default_9160UHF.qzt", folder.file("memory.qzt"));
    const QString memory = QString::fromStdString(folder.file("memory.qzt").string());
    // The simulated radio on port 1 loads its memory from memory.qzt and saves it back there.
    auto radio = std::make_unique<e2e::SimProcess>(folder.path(), 1);
    ASSERT_TRUE(radio->start({"--load", memory, "--save", memory}));

    // backup:2 is the older entry, the one with squelch 5.
    const CliRun written = run({"write", "-q", "-p", "1", "backup:2"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(contains(written.out, "written and verified")) << written.out;
    ScannerImage held;
    ASSERT_TRUE(loadImageFile(folder.file("memory.qzt"), held).ok);
    ScannerImage sent;
    ASSERT_TRUE(loadImageFile(older, sent).ok);
    EXPECT_EQ(decodeConfiguration(held), decodeConfiguration(sent)) << "the radio holds backup:2";

    const CliRun history = run({"history", "--all"});
    ASSERT_EQ(history.exitCode, 0) << history.err;
    const std::vector<std::string> lines = linesOf(history.out);
    // The write adds a read entry and a sent entry to the three entries and the damaged file from
    // SetUp.
    ASSERT_EQ(lines.size(), 5u) << history.out;
    // What was sent, against the entry before it of its model and band: backup:2 then was backup:1.
    EXPECT_TRUE(contains(lines[0], "sent to the scanner")) << lines[0];
    // The comparison is with the earlier backup:1, so 0800 comes back, 1000 goes and squelch goes
    // from 4 to 5.
    EXPECT_TRUE(contains(lines[0], "+0800 450.0000 MHz")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "; -1000; ")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "Squelch Setting 4 -> 5")) << lines[0];
    // What the radio held first: it stores no band, so nothing came before it.
    EXPECT_TRUE(contains(lines[1], "read from the scanner ")) << lines[1];
    EXPECT_TRUE(contains(lines[1], " FM Scanner UHF, no band ")) << lines[1];
    EXPECT_TRUE(contains(lines[1], "first entry of this model and band")) << lines[1];
    EXPECT_TRUE(contains(lines[4], "damaged: ")) << lines[4];

    const CliRun diff = run({"diff", "backup:4", "backup:1"});
    // Status 0 means no differences: the new sent entry matches the old backup:2, now backup:4.
    EXPECT_EQ(diff.exitCode, 0) << "backup:1 is what backup:4 was\n" << diff.out << diff.err;

    // The first simulator is ended before the second one takes port 1.
    radio.reset();
    radio = std::make_unique<e2e::SimProcess>(folder.path(), 1);
    ASSERT_TRUE(radio->start({"--load", memory, "--save", memory, "--fault", "abort:10"}));
    // backup:3 is now the earlier sent entry with squelch 4. A write that does not complete ends
    // with status 3.
    const CliRun failed = run({"write", "-q", "-p", "1", "backup:3"});
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    const std::vector<std::string> after = linesOf(run({"history"}).out);
    // Without --all: the four whole entries plus the new read entry and the new incomplete sent
    // entry.
    ASSERT_EQ(after.size(), 6u);
    EXPECT_TRUE(contains(after[0], "sent; the write did not complete")) << after[0];
    // The incomplete write is compared with the previous sent entry, which had squelch 5.
    EXPECT_TRUE(contains(after[0], "Squelch Setting 5 -> 4")) << after[0];
    EXPECT_TRUE(contains(after[1], "read from the scanner")) << after[1];
}

}  // namespace
}  // namespace qzt::testing
