// Which unsaved backups a start names: those of the session before it, even
// when read or sent backups came after them, and no older ones; when the last
// start is not known, only the newest whole one, by its date.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "files/backups.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;
using fixtures::readBytes;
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
    // No folder yet: nothing is noted until the session's first backup makes it.
    EXPECT_EQ(noteWindowStart(folder, {2024, 1, 31, 8, 0, 0}), std::nullopt);
    EXPECT_FALSE(fs::exists(folder));

    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 9, 0, 0}).ok);
    noteWindowStartIfNone(folder, {2024, 1, 31, 8, 0, 0});
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 9, 30, 0}).ok);
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Read, {2024, 1, 31, 10, 0, 0}).ok);
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Sent, {2024, 1, 31, 10, 5, 0}).ok);

    const std::optional<std::string> before = noteWindowStart(folder, {2024, 1, 31, 11, 0, 0});
    EXPECT_EQ(before, "20240131-080000");
    EXPECT_EQ(names(unsavedBackupsSince(folder, *before)),
              (std::vector<std::string>{"QZT-9160-unsaved-20240131-093000.qzt", "QZT-9160-unsaved-20240131-090000.qzt"}));

    // The next start has named them; a backup of its own session is new.
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 11, 0, 0}).ok);
    const std::optional<std::string> second = noteWindowStart(folder, {2024, 1, 31, 12, 0, 0});
    EXPECT_EQ(second, "20240131-110000");
    EXPECT_EQ(names(unsavedBackupsSince(folder, *second)),
              (std::vector<std::string>{"QZT-9160-unsaved-20240131-110000.qzt"}));
    EXPECT_TRUE(unsavedBackupsSince(folder, *noteWindowStart(folder, {2024, 1, 31, 13, 0, 0})).empty());
    // A start already noted stays as it was.
    noteWindowStartIfNone(folder, {2024, 1, 31, 8, 0, 0});
    EXPECT_EQ(noteWindowStart(folder, {2024, 1, 31, 14, 0, 0}), "20240131-130000");
}

// Each state of the note of the last start. Only a good one tells which
// session left which backup; otherwise the newest whole unsaved backup is
// offered by its date alone, without a count. A garbled note is rewritten,
// and anything but a plain file under its name is left alone.
TEST(UnsavedBackupsOfTheLastSession, EachStateOfTheNoteOfTheLastStart) {
    enum class After { Rewritten, LeftAlone };
    struct Case {
        const char* state;
        std::function<void(const fs::path&)> make;
        std::optional<std::string> lastStart;
        After after;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {}, std::nullopt, After::Rewritten},
        {"garbled", [](const fs::path& note) { writeBytes(note, "garbage"); }, std::nullopt, After::Rewritten},
        {"empty", [](const fs::path& note) { writeBytes(note, ""); }, std::nullopt, After::Rewritten},
        {"too long", [](const fs::path& note) { writeBytes(note, std::string(5000, '2')); }, std::nullopt,
         After::Rewritten},
        {"no such time", [](const fs::path& note) { writeBytes(note, "20241399-256199\r\n"); }, std::nullopt,
         After::Rewritten},
        {"a stamp and more", [](const fs::path& note) { writeBytes(note, "20240601-120000garbage\r\n"); },
         std::nullopt, After::Rewritten},
        {"after this start", [](const fs::path& note) { writeBytes(note, "20300101-000000\r\n"); }, std::nullopt,
         After::Rewritten},
        {"a folder", [](const fs::path& note) { fs::create_directory(note); }, std::nullopt, After::LeftAlone},
        {"a link", [](const fs::path& note) { fs::create_symlink("elsewhere", note); }, std::nullopt,
         After::LeftAlone},
        {"good", [](const fs::path& note) { writeBytes(note, "20240601-120000\r\n"); }, "20240601-120000",
         After::Rewritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ScratchFolder work;
        const fs::path folder = backupFolder(work.path());
        // Months of unsaved backups, then two of the last session, the newest of them cut short.
        for (int day = 1; day <= 6; ++day)
            ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, day, 9, 0, 0}).ok);
        ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 6, 1, 13, 0, 0}).ok);
        const fs::path newest =
            saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 6, 1, 14, 0, 0}).value;
        const fs::path cut = saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 6, 1, 15, 0, 0}).value;
        writeBytes(cut, readBytes(cut).substr(0, 100));
        const fs::path note = folder / ".window-started";
        c.make(note);

        const std::optional<std::string> lastStart = noteWindowStart(folder, {2024, 6, 2, 8, 0, 0});
        EXPECT_EQ(lastStart, c.lastStart);
        if (c.after == After::Rewritten) {
            EXPECT_EQ(readBytes(note), "20240602-080000\r\n");
        } else {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(note)));
            EXPECT_FALSE(fs::exists(folder / "elsewhere"));
        }

        const std::optional<UnsavedBackupOffer> offer = unsavedBackupToOffer(folder, lastStart);
        ASSERT_TRUE(offer.has_value());
        EXPECT_EQ(offer->backup.path, newest) << "the newest whole one";
        EXPECT_EQ(offer->ofLastSession, c.lastStart.has_value());
        EXPECT_EQ(offer->earlier, c.lastStart ? 1 : 0);
    }
    // The note is not mistaken for a backup.
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    ASSERT_TRUE(saveBackup(folder, fmScanner(), BackupKind::Unsaved, {2024, 1, 31, 9, 0, 0}).ok);
    noteWindowStart(folder, {2024, 2, 1, 0, 0, 0});
    EXPECT_EQ(listBackups(folder).size(), 1u);
    // A session that left nothing whole is offered nothing.
    writeBytes(listBackups(folder).front().path, "S113C200A5");
    EXPECT_FALSE(unsavedBackupToOffer(folder, std::nullopt).has_value());
}

}  // namespace
}  // namespace qzt
