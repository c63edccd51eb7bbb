// Backups the window keeps without being asked: one after every complete
// read, one before every write's block transfer, the old ones pruned, and a
// backup that cannot be written noted in the status line while the read or
// write goes on. Open Backup brings one back.
#include <QLabel>
#include <algorithm>
#include <ostream>

#include "files/backups.h"
#include "image/image_compare.h"
#include "image/sent_cells.h"
#include "link/hex_text.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

using sim::Command;
using sim::Fault;

// Adds to the radio window fixture the backup folder under the test's folder and its listing, read
// afresh on each call so a test sees files written or pruned between calls.
class BackupsTest : public RadioWindowTest {
protected:
    std::filesystem::path backups() const { return backupFolder(folder.path()); }
    std::vector<BackupEntry> kept() const { return listBackups(backups()); }

    // The status line, with whole paths.
    std::string statusNote() const { return child<QLabel>("lblStatus")->toolTip().toStdString(); }

    // Backups counted when a write's first 68-byte packet goes out; -1 until that packet is seen,
    // so a missed packet is not mistaken for a count of zero.
    int backupsAtFirstPacket = -1;
};

// A complete read leaves exactly one backup, named for the read and holding every cell sent; Open
// Backup after File > New must restore the editor state the read left, without adding a backup.
TEST_F(BackupsTest, AReadLeavesOneBackupThatOpenBackupLoadsToTheSameEditorState) {
    readScanner();
    ASSERT_EQ(child<QLabel>("lblProgressBar")->text(), "Read Complete");
    const std::vector<std::string> afterRead = editorState();

    const std::vector<BackupEntry> entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    const std::string name = entries[0].path.filename().string();
    EXPECT_EQ(name.rfind("QZT-9160-read-", 0), 0u) << name;
    // Exactly what the radio sent, the radio's own cells included.
    const ScannerImage backup = cellsOfFile(entries[0].path);
    // Each of the 218 × 16 cells must be the hex text of the byte at the same place in the
    // simulated radio's memory; the first mismatch stops the test and names its index.
    const Bytes& memory = radio.configMemory();
    for (int k = 0; k < 218 * 16; ++k)
        ASSERT_EQ(backup[k], hexText({memory[static_cast<size_t>(k)]})) << "cell " << k;

    // Changing the editor first means a later match with afterRead can only come from the backup
    // being loaded.
    chooseFromMenu("mnuFile", "New");
    ASSERT_NE(editorState(), afterRead);

    dialogs.openAnswers = {entries[0].path.string()};
    chooseFromMenu("mnuFile", "Open Backup...");
    ASSERT_EQ(dialogs.openSetups.size(), 1u);
    EXPECT_EQ(dialogs.openSetups[0].title, "Open Backup...");
    EXPECT_EQ(std::filesystem::path(dialogs.openSetups[0].initialDirectory), backups());
    // Google Test builds the streamed message only on failure, so front() is read only when some
    // message was shown.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(editorState(), afterRead);
    EXPECT_EQ(kept().size(), 1u) << "opening makes no backup";
}

// A radio that sends fewer packets than the image holds: the editor keeps the
// cells beyond them, its backup holds the packets alone.
TEST_F(BackupsTest, AShortReadIsKeptAsSentAndLaidOverTheEditor) {
    // With two packets, cells 0 to 127 come from the radio; the backup leaves every later cell
    // empty, while the editor keeps there what it held before the read.
    radio.setReadPackets(2);
    const ScannerImage before = window->document().image();
    readScanner();
    ASSERT_EQ(child<QLabel>("lblProgressBar")->text(), "Read Complete");

    const std::vector<BackupEntry> entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    const ScannerImage backup = cellsOfFile(entries[0].path);
    const ScannerImage& editor = window->document().image();
    const Bytes& memory = radio.configMemory();
    for (int k = 0; k < kImageCells; ++k) {
        const std::string sent = k < 128 ? hexText({memory[static_cast<size_t>(k)]}) : std::string();
        ASSERT_EQ(backup[k], sent) << "backup cell " << k;
        if (k >= 128) {
            ASSERT_EQ(editor[k], before[k]) << "editor cell " << k;
        }
    }
}

// With no backup folder yet, Open Backup shows no file dialog and its one message names the
// folder's path.
TEST_F(BackupsTest, OpenBackupBeforeAnyBackupSaysWhereTheyWillBe) {
    chooseFromMenu("mnuFile", "Open Backup...");
    EXPECT_TRUE(dialogs.openSetups.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].lines[0].find(backups().string()), std::string::npos);
}

// The message is the text backupFolderProblem gives, and the file in the way keeps its contents.
TEST_F(BackupsTest, AFileWhereTheBackupsFolderBelongsIsNamedAsSuch) {
    writeFile(backups(), "mine\n");
    chooseFromMenu("mnuFile", "Open Backup...");
    EXPECT_TRUE(dialogs.openSetups.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].lines[0], backupFolderProblem(backups()));
    EXPECT_NE(dialogs.messages[0].lines[0].find("is not a folder"), std::string::npos);
    EXPECT_EQ(readFile(backups()), "mine\n");
}

TEST_F(BackupsTest, AWriteLeavesABackupOfWhatItSentBeforeTheTransfer) {
    retype("mebSquelchSetting", "3");
    // Runs on each advance of the simulated clock and samples the backup count at the first
    // 68-byte port write, so the count shows the backup existed before the block transfer began.
    radioClock.onAdvance([this](double) {
        const auto& writes = radioPort.writes();
        if (backupsAtFirstPacket < 0 && !writes.empty() && writes.back().size() == 68)
            backupsAtFirstPacket = static_cast<int>(kept().size());
    });
    writeScanner();
    ASSERT_EQ(radio.completedWrites(), 1);
    EXPECT_EQ(backupsAtFirstPacket, 1) << "the backup is there before the first packet";

    const std::vector<BackupEntry> entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path.filename().string().rfind("QZT-9140-sent-", 0), 0u);
    const ScannerImage backup = cellsOfFile(entries[0].path);
    EXPECT_EQ(backup[cell::SquelchSetting], "03") << "the editor as encoded for the radio";
    // Only the first sentCellCount cells go over the wire, so the comparison with the editor and
    // the byte check against the radio stop there.
    const ImageComparison sent = compareImages(backup, window->document().image(), sentCellCount(window->document().image()));
    EXPECT_TRUE(sent.same()) << sent.cells.size() << " cells differ from what was sent";
    const Bytes& memory = radio.configMemory();
    for (int k = 0; k < sentCellCount(window->document().image()); ++k)
        ASSERT_EQ(cellByte(backup[k]), memory[static_cast<size_t>(k)]) << "cell " << k;
}

// A fault put into the simulated radio, and whether it meets a write or a read; none of the three
// lets a transfer finish.
struct NoTransfer {
    const char* name;
    Fault fault;
    bool write;  // else a read
};

void PrintTo(const NoTransfer& c, std::ostream* out) { *out << c.name; }

class NoTransferTest : public BackupsTest, public ::testing::WithParamInterface<NoTransfer> {};

// A refused or unanswered write and a read cut short must all leave the backup list empty.
TEST_P(NoTransferTest, LeavesNoBackup) {
    radio.addFault(GetParam().fault);
    GetParam().write ? writeScanner() : readScanner();
    EXPECT_EQ(radio.completedWrites(), 0);
    EXPECT_TRUE(kept().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NoTransferTest,
    ::testing::Values(NoTransfer{"WriteCommandRefused", Fault::reply(Command::Write, {0x15}), true},
                      NoTransfer{"NoHandshakeForTheWrite", Fault::silentAfter(Command::Handshake), true},
                      NoTransfer{"ReadCutShort", Fault::silentFrom(20), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Pruning {
    const char* name;
    // Twenty-five read backups are already there; the read adds its own, making 26.
    int yearsAgo;  // of the 25 backups already there, taken early today that many years ago
    std::size_t keptAfterRead;
};

void PrintTo(const Pruning& c, std::ostream* out) { *out << c.name; }

class PruningTest : public BackupsTest, public ::testing::WithParamInterface<Pruning> {};

// Years-old backups: the 6 oldest of the 26 go, leaving the read's own, then old[24] down to
// old[6]. Backups from today: all 26 stay.
TEST_P(PruningTest, KeepsTheNewestTwentyWhateverTheirAge) {
    std::filesystem::create_directory(backups());
    std::vector<std::string> old;
    // Seconds 0 to 24 past midnight give each old name a distinct, ordered time, with old[24] the
    // newest.
    for (int i = 0; i < 25; ++i) {
        BackupTime taken = backupTimeNow();
        taken.year -= GetParam().yearsAgo;
        taken.hour = taken.minute = 0;
        taken.second = i;
        old.push_back(backupFileName("QZT-9160", BackupKind::Read, taken));
        writeFile(backups() / old.back(), imageFileText(radioConfiguration()));
    }
    writeFile(backups() / "notes.txt", "mine\n");

    readScanner();

    const std::vector<BackupEntry> entries = kept();
    ASSERT_EQ(entries.size(), GetParam().keptAfterRead);
    EXPECT_EQ(std::find(old.begin(), old.end(), entries[0].path.filename().string()), old.end())
        << "the read's own is the newest";
    // Whatever went, went oldest first.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].path.filename().string(), old[old.size() - i]);
    // A file that does not have a backup's name must survive pruning.
    EXPECT_TRUE(std::filesystem::exists(backups() / "notes.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Ages, PruningTest,
    ::testing::Values(Pruning{"YearsOldGoDownToTwenty", 3, 20}, Pruning{"RecentOnesAllStay", 0, 26}),
    [](const auto& info) { return std::string(info.param.name); });

// A file at the folder's path blocks every backup; the read and the write still finish, and each
// says so in the status line's tooltip.
TEST_F(BackupsTest, AnUnwritableBackupFolderStopsNeitherReadNorWrite) {
    // A file where the folder should be: no folder can be made, even by root.
    writeFile(backups(), "in the way\n");

    readScanner();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(child<QLabel>("lblProgressBar")->text(), "Read Complete");
    EXPECT_EQ(window->document().image()[cell::SquelchSetting], "07") << "the read was loaded";
    EXPECT_EQ(statusNote().rfind("Read the scanner. The editor holds what the scanner held. No backup of this read. ", 0),
              0u)
        << statusNote();
    EXPECT_NE(statusNote().find(backups().string()), std::string::npos) << statusNote();

    radio.clearWire();
    writeScanner();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(radio.completedWrites(), 1);
    EXPECT_NE(statusNote().find("No backup before this write. "), std::string::npos) << statusNote();

    // With the blocking file gone, the next read does make its backup, and the full status text
    // then names that backup.
    std::filesystem::remove(backups());
    readScanner();
    EXPECT_EQ(kept().size(), 1u);
    EXPECT_EQ(statusNote(), "Read the scanner, kept as " + kept()[0].path.string() + ", which the editor holds.")
        << "a backup that worked clears the note";
}

}  // namespace
}  // namespace qzt::testing
