// The radio's history over a backups folder: entries and their kinds, what
// changed since the entry before of the same model and band, damaged and
// foreign files, kept entries, and summaries kept beside the backups.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

#include "files/backup_sidecars.h"
#include "files/text_cut.h"
#include "files/backups.h"
#include "files/whole_image.h"
#include "history/change_summary.h"
#include "history/history_list.h"
#include "history/summary_cache.h"
#include "image/configuration.h"
#include "image/tone_reading.h"
#include "support/default_images.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;
using fixtures::readBytes;
using fixtures::writeBytes;

// Radio type passed to fixtures::defaultImage; with kBand440 the history reads its model and band
// as "FM Scanner UHF 440-470 MHz", and with band index 3 as "FM Scanner UHF 450-480 MHz".
constexpr int kFmScannerUhf = 3;
constexpr int kMiniScannerVhf = 2;
constexpr int kBand440 = 1;

// The default configuration of a radio type in a band, changed by edit.
ScannerImage configured(int radioType, int bandIndex, const std::function<void(Configuration&)>& edit = {}) {
    // The edit is applied to the decoded fields, which are then encoded back into the same image.
    // An encode failure only fails the expectation, and the image is still returned.
    ScannerImage image = fixtures::defaultImage(radioType);
    Configuration fields = decodeConfiguration(image);
    fields.bandIndex = bandIndex;
    if (edit) edit(fields);
    EXPECT_EQ(encodeConfiguration(fields, image), EncodeResult::Ok);
    return image;
}

void setTone(Configuration& fields, int channel, const char* tone) {
    // Tones are indexed by channel number, not by list position: channel 0400 is tones[400]. The
    // parsed code is narrowed to one byte.
    fields.tones[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(readTone(tone).code);
}

void listChannel(Configuration& fields, const char* number) {
    // Any copy already listed is removed first, so the number appears once and always moves to the
    // end of the list.
    fields.channels.erase(std::remove(fields.channels.begin(), fields.channels.end(), number), fields.channels.end());
    fields.channels.push_back(number);
}

void unlistChannel(Configuration& fields, const char* number) {
    // Removes every copy; a number that is not listed leaves the list as it is.
    fields.channels.erase(std::remove(fields.channels.begin(), fields.channels.end(), number), fields.channels.end());
}

// The county's channels before: 0800 listed, 0400 on D-025, squelch 5.
void before(Configuration& fields) {
    // Channel 1000 is unlisted here but still gets a tone, so that after() can list it with a
    // different tone.
    listChannel(fields, "0800");
    unlistChannel(fields, "1000");
    setTone(fields, 400, " D-025");
    setTone(fields, 1000, "carrier");
    fields.squelchSetting = "5";
}

// ... and after: 1000 listed on 67.0, 0800 gone, 0400 on 67.0, squelch 4.
void after(Configuration& fields) {
    // Built on before() so that the two images differ only in these fields, which are the four
    // items expected by the first ChangeSummary test.
    before(fields);
    unlistChannel(fields, "0800");
    listChannel(fields, "1000");
    setTone(fields, 1000, " 67.0");
    setTone(fields, 400, " 67.0");
    fields.squelchSetting = "4";
}

fs::path save(const fs::path& folder, const ScannerImage& image, BackupKind kind, int minute) {
    // The date is fixed and only the minute varies, so the minute orders the backups: minute 1 is
    // read back as "2024-05-01 12:01:00".
    const Result<fs::path> saved = saveBackup(folder, image, kind, {2024, 5, 1, 12, minute, 0});
    EXPECT_TRUE(saved.ok) << saved.error;
    return saved.value;
}

const HistoryEntry& entryAt(const std::vector<HistoryEntry>& entries, const fs::path& path) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const HistoryEntry& e) { return e.path == path; });
    EXPECT_NE(found, entries.end()) << path;
    return *found;
}

TEST(ChangeSummary, SaysWhatChangedInTheFieldTablesWords) {
    const ScannerImage older = configured(kFmScannerUhf, kBand440, before);
    const ScannerImage newer = configured(kFmScannerUhf, kBand440, after);
    // Items come in this order: channel listed (with frequency and tone), channel unlisted, tone
    // changes, then settings, joined by "; ". Channel 1000's new tone is part of its "+" item and
    // has no item of its own.
    EXPECT_EQ(changeSummary(changeItems(older, newer)),
              "+1000 452.5000 MHz 67.0; -0800; tone of 0400 D-025 -> 67.0; Squelch Setting 5 -> 4");
    EXPECT_EQ(changeSummary(changeItems(newer, newer)), "no change");
    // A cell past what one of them holds is no change: a short file is not "different" there.
    ScannerImage shorter = newer;
    // Clears every cell from 3216 on, as in a file that ends at cell 3215.
    for (int k = 3216; k < kImageCells; ++k) shorter[k].clear();
    EXPECT_EQ(changeSummary(changeItems(shorter, newer)), "no change");

    const std::vector<std::string> many = {"a", "b", "c", "d", "e", "f", "g", "h"};
    // With a limit of 3, eight items show three and count the other five.
    EXPECT_EQ(changeSummary(many, 3), "a; b; c; and 5 more");
    // Four items under a limit of 3 are all shown, because hiding one would take as much room as
    // naming it.
    EXPECT_EQ(changeSummary({"a", "b", "c", "d"}, 3), "a; b; c; d") << "one left out is shown rather than counted";
}

// A file made elsewhere: every setting and preset differs, and so do the
// cells no field uses. The channels listed and unlisted still lead, and the
// unused cells are one item, last.
TEST(ChangeSummary, ChannelsComeFirstAndUnusedCellsAreOneItemLast) {
    const ScannerImage older = configured(kFmScannerUhf, kBand440, before);
    ScannerImage newer = configured(kFmScannerUhf, kBand440, [](Configuration& fields) {
        after(fields);
        fields.scanHoldTime = "9";
        fields.batterySave = !fields.batterySave;
        for (std::size_t j = 0; j < fields.fmPresets.size(); ++j)
            fields.fmPresets[j] = "10" + std::to_string(j) + ".1";
    });
    int unused = 0;
    // Flips each cell after the tone map up to 3215 between 5A and A5, so every one of them
    // differs; unused counts how many were flipped.
    for (int k = cell::ToneMapLast + 1; k < 3216; ++k, ++unused) newer[k] = newer[k] == "5A" ? "A5" : "5A";
    const std::vector<std::string> items = changeItems(older, newer);
    ASSERT_GE(items.size(), 8u);
    EXPECT_EQ(items[0], "+1000 452.5000 MHz 67.0");
    EXPECT_EQ(items[1], "-0800");
    EXPECT_EQ(items[2], "tone of 0400 D-025 -> 67.0");
    EXPECT_EQ(items.back(), std::to_string(unused) + " unused cells");
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const std::string& item) { return item.find("nused cell") != std::string::npos; }),
              1);
    const std::string summary = changeSummary(items);
    // rfind with position 0 is a starts-with check: the three channel items must open the summary.
    EXPECT_EQ(summary.rfind("+1000 452.5000 MHz 67.0; -0800; tone of 0400 D-025 -> 67.0; ", 0), 0u) << summary;
    // Eight or more items go past the default limit, so the summary ends with a count of the rest.
    EXPECT_NE(summary.find(" more"), std::string::npos) << summary;

    ScannerImage oneCell = older;
    oneCell[3000] = oneCell[3000] == "01" ? "02" : "01";
    // One differing unused cell gives the singular "cell".
    EXPECT_EQ(changeSummary(changeItems(older, oneCell)), "1 unused cell");
}

TEST(History, ListsEveryKindNewestFirstUnderCurrentAndEarlierNames) {
    ScratchFolder work;
    // backupFolder maps the scratch folder to the folder readHistory is given.
    const fs::path folder = backupFolder(work.path());
    const ScannerImage image = configured(kFmScannerUhf, kBand440);
    const fs::path read = save(folder, image, BackupKind::Read, 1);
    const fs::path sent = save(folder, image, BackupKind::Sent, 2);
    // Saved as Sent like the one before it; only the outcome recorded below makes it a failed
    // write.
    const fs::path failed = save(folder, image, BackupKind::Sent, 3);
    const fs::path unsaved = save(folder, image, BackupKind::Unsaved, 4);
    // Names in older forms: "write" is listed as sent, and a name with no kind is listed as read.
    // Their minutes 5 and 6 make them the two newest entries.
    const fs::path oldWrite = folder / "QZT-9160-write-20240501-120500.qzt";
    const fs::path oldPlain = folder / "QZT-9160-20240501-120600.qzt";
    fs::copy_file(read, oldWrite);
    fs::copy_file(read, oldPlain);
    ASSERT_TRUE(recordWriteOutcome(sent, true).ok);
    ASSERT_TRUE(recordWriteOutcome(failed, false).ok);
    // The newline in the note comes back as a space, as checked below.
    ASSERT_TRUE(markBackupKept(read, "before the county\nchanged its tones").ok);
    // None of these is an entry.
    for (const char* other : {"notes.txt", "QZT-9999-read-20240501-120000.qzt", "QZT-9160-read-2024.qzt",
                              ".window-started", "QZT-9160-read-20240501-120100.qzt.bak"})
        writeBytes(folder / other, "x");
    noteWindowStart(folder, {2024, 5, 1, 13, 0, 0});

    const std::vector<HistoryEntry> entries = readHistory(folder);
    struct Expected {
        fs::path path;
        const char* kind;
    };
    // Newest first by the time in each name, whatever kind it is.
    const std::vector<Expected> expected = {{oldPlain, "read from the scanner"},
                                            {oldWrite, "sent to the scanner"},
                                            {unsaved, "unsaved edits"},
                                            {failed, "sent; the write did not complete"},
                                            {sent, "sent to the scanner"},
                                            {read, "read from the scanner"}};
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path.filename().string());
        // Entry numbers start at 1 and follow list order.
        EXPECT_EQ(entries[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(entries[i].path, expected[i].path);
        EXPECT_EQ(entries[i].kindText, expected[i].kind);
        EXPECT_FALSE(entries[i].damaged) << entries[i].damage;
        EXPECT_EQ(entries[i].modelAndBand, "FM Scanner UHF 440-470 MHz");
        EXPECT_EQ(entries[i].modelNumber, "QZT-9160");
        EXPECT_EQ(entries[i].channels, static_cast<int>(decodeConfiguration(image).channels.size()));
    }
    EXPECT_EQ(entries.back().time, "2024-05-01 12:01:00");
    EXPECT_EQ(entries.back().summary, kFirstOfItsKind);
    // The newest, oldPlain, is a copy of read and is compared with oldWrite, which holds the same
    // bytes.
    EXPECT_EQ(entries.front().summary, "no change");
    EXPECT_TRUE(entries.back().kept.kept);
    EXPECT_EQ(entries.back().kept.note, "before the county changed its tones");
    EXPECT_FALSE(entries.front().kept.kept);
}

TEST(History, TheEntryBeforeIsTheOneBeforeOfTheSameModelAndBand) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    // Returns an edit that sets only the squelch, so each summary shows only the squelch.
    const auto squelch = [](const char* value) { return [value](Configuration& c) { c.squelchSetting = value; }; };
    const fs::path first = save(folder, configured(kFmScannerUhf, kBand440, squelch("1")), BackupKind::Read, 1);
    const fs::path otherBand = save(folder, configured(kFmScannerUhf, 3, squelch("2")), BackupKind::Read, 2);
    const fs::path otherModel = save(folder, configured(kMiniScannerVhf, 0, squelch("3")), BackupKind::Read, 3);
    const fs::path damaged = folder / "QZT-9160-read-20240501-120400.qzt";
    // A damaged file with this model's name at minute 4, between first and second.
    writeBytes(damaged, "S1130000A5\r\n");
    const fs::path second = save(folder, configured(kFmScannerUhf, kBand440, squelch("6")), BackupKind::Sent, 5);
    const fs::path third = save(folder, configured(kMiniScannerVhf, 0, squelch("3")), BackupKind::Read, 6);

    const std::vector<HistoryEntry> entries = readHistory(folder);
    ASSERT_EQ(entries.size(), 6u);
    // second (minute 5) skips the damaged file, the other model and the other band, and is
    // compared with first, giving squelch 1 -> 6.
    EXPECT_EQ(entryAt(entries, second).summary, "Squelch Setting 1 -> 6") << "not the damaged one, nor another band";
    // previous is an index into the same entries vector.
    EXPECT_EQ(entries[static_cast<std::size_t>(entryAt(entries, second).previous)].path, first);
    // third is compared with otherModel, the only earlier entry of its model and band, and both
    // have squelch 3.
    EXPECT_EQ(entryAt(entries, third).summary, "no change");
    EXPECT_EQ(entryAt(entries, otherBand).summary, kFirstOfItsKind);
    EXPECT_EQ(entryAt(entries, otherBand).modelAndBand, "FM Scanner UHF 450-480 MHz");
    EXPECT_EQ(entryAt(entries, otherModel).modelAndBand, "Mini Scanner VHF 140-170 MHz");
    EXPECT_EQ(entryAt(entries, first).summary, kFirstOfItsKind);
}

TEST(History, AFileNamedAsABackupThatCannotBeReadIsADamagedEntryWithItsReason) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    const fs::path good = save(folder, configured(kFmScannerUhf, kBand440), BackupKind::Read, 1);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // Each case gives a file a valid backup name but contents or a file type that cannot be read
    // as one, together with the reason expected in its damage text.
    const std::vector<Case> cases = {
        {"QZT-9160-read-20240501-120200.qzt", [](const fs::path& p) { writeBytes(p, "no lines of ours"); },
         "holds no scanner configuration"},
        {"QZT-9160-sent-20240501-120300.qzt", [](const fs::path& p) { writeBytes(p, std::string(200000, 'A')); },
         "holds more than 50 characters"},
        {"QZT-9160-sent-20240501-120310.qzt", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
         "is not a plain file"},
        {"QZT-9160-read-20240501-120400.qzt", [&](const fs::path& p) { fs::create_symlink(good, p); },
         "is a symbolic link"},
        {"QZT-9160-unsaved-20240501-120500.qzt", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
        {"QZT-9140-read-20240501-120600.qzt", [](const fs::path& p) { fs::create_symlink(p, p); },
         "is a symbolic link"},
    };
    for (const Case& c : cases) c.make(folder / c.name);
    const fs::path later = save(folder, configured(kFmScannerUhf, kBand440), BackupKind::Read, 7);

    const std::vector<HistoryEntry> entries = readHistory(folder);
    // All six damaged files plus good and later are listed; none are dropped.
    ASSERT_EQ(entries.size(), cases.size() + 2);
    for (const Case& c : cases) {
        const HistoryEntry& entry = entryAt(entries, folder / c.name);
        EXPECT_TRUE(entry.damaged) << c.name;
        EXPECT_NE(entry.damage.find(c.name), std::string::npos) << entry.damage;
        EXPECT_NE(entry.damage.find(c.reason), std::string::npos) << entry.damage;
    }
    // later matches good, so every damaged file between them was skipped as an entry before it.
    EXPECT_EQ(entryAt(entries, later).summary, "no change");
    EXPECT_FALSE(entryAt(entries, good).damaged);
}

// A backup cut short or with a cell that is no byte is damaged by the one
// rule info and backup:N use: listed with that reason, never compared. The
// entry after it compares with the whole one before it, and summaries an
// earlier version kept for such a file are not believed.
TEST(History, ABackupThatIsNotWholeIsADamagedEntryWithWhatInfoSays) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    const auto squelch = [](const char* value) { return [value](Configuration& c) { c.squelchSetting = value; }; };
    const fs::path whole = save(folder, configured(kFmScannerUhf, kBand440, squelch("1")), BackupKind::Read, 1);
    const std::string bytes = readBytes(whole);
    // Length of the first line including its newline. The cuts below assume every line has this
    // length.
    const std::size_t line = bytes.find('\n') + 1;
    std::string notAByte = bytes;
    // Replaces two characters eight into the second line with characters that are not hex; the
    // expected reason names cell 16.
    notAByte.replace(line + 8, 2, "ZZ");
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"QZT-9160-sent-20240501-120200.qzt", bytes.substr(0, 100), "\" is cut short: "},
        {"QZT-9160-read-20240501-120300.qzt", bytes.substr(0, line * 150),
         "\" is cut short: it ends after line 150 (cell 2399), so cells 2400 to 2911 ("},
        {"QZT-9160-unsaved-20240501-120400.qzt", bytes.substr(0, line * 3 + 9), "\" is cut short: line 4 ends within"},
        {"QZT-9160-sent-20240501-120500.qzt", notAByte, "\" is damaged: cell 16 ("},
    };
    for (const Case& c : cases) writeBytes(folder / c.name, c.bytes);
    // later comes after every damaged file and has squelch 2, so its summary shows whether it was
    // compared with whole.
    const fs::path later = save(folder, configured(kFmScannerUhf, kBand440, squelch("2")), BackupKind::Sent, 7);
    // What an earlier version kept for the first: a whole entry of no channels.
    const fs::path cut = folder / cases[0].name;
    // A cache record for the cut file whose name, size (100), time and content hash all match it,
    // claiming it is whole. The expectations below show it is ignored.
    writeBytes(folder / kSummaryCacheName,
               "varnell history summaries 1\n" + std::string(cases[0].name) + "\t100\t" +
                   std::to_string(fs::last_write_time(cut).time_since_epoch().count()) + "\t" +
                   std::to_string(contentHash(cases[0].bytes)) + "\t3\t1\t0\t\t0\t0\t\n");

    // The first pass computes and writes the cache; the second must read the same damage and
    // summaries back from it.
    for (int pass = 0; pass < 2; ++pass) {  // computed, then from the cache
        const std::vector<HistoryEntry> entries = readHistory(folder);
        ASSERT_EQ(entries.size(), cases.size() + 2);
        for (const Case& c : cases) {
            const HistoryEntry& entry = entryAt(entries, folder / c.name);
            EXPECT_TRUE(entry.damaged) << c.name;
            ScannerImage image;
            // The damage text is exactly the error that loadWholeImageFile reports for the file.
            EXPECT_EQ(entry.damage, loadWholeImageFile(folder / c.name, image).error) << "what info says";
            EXPECT_NE(entry.damage.find(c.reason), std::string::npos) << entry.damage;
        }
        EXPECT_EQ(entryAt(entries, later).summary, "Squelch Setting 1 -> 2");
        EXPECT_EQ(entries[static_cast<std::size_t>(entryAt(entries, later).previous)].path, whole);
    }
}

TEST(KeptEntries, SurvivePruningWithTheirSidecarsWhileThoseOfPrunedBackupsGo) {
    ScratchFolder work;
    // The scratch folder itself is used here, not backupFolder.
    const fs::path folder = work.path();
    std::vector<fs::path> old;
    // Twenty-five sent backups a minute apart in 2022, each with an outcome sidecar, all well
    // before the prune time.
    for (int i = 0; i < 25; ++i) {
        old.push_back(folder / backupFileName("QZT-9160", BackupKind::Sent, {2022, 3, 1, 10, i, 0}));
        writeBytes(old.back(), "x");
        ASSERT_TRUE(recordWriteOutcome(old.back(), true).ok);
    }
    ASSERT_TRUE(markBackupKept(old[0], "the oldest").ok);
    const PruneResult pruned = pruneBackups(folder, {2024, 6, 1, 0, 0, 0});
    // The test expects old[1] to old[4] to go: old[0] is older but kept.
    EXPECT_EQ(pruned.removed.size(), 4u);
    EXPECT_TRUE(fs::exists(old[0]));
    EXPECT_EQ(keptMarkOf(old[0]).note, "the oldest");
    EXPECT_EQ(sentOutcomeOf(old[0]), SentOutcome::Complete);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(fs::exists(old[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(sidecarsOf(old[static_cast<std::size_t>(i)]).empty());
        // The outcome sidecar is the backup path with ".outcome" appended, and it goes with its
        // backup.
        EXPECT_FALSE(fs::exists(fs::path(old[static_cast<std::size_t>(i)]).concat(".outcome")));
    }

    ASSERT_TRUE(unmarkBackupKept(old[0]).ok);
    EXPECT_FALSE(keptMarkOf(old[0]).kept);
    // Once unmarked, the same prune removes exactly the backup it spared before.
    EXPECT_EQ(pruneBackups(folder, {2024, 6, 1, 0, 0, 0}).removed, std::vector<fs::path>{old[0]});
}

TEST(KeptEntries, ASidecarIsNeverWrittenThroughALinkNorBelievedFromOne) {
    ScratchFolder work;
    const fs::path backup = save(work.path(), configured(kFmScannerUhf, kBand440), BackupKind::Sent, 1);
    const fs::path elsewhere = work.file("elsewhere.txt");
    writeBytes(elsewhere, "incomplete\r\n");
    // Both sidecar names are links to a file outside the backups.
    fs::create_symlink(elsewhere, fs::path(backup).concat(".kept"));
    fs::create_symlink(elsewhere, fs::path(backup).concat(".outcome"));

    EXPECT_FALSE(markBackupKept(backup, "note").ok);
    EXPECT_FALSE(recordWriteOutcome(backup, true).ok);
    // Neither failed write changed the file the links point at.
    EXPECT_EQ(readBytes(elsewhere), "incomplete\r\n");
    EXPECT_FALSE(keptMarkOf(backup).kept);
    // The link's target says "incomplete", but the outcome read through the link is Unknown.
    EXPECT_EQ(sentOutcomeOf(backup), SentOutcome::Unknown);
    // Marking a backup that does not exist fails.
    EXPECT_FALSE(markBackupKept(work.file("QZT-9160-read-20240501-000000.qzt"), "no such backup").ok);

    const fs::path plain = save(work.path(), configured(kFmScannerUhf, kBand440), BackupKind::Read, 2);
    ASSERT_TRUE(markBackupKept(plain, std::string(300, 'n')).ok);
    // A 300-byte note is cut to kMaxKeptNote bytes.
    EXPECT_EQ(keptMarkOf(plain).note.size(), kMaxKeptNote);
}

// A text cut to its limit in bytes ends at a character boundary: a note cut
// inside "é" would read back with a stray byte.
TEST(KeptEntries, ANoteCutToItsLimitEndsAtACharacterBoundary) {
    // 198 bytes, so a character of two to four bytes added to it reaches or crosses a 200-byte
    // limit.
    const std::string n198(198, 'n');
    struct Case {
        std::string text;
        std::size_t limit;
        std::string cut;
    };
    const Case cases[] = {
        {"short", 200, "short"},
        {n198 + "\xC3\xA9" + "x", 200, n198 + "\xC3\xA9"},             // a whole "é" at the limit stays
        {n198 + "n\xC3\xA9", 200, n198 + "n"},                          // a split one goes
        {n198 + "\xE2\x82\xAC", 200, n198},                             // "€" split after its first two bytes
        {n198.substr(1) + "\xF0\x9F\x93\xBB", 200, n198.substr(1)},    // a four-byte character split after three
        {n198 + "\xA9\xA9\xA9", 200, n198 + "\xA9\xA9"},               // bytes that are no UTF-8 are cut where they stand
    };
    for (const Case& c : cases) EXPECT_EQ(utf8Prefix(c.text, c.limit), c.cut) << c.text.size();

    ScratchFolder work;
    const fs::path backup = save(work.path(), configured(kFmScannerUhf, kBand440), BackupKind::Read, 1);
    // The first note, 199 bytes plus "é", is cut to 199 bytes; the second replaces it.
    for (const std::string& note : {std::string(199, 'n') + "\xC3\xA9", n198 + "\xC3\xA9" + "x"}) {
        ASSERT_TRUE(markBackupKept(backup, note).ok);
        EXPECT_EQ(keptMarkOf(backup).note, utf8Prefix(note, kMaxKeptNote));
    }
    // This holds only with a limit of 200 bytes: 199 would drop "é", and 201 would keep the "x".
    EXPECT_EQ(keptMarkOf(backup).note, n198 + "\xC3\xA9") << "a whole character at the limit is kept";
}

// The summaries kept beside the backups speed up the next listing, and no
// change behind their back, nor a cache of another folder, shows a wrong one.
TEST(SummaryCache, AStaleOrForeignCacheNeverShowsAWrongSummary) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    const auto squelch = [](const char* value) { return [value](Configuration& c) { c.squelchSetting = value; }; };
    const fs::path first = save(folder, configured(kFmScannerUhf, kBand440, squelch("1")), BackupKind::Read, 1);
    const fs::path second = save(folder, configured(kFmScannerUhf, kBand440, squelch("2")), BackupKind::Sent, 2);
    // The first listing computes the summaries and writes the cache file.
    ASSERT_EQ(readHistory(folder).front().summary, "Squelch Setting 1 -> 2");
    ASSERT_TRUE(fs::exists(folder / kSummaryCacheName));

    // Same name, size and time, other bytes: the entry before it changed.
    const auto rewrite = [](const fs::path& file, const ScannerImage& image) {
        const auto time = fs::last_write_time(file);
        // Saved into a subfolder "x" and then renamed over the file.
        const fs::path again = saveBackup(file.parent_path() / "x", image, BackupKind::Read, {}).value;
        fs::rename(again, file);
        fs::last_write_time(file, time);
    };
    rewrite(first, configured(kFmScannerUhf, kBand440, squelch("3")));
    // The newest entry's own bytes did not change, yet its summary follows the entry before it.
    EXPECT_EQ(readHistory(folder).front().summary, "Squelch Setting 3 -> 2");
    // And the entry itself.
    rewrite(second, configured(kFmScannerUhf, kBand440, squelch("7")));
    EXPECT_EQ(readHistory(folder).front().summary, "Squelch Setting 3 -> 7");

    // A cache from another folder whose files have the same names.
    ScratchFolder other;
    const fs::path otherFolder = backupFolder(other.path());
    fs::create_directories(otherFolder);
    fs::copy_file(first, otherFolder / first.filename());
    fs::last_write_time(otherFolder / first.filename(), fs::last_write_time(first));
    // The other folder's second file holds squelch 9, under the same name and time as in the first
    // folder.
    saveBackup(otherFolder / "x", configured(kFmScannerUhf, kBand440, squelch("9")), BackupKind::Read, {});
    fs::rename(listBackups(otherFolder / "x").front().path, otherFolder / second.filename());
    fs::last_write_time(otherFolder / second.filename(), fs::last_write_time(second));
    fs::copy_file(folder / kSummaryCacheName, otherFolder / kSummaryCacheName);
    // The copied cache holds first's summary of 3 -> 7; the listing must show this folder's 3 ->
    // 9.
    EXPECT_EQ(readHistory(otherFolder).front().summary, "Squelch Setting 3 -> 9");

    // A damaged cache costs time only.
    writeBytes(folder / kSummaryCacheName, "varnell history summaries 1\n\x1f\t\t\tgarbage\n");
    EXPECT_EQ(readHistory(folder).front().summary, "Squelch Setting 3 -> 7");
}

// The cache follows the folder as backups come, change and go: one whose
// entries only disappeared is rewritten too, so it never grows for ever nor
// holds a removed entry for a later one of its name.
TEST(SummaryCache, HoldsTheFilesOfTheFolderAfterEntriesAreAddedChangedAndRemoved) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    // Each file as the cache names it: name, size and content hash.
    const auto cached = [&] {
        std::vector<std::string> files;
        std::istringstream lines(readBytes(folder / kSummaryCacheName));
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string name, size, modified, hash;
            std::getline(fields, name, '\t');
            std::getline(fields, size, '\t');
            std::getline(fields, modified, '\t');
            std::getline(fields, hash, '\t');
            if (!name.empty()) files.push_back(name + " " + size + " " + hash);
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    // The same strings taken from the files themselves.
    const auto inFolder = [](const std::vector<fs::path>& paths) {
        std::vector<std::string> files;
        for (const fs::path& file : paths)
            files.push_back(file.filename().string() + " " + std::to_string(fs::file_size(file)) + " " +
                            std::to_string(contentHash(readBytes(file))));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto squelch = [](const char* value) { return [value](Configuration& c) { c.squelchSetting = value; }; };
    std::vector<fs::path> files;
    for (int minute = 1; minute <= 3; ++minute)
        files.push_back(save(folder, configured(kFmScannerUhf, kBand440), BackupKind::Read, minute));
    // Only called for its side effect of writing the cache.
    readHistory(folder);
    ASSERT_EQ(cached(), inFolder(files));

    // The middle one's bytes, under its name.
    const Result<fs::path> again =
        saveBackup(work.file("x"), configured(kFmScannerUhf, kBand440, squelch("6")), BackupKind::Read, {});
    ASSERT_TRUE(again.ok) << again.error;
    // Overwrites the middle backup's bytes under its own name.
    fs::rename(again.value, files[1]);
    readHistory(folder);
    EXPECT_EQ(cached(), inFolder(files)) << "an entry changed is cached as it is now";

    // The newest: no other entry's summary changes with it.
    fs::remove(files[2]);
    files.pop_back();
    readHistory(folder);
    EXPECT_EQ(cached(), inFolder(files)) << "an entry removed is gone from the cache";

    // A new file at minute 4, with a name the cache has not seen.
    files.push_back(save(folder, configured(kFmScannerUhf, kBand440), BackupKind::Read, 4));
    readHistory(folder);
    EXPECT_EQ(cached(), inFolder(files));
}

TEST(SummaryCache, IsNeverWrittenThroughALink) {
    ScratchFolder work;
    const fs::path folder = backupFolder(work.path());
    save(folder, configured(kFmScannerUhf, kBand440), BackupKind::Read, 1);
    const fs::path elsewhere = work.file("elsewhere.txt");
    writeBytes(elsewhere, "mine");
    // The cache name is a link to a file outside the folder.
    fs::create_symlink(elsewhere, folder / kSummaryCacheName);
    // Listing still works, and the target keeps its bytes.
    EXPECT_EQ(readHistory(folder).size(), 1u);
    EXPECT_EQ(readBytes(elsewhere), "mine");
}

}  // namespace
}  // namespace qzt
