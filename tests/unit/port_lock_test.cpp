// The device lock: one lock whatever name or link reaches a device, who holds
// it read back by a refused taker, and no lock left by a holder that died.
#include "link/name_lock.h"
#include "link/port_lock.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "link/port_problem.h"
#include "support/child_process.h"
#include "support/forked_child.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;

// One empty regular file, radio, is reachable four ways: by its own name, through the absolute
// link COM1, through by-id (a relative link to COM1) and through the hard link hard.
class PortLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(locks);
        fixtures::writeBytes(folder.file("radio"), "");
        fs::create_symlink(folder.file("radio"), folder.file("COM1"));
        fs::create_symlink("COM1", folder.file("by-id"));  // a link to the link
        fs::create_hard_link(folder.file("radio"), folder.file("hard"));
    }
    // Resets the window declaration so that a test failing while it is on does not pass it to the
    // next test.
    void TearDown() override { declareLockHolderWindow(false); }

    // Takes the lock in the fixture's locks folder; the port number defaults to 1.
    PortLockAttempt take(const fs::path& device, int portNumber = 1) {
        return PortLock::take(device.string(), portNumber, locks);
    }

    fixtures::ScratchFolder folder;
    fs::path locks = folder.file("locks");
};

TEST_F(PortLockTest, EveryNameOfOneDeviceMeetsTheSameLock) {
    // Held through COM1, so every other name must be refused and must name this process as holder.
    const PortLockAttempt held = take(folder.file("COM1"));
    ASSERT_TRUE(held.lock) << held.error;
    for (const char* name : {"radio", "COM1", "by-id", "hard"}) {
        const PortLockAttempt again = take(folder.file(name));
        EXPECT_FALSE(again.lock) << name;
        ASSERT_TRUE(again.holder) << name << ": " << again.error;
        EXPECT_EQ(again.holder->pid, static_cast<long>(::getpid())) << name;
    }
    // Another file is another device.
    fixtures::writeBytes(folder.file("other"), "");
    // A second file is a separate device, so its lock is granted while the first is still held.
    EXPECT_TRUE(take(folder.file("other")).lock);

    // A character device is known by its number, whatever path reaches it.
    fs::create_symlink("/dev/null", folder.file("null-link"));
    // The key follows the link, so /dev/null and the link get the same key, while /dev/zero gets a
    // different one.
    EXPECT_EQ(deviceKeyOf("/dev/null"), deviceKeyOf(folder.file("null-link").string()));
    EXPECT_NE(deviceKeyOf("/dev/null"), deviceKeyOf("/dev/zero"));
    const PortLockAttempt null = take("/dev/null");
    ASSERT_TRUE(null.lock) << null.error;
    // Taking through the link is refused with a holder, since the lock was taken through
    // /dev/null.
    EXPECT_TRUE(take(folder.file("null-link")).holder);
}

TEST_F(PortLockTest, NamesThatReachNothingHaveNoKeyAndNoLock) {
    fs::create_symlink("loop-b", folder.file("loop-a"));
    fs::create_symlink("loop-a", folder.file("loop-b"));
    fs::create_symlink(folder.file("gone"), folder.file("dangling"));
    // A link loop, a dangling link and a missing name resolve to nothing, so each attempt gets no
    // lock, no holder, and an error quoting the name.
    for (const char* name : {"loop-a", "dangling", "missing"}) {
        EXPECT_FALSE(deviceKeyOf(folder.file(name).string())) << name;
        const PortLockAttempt attempt = take(folder.file(name));
        EXPECT_FALSE(attempt.lock) << name;
        EXPECT_FALSE(attempt.holder) << name;
        EXPECT_NE(attempt.error.find(folder.file(name).string()), std::string::npos) << attempt.error;
    }
}

TEST_F(PortLockTest, TheRefusedTakerReadsWhoHoldsItAndWhichPortItChose) {
    // The window flag is on only while taking, yet the refused taker still reads it as true, so
    // the flag is stored in the lock when it is taken.
    declareLockHolderWindow(true);
    const PortLockAttempt held = take(folder.file("COM1"), 3);
    ASSERT_TRUE(held.lock) << held.error;
    declareLockHolderWindow(false);

    // The refused taker asks with port 0 but reads 3, the number the holder chose.
    const PortLockAttempt refused = take(folder.file("radio"), 0);
    ASSERT_TRUE(refused.holder);
    EXPECT_EQ(refused.holder->pid, static_cast<long>(::getpid()));
    EXPECT_EQ(refused.holder->program, "unit_port_lock_test");
    EXPECT_TRUE(refused.holder->window);
    EXPECT_EQ(refused.holder->portNumber, 3);
}

TEST_F(PortLockTest, ReleasingRemovesTheLockFileAndFreesTheDevice) {
    fs::path file;
    {
        const PortLockAttempt held = take(folder.file("COM1"));
        ASSERT_TRUE(held.lock) << held.error;
        // The path is kept so that the file can be checked after the attempt is destroyed.
        file = held.lock->file();
        EXPECT_TRUE(fs::exists(file));
        // Any user's program may take the lock later.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, static_cast<fs::perms>(0666));
    }
    // Destroying the attempt removes the file, after which the device can be taken again through
    // by-id.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(take(folder.file("by-id")).lock);
}

TEST_F(PortLockTest, AHolderKilledHardLeavesNoLockBehind) {
    // The pipe lets the parent wait until the child has tried the lock. The child answers 'y' or
    // 'n', and exits at once if the write fails.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    fixtures::ForkedChild holder([&] {
        const PortLockAttempt held = take(folder.file("COM1"));
        const char answer = held.lock ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
        // The child waits, holding the lock, until it is killed.
        for (;;) ::pause();
    });
    ::close(ready[1]);
    ASSERT_TRUE(holder.started());
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');
    const PortLockAttempt refused = take(folder.file("radio"));
    ASSERT_TRUE(refused.holder);
    EXPECT_EQ(refused.holder->pid, static_cast<long>(holder.pid()));

    holder.kill();
    // Its lock file is still there, naming the dead process; the lock is not.
    const PortLockAttempt after = take(folder.file("radio"));
    // The lock is granted even though the dead child's file remains, so a file left by a dead
    // holder does not hold the device.
    ASSERT_TRUE(after.lock) << after.error;
    const PortLockAttempt refusedNow = take(folder.file("COM1"));
    ASSERT_TRUE(refusedNow.holder);
    // The new lock belongs to this process, and a later taker reads this process as holder.
    EXPECT_EQ(refusedNow.holder->pid, static_cast<long>(::getpid()));
}

TEST_F(PortLockTest, AHolderIsEndedEvenWhenAnAssertionFailsBeforeItsKill) {
    // Static because the statement given to EXPECT_FATAL_FAILURE cannot use the test's local
    // variables; it carries the pid out of the block.
    static pid_t holder = 0;
    EXPECT_FATAL_FAILURE(
        {
            fixtures::ForkedChild child([] {
                for (;;) ::pause();
            });
            holder = child.pid();
            ASSERT_FALSE(child.started()) << "an assertion that fails with the child running";
        },
        "with the child running");
    ASSERT_GT(holder, 0);
    // Signal 0 fails with ESRCH, so the child was ended and reaped even though the failed
    // assertion left the block early.
    EXPECT_EQ(::kill(holder, 0), -1) << "the child still runs, or was never reaped";
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(PortLockTest, InASharedFolderAnotherUserIsToldWhoHoldsTheDevice) {
    // The system's lock folder: everybody writes there, nobody removes another's files.
    fs::permissions(locks, static_cast<fs::perms>(01777));
    fixtures::openToEveryone(folder.path().string());
    const PortLockAttempt held = take(folder.file("COM1"));
    ASSERT_TRUE(held.lock) << held.error;
    // The child reports "taken", the holder's pid, or the error. It must be refused and must name
    // this process.
    const fixtures::ChildOutcome other = fixtures::runInChild(
        [&] {
            const PortLockAttempt attempt = take(folder.file("COM1"));
            if (attempt.lock) return std::string("taken");
            if (attempt.holder) return "held by " + std::to_string(attempt.holder->pid);
            return attempt.error;
        },
        {10, true});
    ASSERT_TRUE(other.finished);
    EXPECT_EQ(other.text, "held by " + std::to_string(::getpid()));
}

TEST_F(PortLockTest, ALinkPlantedAsTheLockFileIsNeverFollowed) {
    fixtures::writeBytes(folder.file("precious"), "keep me");
    // The planted link sits where COM1's lock file is looked for, a name built from the device
    // key.
    const std::string key = *deviceKeyOf(folder.file("COM1").string());
    fs::create_symlink(folder.file("precious"), locks / ("varnell-port-" + key + ".lock"));
    const PortLockAttempt attempt = take(folder.file("COM1"));
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.error.empty());
    // The take fails with an error, and the link's target is not overwritten.
    EXPECT_EQ(fixtures::readBytes(folder.file("precious")), "keep me");
}

TEST(NameLockHolder, ReadsTheOlderLockFilesOfRunningProgramsOnly) {
    // The temp folder is the last place Qt's serial port puts these.
    const std::string name = "varnell-lock-test-" + std::to_string(::getpid());
    // The pid makes the file name unique to this run. For /dev/<name>, the lock looked for is
    // LCK..<name> in the temp folder, with no parent-folder part.
    const fs::path file = fs::temp_directory_path() / ("LCK.." + name);
    const pid_t gone = fixtures::endedProcessId();
    struct Case {
        std::string text;
        long pid;
        std::string program;
    };
    const std::string self = std::to_string(::getpid());
    // The cases cover the space-padded one-line format, the format with separate lines, a lock
    // naming an ended pid, and unreadable text.
    const Case cases[] = {
        {"     " + self + " minicom root\n", ::getpid(), "minicom"},  // uucp style
        {self + "\nsomeapp\nhost\n", ::getpid(), "someapp"},          // Qt style
        {std::to_string(gone) + "\nsomeapp\nhost\n", 0, ""},          // stale
        {"garbage\n", 0, ""},
    };
    for (const Case& c : cases) {
        fixtures::writeBytes(file, c.text);
        const std::optional<PortHolder> holder = nameLockHolder("/dev/" + name);
        // A pid of 0 marks the cases that must yield no holder.
        if (c.pid == 0) {
            EXPECT_FALSE(holder) << c.text;
        } else {
            ASSERT_TRUE(holder) << c.text;
            EXPECT_EQ(holder->pid, c.pid);
            EXPECT_EQ(holder->program, c.program);
        }
    }
    fs::remove(file);
}

TEST(PortInUse, SaysWhoHoldsThePortAndWhatToDoWithoutPermissionAdvice) {
    struct Case {
        PortHolder holder;
        std::string first;
        std::string advice;
    };
    // Port number 1 is shown as COM1, followed by the device path.
    const std::string start = "Serial port COM1 (/dev/pts/4) cannot be used: it is in use by ";
    const std::string wait = "Close that program, or wait for it to finish, then try again.";
    // A window holder's advice names its own port, COM2, taken from portNumber 2. With no pid and
    // no name, the holder is only "another program".
    const Case cases[] = {
        {{812, "varnell-cli", false, 1}, start + "varnell-cli (process 812).", wait},
        {{77, "varnell", true, 2}, start + "the Varnell window (varnell, process 77).",
         "To free the port without quitting Varnell, choose Serial Port > Select COM2 again in Varnell, which "
         "closes it."},
        {{0, "", false, 0}, start + "another program.", wait},
        {{91, "", false, 0}, start + "another program (process 91).", wait},
    };
    for (const Case& c : cases) {
        const PortError error = portInUse(1, "/dev/pts/4", c.holder);
        // Each case is an in-use error, never a permission error, and gives exactly two lines: the
        // finding and the advice.
        EXPECT_TRUE(error.inUse());
        EXPECT_FALSE(error.permissionDenied());
        EXPECT_EQ(portProblemLines(error), (std::vector<std::string>{c.first, c.advice}));
    }
}

}  // namespace
}  // namespace qzt
