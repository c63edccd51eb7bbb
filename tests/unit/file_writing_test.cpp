// The one file writer: links kept, read-only files left alone, modes kept,
// in place where no temporary file can be made, short temporary names,
// nothing torn and nothing left behind by a writer killed mid-save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/file_writing.h"
#include "sim/memory_file.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/forked_child.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::readBytes;
using fixtures::ScratchFolder;
using fixtures::writeBytes;

// Lists only the folder's direct entries. The tests compare these sets before and after a write to
// show that no temporary or other file was left behind.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// stat follows links, so this reads the target's mode. The 07777 mask keeps the permission,
// setuid, setgid and sticky bits and drops the file-type bits.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// An unchanged inode after a write shows the same file was rewritten, not replaced by a new one
// under the same name.
ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// Three ways of reaching one file: a relative link, an absolute link, and a link to a link. Each
// write must reach real/target.qzt, and each link must still be a link pointing where it did.
TEST(ReplaceFileContents, WritesTheFileALinkPointsToAndKeepsTheLink) {
    ScratchFolder folder;
    fs::create_directory(folder.file("real"));
    writeBytes(folder.file("real/target.qzt"), "old");
    const struct {
        const char* name;
        fs::path pointsTo;
    } links[] = {
        {"relative.qzt", "real/target.qzt"},
        {"absolute.qzt", folder.file("real/target.qzt")},
        {"chained.qzt", "relative.qzt"},
    };
    for (const auto& link : links) fs::create_symlink(link.pointsTo, folder.file(link.name));

    for (const auto& link : links) {
        const std::string contents = std::string("through ") + link.name;
        const FileResult written = replaceFileContents(folder.file(link.name), contents);
        ASSERT_TRUE(written.ok) << written.error;
        EXPECT_TRUE(fs::is_symlink(folder.file(link.name))) << link.name;
        EXPECT_EQ(fs::read_symlink(folder.file(link.name)), link.pointsTo);
        EXPECT_EQ(readBytes(folder.file("real/target.qzt")), contents);
    }
    // No temporary file may remain beside the target once all three writes have finished.
    EXPECT_EQ(namesIn(folder.file("real")), std::set<std::string>{"target.qzt"});

    // A link to a file still to be made makes it.
    fs::create_symlink("real/new.qzt", folder.file("dangling.qzt"));
    ASSERT_TRUE(replaceFileContents(folder.file("dangling.qzt"), "made").ok);
    EXPECT_TRUE(fs::is_symlink(folder.file("dangling.qzt")));
    EXPECT_EQ(readBytes(folder.file("real/new.qzt")), "made");
}

// Each refusal must name both the path and the reason. Afterwards the folder holds the same names,
// and the FIFO is still a FIFO rather than a regular file put in its place.
TEST(ReplaceFileContents, RefusesWhatIsNoRegularFileOrNoFileAtAll) {
    ScratchFolder folder;
    fs::create_symlink("loop.b", folder.file("loop.a"));
    fs::create_symlink("loop.a", folder.file("loop.b"));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"loop.a", "Too many levels of symbolic links"},
        {"fifo", "not a regular file"},
        {"missing/x.qzt", "No such file or directory"},
    };
    const auto before = namesIn(folder.path());
    for (const auto& c : cases) {
        const FileResult written = replaceFileContents(folder.file(c.name), "x");
        EXPECT_FALSE(written.ok) << c.name;
        EXPECT_NE(written.error.find(c.said), std::string::npos) << written.error;
        EXPECT_NE(written.error.find(c.name), std::string::npos) << written.error;
    }
    EXPECT_EQ(namesIn(folder.path()), before);
    EXPECT_TRUE(fs::is_fifo(folder.file("fifo")));
}

// The file is replaced with content of a different length, and each mode must read back unchanged,
// including 0755 with its execute bits.
TEST(ReplaceFileContents, KeepsTheModeOfTheFileItReplaces) {
    ScratchFolder folder;
    for (const mode_t mode : {0600, 0640, 0664, 0755}) {
        const fs::path file = folder.file("file" + std::to_string(mode));
        writeBytes(file, "old");
        ::chmod(file.c_str(), mode);
        ASSERT_TRUE(replaceFileContents(file, "new").ok);
        EXPECT_EQ(readBytes(file), "new");
        EXPECT_EQ(modeOf(file), mode);
    }
}

// The user nobody stands for anyone who may not write the file: root may
// write every file and would see it replaced, as an in-place write would.
TEST(ReplaceFileContents, LeavesAFileTheUserMayNotWriteAsItWasAndSaysWhy) {
    // The child runs unprivileged, so it must be able to reach the folder.
    ScratchFolder folder;
    fixtures::openToEveryone(folder.path());
    const fs::path file = folder.file("read-only.qzt");
    writeBytes(file, "old");
    ::chmod(file.c_str(), 0444);
    fs::create_symlink("read-only.qzt", folder.file("link.qzt"));

    // Both the file and a link to it are tried. The refusal must come from the permission check,
    // and it must leave the content, the mode and the folder's names as they were.
    for (const char* name : {"read-only.qzt", "link.qzt"}) {
        const auto outcome = fixtures::runInChild(
            [&] { return replaceFileContents(folder.file(name), "new").error; }, {.unprivileged = true});
        ASSERT_TRUE(outcome.finished);
        EXPECT_NE(outcome.text.find("Permission denied"), std::string::npos) << name << ": " << outcome.text;
        EXPECT_EQ(readBytes(file), "old");
        EXPECT_EQ(modeOf(file), 0444u);
    }
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"link.qzt", "read-only.qzt"}));
}

// The folder is made 0555, so no entry can be added to it, while the file stays 0666 and can be
// written. The writer must rewrite the file itself: the inode stays the same, and the 20-byte old
// content must shrink to the 3 bytes of "new".
TEST(ReplaceFileContents, WritesInPlaceWhereNoTemporaryFileCanBeMade) {
    ScratchFolder folder;
    const fs::path locked = folder.file("read-only-folder");
    fs::create_directory(locked);
    const fs::path file = locked / "writable.qzt";
    writeBytes(file, "a longer old content");
    ::chmod(file.c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    fixtures::openToEveryone(folder.path());
    const ino_t inode = inodeOf(file);

    const auto replaced = fixtures::runInChild(
        [&] { return replaceFileContents(file, "new").error; }, {.unprivileged = true});
    ASSERT_TRUE(replaced.finished);
    EXPECT_EQ(replaced.text, "");
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(inodeOf(file), inode);

    // A file that does not exist yet cannot be written in place, so creating one in the locked
    // folder must be refused.
    const auto created = fixtures::runInChild(
        [&] { return replaceFileContents(locked / "new.qzt", "new").error; }, {.unprivileged = true});
    ASSERT_TRUE(created.finished);
    EXPECT_NE(created.text.find("Permission denied"), std::string::npos) << created.text;
    ::chmod(locked.c_str(), 0755);
}

TEST(ReplaceFileContents, AFileNameOfAnyLegalLengthCanBeWritten) {
    ScratchFolder folder;
    // Any name built by adding to this one runs past the 255-character limit; adding ".tmp" alone
    // gives 258. The write succeeds only if its temporary name does not grow with the target's
    // name.
    const fs::path file = folder.file(std::string(250, 'n') + ".qzt");  // 254 of 255 characters
    const FileResult written = replaceFileContents(file, "content");
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(readBytes(file), "content");
}

TEST(ReplaceFileContents, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const fs::path file = folder.file("kept.qzt");
    writeBytes(file, "old");
    FileResult written;
    {
        // While this object exists, the 100-byte write cannot fit under the 8-byte limit. It goes
        // out of scope before the checks, so reading the file back is not limited.
        const fixtures::FileSizeLimit fullDisk(8);
        written = replaceFileContents(file, std::string(100, 'x'));
    }
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find("File too large"), std::string::npos) << written.error;
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"kept.qzt"});
}

TEST(ReplaceFileContents, RemovesTemporaryFilesNoWriterHoldsAndOnlyThose) {
    ScratchFolder folder;
    // Each of these names is close to a writer's temporary name but differs in length, suffix or
    // leading dot. All must survive the save.
    const std::set<std::string> others = {".varnell-Ab12C.tmp", ".varnell-Ab12Cd.tmp.bak", "x.qzt.tmp123456",
                                          "varnell-Ab12Cd.tmp"};
    for (const auto& name : others) writeBytes(folder.file(name), "not ours");
    writeBytes(folder.file(".varnell-Ab12Cd.tmp"), "left by a killed writer");
    writeBytes(folder.file(".varnell-Zz98Yx.tmp"), "being written");
    // The held file's name is confirmed to be a writer's temporary name. Its survival therefore
    // comes from the lock taken below, not from its name.
    ASSERT_TRUE(isWriterTemporaryName(".varnell-Zz98Yx.tmp"));
    const int busy = ::open(folder.file(".varnell-Zz98Yx.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_TRUE(replaceFileContents(folder.file("saved.qzt"), "x").ok);
    std::set<std::string> expected = others;
    expected.insert({".varnell-Zz98Yx.tmp", "saved.qzt"});
    // Of the two writer-style names, only the unlocked one must be gone after the save.
    EXPECT_EQ(namesIn(folder.path()), expected);
    ::close(busy);
}

// A writer killed at any moment: each target is whole, old or new, and the
// next save leaves no temporary file. The simulated radio's memory goes the
// same way as the tool's files.
TEST(ReplaceFileContents, KilledMidSaveLeavesEveryTargetOldOrNew) {
    ScratchFolder folder;
    const fs::path plain = folder.file("plain.qzt");
    const fs::path real = folder.file("real.qzt");
    const fs::path link = folder.file("link.qzt");
    const fs::path memory = folder.file("memory.qzt");
    // The two contents differ in length (60002 and 40002 bytes), so a file holding part of each
    // cannot equal either one.
    const std::string first = std::string(60000, 'a') + "\r\n";
    const std::string second = std::string(40000, 'b') + "\r\n";
    const Bytes firstMemory(16 * 200, 0x11);
    const Bytes secondMemory(16 * 200, 0x22);
    writeBytes(plain, first);
    writeBytes(real, first);
    fs::create_symlink("real.qzt", link);
    // The memory file's stored form is captured by writing each image once, so the loop below
    // compares whole files rather than raw bytes.
    ASSERT_TRUE(sim::writeConfigurationFile(memory, firstMemory).ok);
    const std::string firstMemoryFile = readBytes(memory);
    ASSERT_TRUE(sim::writeConfigurationFile(memory, secondMemory).ok);
    const std::string secondMemoryFile = readBytes(memory);

    // A fixed seed gives the same pauses on every run, so a round that fails can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pauseUs(0, 4000);
    constexpr int kRounds = 80;
    for (int round = 0; round < kRounds; ++round) {
        // The child alternates contents forever until it is killed. The link gets the opposite
        // content to the plain file, so real.qzt is written through the link, never by name.
        fixtures::ForkedChild child([&] {
            for (unsigned i = 0;; ++i) {
                const bool odd = i % 2 != 0;
                replaceFileContents(plain, odd ? second : first);
                replaceFileContents(link, odd ? first : second);
                sim::writeConfigurationFile(memory, odd ? secondMemory : firstMemory);
            }
        });
        ASSERT_TRUE(child.started());
        ::usleep(static_cast<useconds_t>(500 + pauseUs(random)));
        child.kill();
        for (const fs::path& target : {plain, real}) {
            const std::string now = readBytes(target);
            ASSERT_TRUE(now == first || now == second) << target << " torn in round " << round;
        }
        const std::string now = readBytes(memory);
        ASSERT_TRUE(now == firstMemoryFile || now == secondMemoryFile) << "memory torn in round " << round;
        ASSERT_TRUE(fs::is_symlink(link));
    }

    // A temporary file left by a child killed mid-write must be removed by this next save, leaving
    // only the four named files.
    ASSERT_TRUE(replaceFileContents(plain, first).ok);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"link.qzt", "memory.qzt", "plain.qzt", "real.qzt"}));
}

TEST(WriteLines, GoesThroughTheWriterAndKeepsALink) {
    ScratchFolder folder;
    writeBytes(folder.file("real.qzt"), "old\r\n");
    fs::create_symlink("real.qzt", folder.file("link.qzt"));
    LineBuffer lines;
    lines[0] = "first";
    ASSERT_TRUE(writeLines(folder.file("link.qzt"), lines).ok);
    EXPECT_TRUE(fs::is_symlink(folder.file("link.qzt")));
    // The link stays a link, and the line is written with a CRLF ending in the file it points to.
    EXPECT_EQ(readBytes(folder.file("real.qzt")), "first\r\n");
}

// For accepted paths the expected text is empty, and find("") always returns 0, so the error text
// is checked only for refusals.
TEST(CheckReplaceable, AnswersAsTheWriteWouldAndChangesNothing) {
    ScratchFolder folder;
    writeBytes(folder.file("old.qzt"), "old");
    fs::create_directory(folder.file("sub"));
    fs::create_symlink("loop-b", folder.file("loop-a"));
    fs::create_symlink("loop-a", folder.file("loop-b"));
    const std::set<std::string> before = namesIn(folder.path());
    struct Case {
        std::string name;
        bool ok;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"new.qzt", true, ""},
        {"old.qzt", true, ""},
        {"missing/new.qzt", false, "Cannot create"},
        {"sub", false, "it is a folder"},
        {"loop-a", false, "Cannot write"},
    };
    for (const Case& c : cases) {
        const FileResult result = checkReplaceable(folder.file(c.name));
        EXPECT_EQ(result.ok, c.ok) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
    }
    // None of the checks may create, remove or rewrite a file.
    EXPECT_EQ(namesIn(folder.path()), before);
    EXPECT_EQ(readBytes(folder.file("old.qzt")), "old");
    EXPECT_FALSE(checkReplaceable("/dev/null").ok);
}

// Paths that do not exist yet are compared by where they would be made: new.csv matches
// sub/../new.csv, and a dangling link matches the missing file it names.
TEST(SameFile, FollowsLinksAndComparesWhereFilesNotMadeYetWouldBe) {
    ScratchFolder folder;
    writeBytes(folder.file("a.qzt"), "a");
    writeBytes(folder.file("b.qzt"), "b");
    fs::create_symlink("a.qzt", folder.file("link.csv"));
    fs::create_hard_link(folder.file("a.qzt"), folder.file("hard.qzt"));
    fs::create_symlink("later.csv", folder.file("dangling.csv"));
    fs::create_directory(folder.file("sub"));
    const fs::path f = folder.path();
    struct Case {
        fs::path first;
        fs::path second;
        bool same;
    };
    const std::vector<Case> cases = {
        {f / "a.qzt", f / "a.qzt", true},
        {f / "a.qzt", f / "link.csv", true},
        {f / "hard.qzt", f / "link.csv", true},
        {f / "sub" / ".." / "a.qzt", f / "a.qzt", true},
        {f / "a.qzt", f / "b.qzt", false},
        {f / "new.csv", f / "sub" / ".." / "new.csv", true},
        {f / "dangling.csv", f / "later.csv", true},
        {f / "new.csv", f / "other.csv", false},
        {f / "new.csv", f / "a.qzt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first << " " << c.second;
}

}  // namespace
}  // namespace qzt
