// Which unsaved backups a start names: those of the session before it, even
// when read or sent backups came after them, and no older ones.
#include <gtest/gtest.h>

#include "files/backups.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;
using fixtures::writeBytes;

ScannerImage fmScanner() {
    ScannerImage image;
    for (int k = 0; k < 3216; ++k) image[k] = "00";
    image[cell::ValidityMark] = "A5";
    image[cell::RadioTypeCode] = "03";
    return image;
}

std::vector<std::string> names(const std::vector<BackupEntry>& entries) {
    std::vector<std::string> found;
    for (const BackupEntry& entry : entries) found.push_back(entry.path.filename().string());
    return found;
}

TEST(UnsavedBackupsOfTheLastSession, NamedDespiteLaterBackupsAndOnlyUntilTheNextStart) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    // No folder yet: nothing is noted, so a first session's backups are all new.
    EXPECT_EQ(noteWindowStart(folder, {2024, 1, 31, 8, 0, 0}), "");
    EXPECT_FALSE(fs::exists(folder));

    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 9, 0, 0}).ok);
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 9, 30, 0}).ok);
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Read, {2024, 1, 31, 10, 0, 0}).ok);
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Sent, {2024, 1, 31, 10, 5, 0}).ok);

    const std::string before = noteWindowStart(folder, {2024, 1, 31, 11, 0, 0});
    EXPECT_EQ(before, "");
    EXPECT_EQ(names(unsavedBackupsSince(folder, before)),
              (std::vector<std::string>{"QZT-9160-unsaved-20240131-093000.qzt", "QZT-9160-unsaved-20240131-090000.qzt"}));

    // The next start has named them; a backup of its own session is new.
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 11, 0, 0}).ok);
    const std::string second = noteWindowStart(folder, {2024, 1, 31, 12, 0, 0});
    EXPECT_EQ(second, "20240131-110000");
    EXPECT_EQ(names(unsavedBackupsSince(folder, second)),
              (std::vector<std::string>{"QZT-9160-unsaved-20240131-110000.qzt"}));
    EXPECT_TRUE(unsavedBackupsSince(folder, noteWindowStart(folder, {2024, 1, 31, 13, 0, 0})).empty());
}

TEST(UnsavedBackupsOfTheLastSession, ADamagedNoteNamesThemAllAgain) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 9, 0, 0}).ok);
    for (const std::string& note : {std::string("garbage"), std::string(), std::string(5000, 'x')}) {
        writeBytes(folder / ".window-started", note);
        EXPECT_EQ(noteWindowStart(folder, {2024, 2, 1, 0, 0, 0}), "") << note.substr(0, 10);
    }
    // The note is not mistaken for a backup.
    EXPECT_EQ(listBackups(folder).size(), 1u);
}

}  // namespace
}  // namespace qzt
