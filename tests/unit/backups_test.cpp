// Backups: names, never replacing a file, what a backup holds, pruning.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "files/backups.h"
#include "files/config_file.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;
using fixtures::readBytes;
using fixtures::writeBytes;

// Fixed time for the save and name tests: the expected names carry it as 20240131-120005.
constexpr BackupTime kNoon{2024, 1, 31, 12, 0, 5};

// A read's image: all 3501 cells filled, an FM Scanner UHF.
ScannerImage readImage() {
    // Cell k gets hexByte(k * 7 + 3), so neighbouring cells differ (cell 0 from 3, cell 1 from
    // 10). The two cells set after the loop override that pattern. Type code "03" is what makes
    // saveBackup name these files QZT-9160.
    ScannerImage image;
    for (int k = 0; k < kImageCells; ++k) image[k] = hexByte(k * 7 + 3);
    image[cell::ValidityMark] = "A5";
    image[cell::RadioTypeCode] = "03";
    return image;
}

// Reads a saved backup back through the same line reader and packet extractor a user's file goes
// through. EXPECT rather than ASSERT is used because a helper that returns a value cannot use
// ASSERT.
ScannerImage loaded(const fs::path& path) {
    LineBuffer lines;
    EXPECT_TRUE(readLines(path, lines).ok);
    ScannerImage image;
    EXPECT_TRUE(ExtractPackets16(lines, image).ok);
    return image;
}

TEST(BackupNames, ModelKindAndStamp) {
    // A name is model, kind, date and time, with a zero-padded two-digit month, day, hour, minute
    // and second.
    EXPECT_EQ(backupFileName("QZT-9160", BackupKind::Read, kNoon), "QZT-9160-read-20240131-120005.qzt");
    EXPECT_EQ(backupFileName("QZT-9140", BackupKind::Sent, {2025, 12, 1, 9, 8, 7}),
              "QZT-9140-sent-20251201-090807.qzt");
    ScannerImage image;
    image[cell::RadioTypeCode] = "02";
    EXPECT_EQ(backupModelName(image), "QZT-9140");
    // A type code with no known model falls back to the word "scanner" rather than failing.
    image[cell::RadioTypeCode] = "FF";
    EXPECT_EQ(backupModelName(image), "scanner");
    EXPECT_EQ(backupFolder("/work/here"), fs::path("/work/here/backups"));
    const BackupTime now = backupTimeNow();
    EXPECT_GE(now.year, 2024);
    // The stamp is 8 date digits, a dash and 6 time digits: 15 characters.
    EXPECT_EQ(backupStamp(now).size(), 15u);
}

TEST(SaveBackup, KeepsEveryCellAFileCanCarryAndCreatesTheFolder) {
    ScratchFolder work;
    const ScannerImage image = readImage();
    const Result<fs::path> saved = saveBackup(backupFolder(work.path()), image, BackupKind::Read, kNoon);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.value, work.path() / "backups" / "QZT-9160-read-20240131-120005.qzt");

    LineBuffer lines;
    ASSERT_TRUE(readLines(saved.value, lines).ok);
    // A saved file always has kMaxUnpackLines lines, even though every cell of the image was
    // filled.
    EXPECT_EQ(lines.count(), kMaxUnpackLines);
    EXPECT_EQ(lines[217].substr(0, 8), "S113CF90");
    const ScannerImage back = loaded(saved.value);
    // Only the first 16 * kMaxUnpackLines cells are compared, sixteen per line, because those are
    // all a file can carry. The rest of the 3501 cells are not expected back.
    for (int k = 0; k < 16 * kMaxUnpackLines; ++k) ASSERT_EQ(back[k], image[k]) << "cell " << k;
}

TEST(SaveBackup, NeverReplacesAFile) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    fs::create_directories(folder);
    // The user's file takes the unsuffixed name for this second. Both saves must then choose
    // suffixed names and leave it as it was.
    writeBytes(folder / "QZT-9160-sent-20240131-120005.qzt", "the user's own");

    ScannerImage first = readImage();
    ScannerImage second = readImage();
    second[1] = "99";
    const Result<fs::path> a = saveBackup(folder, first, BackupKind::Sent, kNoon);
    const Result<fs::path> b = saveBackup(folder, second, BackupKind::Sent, kNoon);
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    // Suffixes start at 2 and rise by one per save in the same second; the first free one is
    // taken.
    EXPECT_EQ(a.value.filename(), "QZT-9160-sent-20240131-120005-2.qzt");
    EXPECT_EQ(b.value.filename(), "QZT-9160-sent-20240131-120005-3.qzt");
    EXPECT_EQ(readBytes(folder / "QZT-9160-sent-20240131-120005.qzt"), "the user's own");
    EXPECT_EQ(loaded(a.value)[1], first[1]);
    EXPECT_EQ(loaded(b.value)[1], "99");
    // The two saves share one stamp, so listBackups orders them by suffix, the higher one first.
    EXPECT_EQ(listBackups(folder).front().path, b.value) << "the later of one second comes first";
}

TEST(SaveBackup, SaysWhyWhenItCannot) {
    ScratchFolder work;
    // A regular file named "backups" stands where the folder would be created, so creating the
    // folder fails.
    writeBytes(work.file("backups"), "a file where the folder should be");
    Result<fs::path> saved = saveBackup(backupFolder(work.path()), readImage(), BackupKind::Read, kNoon);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("backup folder"), std::string::npos) << saved.error;

    ScannerImage broken = readImage();
    // A one-character cell is invalid content. It is saved under a different folder name, so the
    // cell error, not the folder, is what stops the save.
    broken[20] = "5";
    saved = saveBackup(work.file("elsewhere"), broken, BackupKind::Read, kNoon);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error.rfind("No backup was made: Cell 20", 0), 0u) << saved.error;
    // An empty, default-built image is refused too.
    EXPECT_FALSE(saveBackup(work.file("elsewhere"), ScannerImage{}, BackupKind::Read, kNoon).ok);
}

TEST(SaveBackup, ReadOnlyFolderIsReportedAndLeftEmpty) {
    ScratchFolder work;
    const fs::path readOnly = work.file("read-only");
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // A process that can create files here anyway, such as one running as root, cannot test this,
    // so the test skips.
    if (std::ofstream(readOnly / "probe").is_open()) GTEST_SKIP() << "running with rights that ignore permissions";
    const Result<fs::path> saved = saveBackup(readOnly, readImage(), BackupKind::Read, kNoon);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("Cannot create the backup"), std::string::npos) << saved.error;
    // A failed save leaves no partial file behind.
    EXPECT_TRUE(fs::is_empty(readOnly));
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST(ListBackups, TakesOnlyOurRegularFilesNewestFirst) {
    ScratchFolder work;
    const fs::path folder = work.path();
    // Earlier versions' names too: "write" for what a write sent, no kind for varnell-cli's reads.
    for (const char* name : {"QZT-9140-20230101-000000.qzt", "QZT-9160-read-20240101-120000.qzt",
                             "QZT-9160-read-20240101-120000-2.qzt", "scanner-write-20231231-235959.qzt",
                             "QZT-9140-sent-20240102-080000.qzt"})
        writeBytes(folder / name, "x");
    // Each of these is rejected by listBackups: a file without .qzt, a short stamp, an unknown
    // model, the suffix -1, an unknown kind and a trailing .bak.
    for (const char* name : {"notes.txt", "QZT-9160-read-2024.qzt", "other-20240101-120000.qzt",
                             "QZT-9160-read-20240101-120000-1.qzt", "QZT-9160-copy-20240101-120000.qzt",
                             "QZT-9160-read-20240101-120000.qzt.bak"})
        writeBytes(folder / name, "x");
    // A directory and a symlink with backup-shaped names must not be listed, though their stamps
    // are the newest.
    fs::create_directory(folder / "QZT-9160-read-20250101-120000.qzt");
    fs::create_symlink(folder / "notes.txt", folder / "QZT-9160-read-20250102-120000.qzt");

    std::vector<std::string> names;
    for (const BackupEntry& entry : listBackups(folder)) names.push_back(entry.path.filename().string());
    // Newest stamp first. Within one second the suffixed file comes before the plain one, and
    // old-style names sort by their stamp alone.
    EXPECT_EQ(names, (std::vector<std::string>{"QZT-9140-sent-20240102-080000.qzt", "QZT-9160-read-20240101-120000-2.qzt",
                                               "QZT-9160-read-20240101-120000.qzt",
                                               "scanner-write-20231231-235959.qzt", "QZT-9140-20230101-000000.qzt"}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(listBackups(folder / "missing").empty());
}

// One folder for pruning; removed is how many files the prune should delete.
struct PruneCase {
    const char* name;
    int oldOnes;     // taken in 2022
    int recentOnes;  // taken in 2024
    int removed;
};

// Makes gtest print the case name instead of the struct's raw bytes.
void PrintTo(const PruneCase& c, std::ostream* out) { *out << c.name; }

class Prune : public ::testing::TestWithParam<PruneCase> {};

// Rule under test: delete files older than a year, but never any of the newest twenty. ManyOldOnes
// has 25 files, so the 5 oldest go. ManyRecentOnes has 30 recent files, which fill the twenty, so
// all 4 old ones go. NothingOld deletes none of its 40.
TEST_P(Prune, RemovesWhatIsOlderThanAYearButKeepsTheNewestTwenty) {
    ScratchFolder work;
    for (int i = 0; i < GetParam().oldOnes; ++i)
        writeBytes(work.path() / backupFileName("QZT-9160", BackupKind::Read, {2022, 3, 1, 10, i, 0}), "x");
    for (int i = 0; i < GetParam().recentOnes; ++i)
        writeBytes(work.path() / backupFileName("QZT-9140", BackupKind::Sent, {2024, 3, 1, 10, i, 0}), "x");
    // This name matches no backup pattern, so pruning ignores it despite its 2020 stamp.
    writeBytes(work.file("old-notes-20200101-000000.qzt"), "not ours");

    // Measured from 2024-06-01, the 2022 files are more than a year old and the 2024-03 files are
    // not.
    const PruneResult pruned = pruneBackups(work.path(), {2024, 6, 1, 0, 0, 0});
    EXPECT_TRUE(pruned.errors.empty());
    ASSERT_EQ(static_cast<int>(pruned.removed.size()), GetParam().removed);
    // Only the old files may be deleted.
    for (const fs::path& removed : pruned.removed) EXPECT_NE(removed.filename().string().find("-2022"), std::string::npos);
    // The oldest go first.
    if (!pruned.removed.empty()) {
        // Minute 0 is the oldest old file, so it is the first one a prune deletes.
        EXPECT_FALSE(fs::exists(work.path() / backupFileName("QZT-9160", BackupKind::Read, {2022, 3, 1, 10, 0, 0})));
    }
    EXPECT_EQ(static_cast<int>(listBackups(work.path()).size()),
              GetParam().oldOnes + GetParam().recentOnes - GetParam().removed);
    EXPECT_TRUE(fs::exists(work.file("old-notes-20200101-000000.qzt")));
}

INSTANTIATE_TEST_SUITE_P(Folders, Prune,
                         ::testing::Values(PruneCase{"FewBackups", 5, 3, 0},
                                           PruneCase{"ManyOldOnes", 22, 3, 5},
                                           PruneCase{"OnlyOldOnesKeepTwenty", 30, 0, 10},
                                           PruneCase{"ManyRecentOnes", 4, 30, 4},
                                           PruneCase{"NothingOld", 0, 40, 0}),
                         [](const ::testing::TestParamInfo<PruneCase>& info) { return info.param.name; });

// The twenty files at 12:xx fill the keep-twenty quota, so age alone decides the other two.
TEST(Prune, ABackupOfExactlyAYearAgoStays) {
    ScratchFolder work;
    for (int i = 0; i < 20; ++i)
        writeBytes(work.path() / backupFileName("QZT-9160", BackupKind::Read, {2024, 2, 29, 12, i, 0}), "x");
    const fs::path yearOld = work.path() / backupFileName("QZT-9160", BackupKind::Read, {2024, 2, 29, 0, 0, 0});
    const fs::path older = work.path() / backupFileName("QZT-9160", BackupKind::Read, {2024, 2, 28, 23, 59, 59});
    writeBytes(yearOld, "x");
    writeBytes(older, "x");
    // yearOld has exactly the same month, day and time, one year earlier; older is one second
    // before it. Only older is expected to go.
    const PruneResult pruned = pruneBackups(work.path(), {2025, 2, 29, 0, 0, 0});
    EXPECT_EQ(pruned.removed, std::vector<fs::path>{older});
    EXPECT_TRUE(fs::exists(yearOld));
}

// Twenty current-style files fill the quota, so the three old-style names are judged by age alone.
TEST(Prune, BackupsUnderEarlierNamesAgeAndGoWithTheOthers) {
    ScratchFolder work;
    for (int i = 0; i < 20; ++i)
        writeBytes(work.path() / backupFileName("QZT-9160", i % 2 ? BackupKind::Read : BackupKind::Sent,
                                                {2024, 5, 1, 12, i, 0}),
                   "x");
    const fs::path oldWrite = work.file("QZT-9160-write-20220101-120000.qzt");
    const fs::path oldPlain = work.file("QZT-9140-20220101-120001.qzt");
    const fs::path recentWrite = work.file("QZT-9160-write-20240501-130000.qzt");
    for (const fs::path& file : {oldWrite, oldPlain, recentWrite}) writeBytes(file, "x");

    const PruneResult pruned = pruneBackups(work.path(), {2024, 6, 1, 0, 0, 0});
    // Both 2022 files go, listed newest first: oldPlain is stamped one second after oldWrite.
    EXPECT_EQ(pruned.removed, (std::vector<fs::path>{oldPlain, oldWrite}));
    EXPECT_EQ(listBackups(work.path()).front().path, recentWrite);
    // 23 files less the 2 removed.
    EXPECT_EQ(listBackups(work.path()).size(), 21u);
}


// A thousand backups in one second: the last name saveBackup makes has a
// four-digit suffix, and it is still read as ours, as the newest of its
// second, and kept by pruning as such.
TEST(SaveBackup, TheWidestSuffixOfOneSecondIsReadBackAsTheNewest) {
    // The plain name plus -2 to -999 make 999 files taken for one second before the save.
    ScratchFolder work;
    const fs::path folder = work.path();
    const std::string stem = "QZT-9160-read-20220131-120005";
    constexpr BackupTime kThen{2022, 1, 31, 12, 0, 5};
    ASSERT_TRUE(writeBytes(folder / (stem + ".qzt"), "x"));
    for (int n = 2; n <= 999; ++n) ASSERT_TRUE(writeBytes(folder / (stem + "-" + std::to_string(n) + ".qzt"), "x"));

    const Result<fs::path> widest = saveBackup(folder, readImage(), BackupKind::Read, kThen);
    ASSERT_TRUE(widest.ok) << widest.error;
    // The only free name left is suffix 1000.
    EXPECT_EQ(widest.value.filename(), stem + "-1000.qzt");
    const Result<fs::path> none = saveBackup(folder, readImage(), BackupKind::Read, kThen);
    // A suffix past 1000 is never tried, so the next save in the same second fails.
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("Cannot find a free name for the backup"), std::string::npos) << none.error;

    const std::vector<BackupEntry> listed = listBackups(folder);
    ASSERT_EQ(listed.size(), 1000u);
    EXPECT_EQ(listed[0].path, widest.value);
    EXPECT_EQ(listed[0].sequence, 1000);
    EXPECT_EQ(listed[0].stamp, "20220131-120005");
    EXPECT_EQ(listed[1].path.filename(), stem + "-999.qzt");
    EXPECT_EQ(listed.back().path.filename(), stem + ".qzt");

    // Every file is two years old, so only the newest twenty survive: suffixes 1000 down to 981.
    // That deletes 1000 - 20 = 980 files, and -980 is the first removed.
    const PruneResult pruned = pruneBackups(folder, {2024, 1, 31, 12, 0, 5});
    EXPECT_EQ(pruned.removed.size(), 980u);
    EXPECT_TRUE(fs::exists(widest.value));
    EXPECT_TRUE(fs::exists(folder / (stem + "-981.qzt")));
    EXPECT_FALSE(fs::exists(folder / (stem + "-980.qzt")));
}

}  // namespace
}  // namespace qzt
