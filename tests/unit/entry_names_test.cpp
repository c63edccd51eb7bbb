// The names of a history entry: backup:N as the history numbers them, the
// stamp that keeps naming the same entry as backups come, the number alone
// where only an entry can be meant, and everything else left to be a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/backups.h"
#include "history/entry_names.h"
#include "support/default_images.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;

TEST(EntryNames, NameTheEntryByNumberOrByStampAndLeaveOtherTextAlone) {
    fixtures::ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    const ScannerImage image = fixtures::defaultImage(3);
    // Oldest first: a read, a read and what a write sent in one second, a
    // second read of that second, and a damaged one, numbered as well.
    const BackupTime early{2024, 1, 30, 9, 0, 0};
    const BackupTime late{2024, 1, 31, 12, 0, 5};
    const auto save = [&](BackupKind kind, const BackupTime& time) {
        const Result<fs::path> saved = saveBackup(folder, image, kind, time);
        EXPECT_TRUE(saved.ok) << saved.error;
        return saved.value.filename().string();
    };
    const std::string first = save(BackupKind::Read, early);
    const std::string read = save(BackupKind::Read, late);
    const std::string sent = save(BackupKind::Sent, late);
    const std::string readAgain = save(BackupKind::Read, late);
    fixtures::writeBytes(folder / "QZT-9160-read-20240201-000000.qzt", "cut short");
    ASSERT_EQ(readAgain, "QZT-9160-read-20240131-120005-2.qzt");

    struct Case {
        std::string text;
        bool numberAlone;
        bool named;
        std::string file;           // the entry named; empty for none
        std::vector<int> alike;     // entries a stamp names at once
    };
    const Case cases[] = {
        {"backup:1", false, true, "QZT-9160-read-20240201-000000.qzt", {}},
        {"backup:4", false, true, read, {}},
        {"backup:5", false, true, first, {}},
        {"backup:6", false, true, "", {}},
        {"backup:0", false, true, "", {}},
        {"backup:12345678", false, true, "", {}},
        {"backup:20240130-090000", false, true, first, {}},
        {"backup:20240131-120005-2", false, true, readAgain, {}},
        {"backup:20240131-120005", false, true, "", {3, 4}},
        {"backup:20240131-120006", false, true, "", {}},
        {"3", true, true, sent, {}},
        {"20240130-090000", true, true, first, {}},
        {"3", false, false, "", {}},
        {"backup:20240131-120005-1", false, false, "", {}},
        {"backup:20240131-120005-02", false, false, "", {}},
        {"backup:2024013-120005", false, false, "", {}},
        {"backup:", false, false, "", {}},
        {"backup:x", false, false, "", {}},
        {"plan.qzt", true, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EntryLookup found = findEntry(folder, c.text, c.numberAlone);
        EXPECT_EQ(found.named, c.named);
        EXPECT_EQ(isEntryName(c.text, c.numberAlone), c.named);
        EXPECT_EQ(found.entry ? found.entry->path.filename().string() : std::string(), c.file);
        EXPECT_EQ(found.alike, c.alike);
        if (c.named) {
            EXPECT_EQ(found.entries, 5);
        }
    }
    EXPECT_EQ(findEntry(folder, "backup:20240130-090000").number, 5);
}

}  // namespace
}  // namespace qzt
