// Why a port cannot be used, in a fake device tree: links, a regular file, a
// folder, /dev/null and a pseudo-terminal standing for a cable, a fake /proc
// and fake udev rules. As root every device opens, so the access answer is given.
#include "link/port_check.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "link/name_lock.h"
#include "link/port_lock.h"
#include "support/child_process.h"
#include "support/forked_child.h"
#include "support/scratch_folder.h"
#include "support/pseudo_terminal.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;

// Puts a newline after each line, so {"a", "b"} becomes "a\nb\n". The result is compared against
// whole reports and also printed after a failed check.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Builds a scratch tree with dev, work, proc, rules, locks and tmp folders, and points places at
// it so each check looks only there. It also opens a real pseudo-terminal, and the link
// dev/ttyUSB0 reaches that terminal's device.
class PortCheckTest : public ::testing::Test {
protected:
    // The pseudo-terminal is opened first because the cable link needs its device path as a
    // target. An empty path ends the test here rather than leaving a dangling cable.
    void SetUp() override {
        pts = terminal.device();
        ASSERT_FALSE(pts.empty());
        for (const char* sub : {"dev", "dev/serial/by-id", "work", "proc", "rules", "locks", "tmp"})
            fs::create_directories(folder.file(sub));
        // Each field of places is the folder a check reads in place of the system one: devices,
        // working folder, process table, udev rule folders and lock folder.
        places.devices = folder.file("dev");
        places.working = folder.file("work");
        places.proc = folder.file("proc");
        places.udevRules = {folder.file("rules")};
        places.locks = folder.file("locks");
        // The cable link is absolute. The by-id link is relative, so it resolves from
        // dev/serial/by-id up two folders to dev/ttyUSB0 and then on to the pseudo-terminal.
        fs::create_symlink(pts, folder.file("dev/ttyUSB0"));
        fs::create_symlink("../../ttyUSB0", folder.file("dev/serial/by-id/usb-Cable_Maker_1234-if00-port0"));
        fixtures::writeBytes(folder.file("work/file"), "not a radio");
        // COM2 to COM5 each reach a different non-serial target: a regular file, a folder, a real
        // character device that is not a terminal, and a path that does not exist.
        fs::create_symlink(folder.file("work/file"), folder.file("work/COM2"));
        fs::create_symlink(folder.file("dev"), folder.file("work/COM3"));
        fs::create_symlink("/dev/null", folder.file("work/COM4"));
        fs::create_symlink(folder.file("work/gone"), folder.file("work/COM5"));
        // The lock of the older kind is looked for in the temp folder among others.
        oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", folder.file("tmp").c_str(), 1);
    }
    // An empty previous TMPDIR is restored as unset, so an empty value and no value end the same
    // way.
    void TearDown() override {
        if (oldTmp.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", oldTmp.c_str(), 1);
    }

    // Gives the path through the link rather than the pseudo-terminal itself, so the expected
    // reports name the path the user typed.
    std::string cable() const { return folder.file("dev/ttyUSB0").string(); }
    // Fakes a process: proc/<pid>/comm gets the name plus a newline, and, if openFile is given,
    // fd/3 becomes a link to it, as if the process held that file open. The fd folder is made even
    // with no file.
    void fakeProcess(const std::string& pid, const std::string& name, const std::string& openFile = {}) {
        fs::create_directories(folder.file("proc/" + pid + "/fd"));
        fixtures::writeBytes(folder.file("proc/" + pid + "/comm"), name + "\n");
        if (!openFile.empty()) fs::create_symlink(openFile, folder.file("proc/" + pid + "/fd/3"));
    }

    fixtures::ScratchFolder folder;
    DevicePlaces places;
    fixtures::PseudoTerminal terminal;
    std::string pts;
    std::string oldTmp;
    // Access probe that says yes for every path; cases that need a refusal pass a lambda returning
    // false instead.
    AccessProbe allowed = [](const std::string&) { return true; };
};

TEST_F(PortCheckTest, EachCaseIsReportedWithItsWordsAndWhatToDo) {
    struct Case {
        std::string device;
        PortState state;
        std::string first;
    };
    const std::string work = folder.file("work").string();
    // Each case gives the device as typed, the expected state and the exact first line, which must
    // repeat that path unchanged.
    const Case cases[] = {
        {cable(), PortState::Usable, cable() + " opens, so it is usable."},
        {work + "/COM2", PortState::NotSerial, work + "/COM2 is not a serial device: it is a regular file."},
        {work + "/COM3", PortState::NotSerial, work + "/COM3 is not a serial device: it is a folder."},
        {work + "/COM4", PortState::NotSerial,
         work + "/COM4 is not a serial device: it is a character device that is not a terminal."},
        {"/dev/null", PortState::NotSerial,
         "/dev/null is not a serial device: it is a character device that is not a terminal."},
        {work + "/COM5", PortState::Missing, work + "/COM5 does not exist."},
    };
    for (const Case& c : cases) {
        // Names the device in any failure from this pass, so a failing case can be told apart from
        // the others.
        SCOPED_TRACE(c.device);
        const PortCheck check = checkPort(c.device, places, allowed);
        EXPECT_EQ(check.state, c.state);
        // Every state needs at least two lines: the first states the finding, the rest say what
        // follows from it.
        ASSERT_GE(check.lines.size(), 2u);
        EXPECT_EQ(check.lines.front(), c.first);
        // The fake proc has no processes and the rules folder is empty, so no case may produce
        // notes.
        EXPECT_TRUE(check.notes.empty()) << joined(check.notes);
        // No reported line may contain "..", so paths appear without parent steps even where a
        // relative link led to them.
        for (const std::string& line : check.lines) EXPECT_EQ(line.find(".."), std::string::npos) << line;
    }
    // For a usable port, the second line states that nothing was sent over it.
    EXPECT_EQ(checkPort(cable(), places, allowed).lines[1],
              "No byte was sent, so whether a radio answers is not checked.");
    // portStateOf must agree with checkPort's state for the same devices, without building lines.
    EXPECT_EQ(portStateOf(work + "/COM2", places, allowed), PortState::NotSerial);
    EXPECT_EQ(portStateOf("/dev/null", places, allowed), PortState::NotSerial);
    EXPECT_EQ(portStateOf(cable(), places, allowed), PortState::Usable);
}

TEST_F(PortCheckTest, AMissingDeviceSaysWhichSerialDevicesArePresentOrThatNoneIs) {
    // ttyUSB1 is absent, but dev still holds ttyUSB0 and the by-id link. The second line lists
    // both, by-id path first, joined by ", " and ended with ".".
    const PortCheck some = checkPort(folder.file("dev/ttyUSB1").string(), places, allowed);
    EXPECT_EQ(some.state, PortState::Missing);
    EXPECT_EQ(some.lines.at(1), "These serial devices are present: " +
                                    folder.file("dev/serial/by-id/usb-Cable_Maker_1234-if00-port0").string() + ", " +
                                    cable() + ".");

    // Emptying dev leaves no serial device at all, so the report is exactly three lines: missing,
    // none present, and what to try.
    fs::remove_all(folder.file("dev"));
    fs::create_directory(folder.file("dev"));
    const PortCheck none = checkPort(folder.file("dev/ttyUSB0").string(), places, allowed);
    EXPECT_EQ(none.state, PortState::Missing);
    EXPECT_EQ(joined(none.lines), folder.file("dev/ttyUSB0").string() +
                                      " does not exist.\nNo USB-serial device is present at all.\n"
                                      "Plug in the programming cable, or try another USB socket or cable.\n");
    EXPECT_EQ(portStateOf(folder.file("dev/ttyUSB0").string(), places, allowed), PortState::Missing);
}

TEST_F(PortCheckTest, ADeviceTheUserMayNotOpenGivesItsOwnerGroupAndModeBeforeAnyHolder) {
    // The lock is held during the check, so a report of "in use" would fail this test: the access
    // answer must win over a holder.
    PortLockAttempt held = PortLock::take(cable(), 1, places.locks);
    ASSERT_TRUE(held.lock);
    ::chmod(pts.c_str(), 0600);
    const PortCheck check = checkPort(cable(), places, [](const std::string&) { return false; });
    EXPECT_EQ(check.state, PortState::NoAccess);
    EXPECT_EQ(check.lines.at(0), "You may not open " + cable() + ".");
    const std::string text = joined(check.lines);
    EXPECT_NE(text.find("mode 0600"), std::string::npos) << text;
    EXPECT_NE(text.find("Ask an administrator"), std::string::npos) << text;
    // A folder is not a serial device whatever the access answer.
    EXPECT_EQ(checkPort(folder.file("work").string(), places, [](const std::string&) { return false; }).state,
              PortState::NotSerial);
}

TEST_F(PortCheckTest, AHeldDeviceNamesItsHolderFromOurLockAnOlderLockOrItsOpenFiles) {
    {
        // The lock is taken through the cable path with port number 2, but the check goes through
        // the by-id link. It must still find the lock, since both links end at the same
        // pseudo-terminal.
        PortLockAttempt held = PortLock::take(cable(), 2, places.locks);
        ASSERT_TRUE(held.lock);
        const PortCheck check = checkPort(folder.file("dev/serial/by-id/usb-Cable_Maker_1234-if00-port0").string(),
                                          places, allowed);
        EXPECT_EQ(check.state, PortState::InUse);
        ASSERT_TRUE(check.holder);
        EXPECT_EQ(check.holder->pid, ::getpid());
        // The holder is this test process, named by thisProgramName(). Only the end of the first
        // line is matched.
        EXPECT_NE(check.lines.at(0).find(" is in use by " + thisProgramName() + " (process " +
                                         std::to_string(::getpid()) + ")."),
                  std::string::npos)
            << check.lines.at(0);
        EXPECT_EQ(check.lines.at(1), "Close that program, or wait for it to finish, then try again.");
    }
    // The lock is dropped at the end of the block, so the same cable reads as usable again.
    EXPECT_EQ(checkPort(cable(), places, allowed).state, PortState::Usable);

    // A terminal program's "LCK.." lock, named after the device.
    const std::string name = "LCK.." + fs::path(pts).parent_path().filename().string() + "_" +
                             fs::path(pts).filename().string();
    // Written into the fake TMPDIR in the style with space-padded pid, program and user on one
    // line. The program is reported from the field after the pid.
    fixtures::writeBytes(folder.file("tmp/" + name), "     " + std::to_string(::getpid()) + " minicom root\n");
    PortCheck check = checkPort(cable(), places, allowed);
    EXPECT_EQ(check.state, PortState::InUse);
    EXPECT_EQ(check.lines.at(0), cable() + " is in use by minicom (process " + std::to_string(::getpid()) + ").");
    // Removed so the next step finds no lock file and must fall back to scanning the fake proc.
    fs::remove(folder.file("tmp/" + name));

    // No lock at all: a process that has it open.
    fakeProcess("4242", "picocom", pts);
    // This process holds only /dev/null, so it must be passed over; only the process whose fd
    // links to the pseudo-terminal is named.
    fakeProcess("4243", "bash", "/dev/null");
    check = checkPort(cable(), places, allowed);
    EXPECT_EQ(check.state, PortState::InUse);
    EXPECT_EQ(check.lines.at(0), cable() + " is in use by picocom (process 4242).");
}

TEST_F(PortCheckTest, APseudoTerminalsOtherEndIsTheDeviceAndAHolderIsNamedInFull) {
    // The simulated radio holds the master side and keeps the device open as well.
    const std::string index = fs::path(pts).filename().string();
    // Process 19020 holds the device. Its fd 5 is /dev/ptmx, whose fdinfo tty-index equals this
    // terminal's index, which makes it this terminal's master side. Such a holder counts as the
    // device's other end, so the port stays usable.
    fakeProcess("19020", "varnell-radio-s", pts);
    fs::create_symlink("/dev/ptmx", folder.file("proc/19020/fd/5"));
    fs::create_directories(folder.file("proc/19020/fdinfo"));
    fixtures::writeBytes(folder.file("proc/19020/fdinfo/5"), "pos:\t0\nflags:\t02\nmnt_id:\t24\ntty-index:\t" + index + "\n");
    // cmdline is NUL-separated, so the length 40 keeps the embedded NULs. The literal is split
    // before "7" so that "\0" and "7" are not read as one octal escape.
    fixtures::writeBytes(folder.file("proc/19020/cmdline"), std::string("/opt/varnell/varnell-radio-sim\0--port\0" "7\0", 40));
    PortCheck check = checkPort(cable(), places, allowed);
    EXPECT_EQ(check.state, PortState::Usable) << joined(check.lines);
    EXPECT_EQ(portStateOf(cable(), places, allowed), PortState::Usable);
    // otherUserOf must also see no other user, agreeing with both state checks.
    EXPECT_FALSE(otherUserOf(cable(), places));

    // The master of another pseudo-terminal makes no other end of this one.
    fakeProcess("19021", "terminal-progra", pts);
    fs::create_symlink("/dev/ptmx", folder.file("proc/19021/fd/5"));
    fs::create_directories(folder.file("proc/19021/fdinfo"));
    fixtures::writeBytes(folder.file("proc/19021/fdinfo/5"), "tty-index:\t" + index + "9\n");
    // The comm "terminal-progra" is cut short. The first argument in cmdline, "terminal-program",
    // begins with it, so the full name comes from cmdline, not from the python3 executable link.
    fixtures::writeBytes(folder.file("proc/19021/cmdline"), std::string("terminal-program\0-b\0", 20));
    fs::create_symlink("/usr/bin/python3", folder.file("proc/19021/exe"));
    // Each way the list and the check meet the holder, they agree, with its whole name.
    check = checkPort(cable(), places, allowed);
    EXPECT_EQ(check.state, PortState::InUse);
    EXPECT_EQ(check.lines.at(0), cable() + " is in use by terminal-program (process 19021).");
    EXPECT_EQ(portStateOf(cable(), places, allowed), PortState::InUse);
    ASSERT_TRUE(otherUserOf(cable(), places));
    EXPECT_EQ(otherUserOf(cable(), places)->program, "terminal-program");
    fs::remove_all(folder.file("proc/19021"));

    // A cut name is completed from the executable when the first argument does not begin with it.
    fakeProcess("19022", "serial-monitor-", pts);
    fs::create_symlink("/usr/local/bin/serial-monitor-tool (deleted)", folder.file("proc/19022/exe"));
    fixtures::writeBytes(folder.file("proc/19022/cmdline"), std::string("sm\0", 3));
    EXPECT_EQ(checkPort(cable(), places, allowed).lines.at(0), cable() + " is in use by serial-monitor-tool (process 19022).");
}

// The other end's rule holds for every index, the first (/dev/pts/0, which a
// machine's first terminal or radio gets) and a high one alike.
TEST_F(PortCheckTest, APseudoTerminalsOtherEndIsTheDeviceAtItsFirstAndAHighIndex) {
    // The device under the fake dev/pts is an empty regular file; only its path and file name, the
    // index, are used.
    fs::create_directories(folder.file("dev/pts"));
    int pid = 19100;
    for (const std::string index : {"0", "4095"}) {
        SCOPED_TRACE("/dev/pts/" + index);
        const fs::path device = folder.file("dev/pts/" + index);
        fixtures::writeBytes(device, "");
        // Fakes a process that holds the device and has a master whose tty-index is masterOf. Each
        // call takes the next pid, starting at 19100, and returns it so it can be removed.
        const auto holder = [&](const std::string& masterOf) {
            const std::string id = std::to_string(pid++);
            fakeProcess(id, "varnell-radio-s", device.string());
            fs::create_symlink("/dev/ptmx", folder.file("proc/" + id + "/fd/5"));
            fs::create_directories(folder.file("proc/" + id + "/fdinfo"));
            fixtures::writeBytes(folder.file("proc/" + id + "/fdinfo/5"), "tty-index:\t" + masterOf + "\n");
            return id;
        };
        // A master of the device's own index marks the device's other end, so there is no other
        // user.
        const std::string radio = holder(index);
        EXPECT_FALSE(otherUserOf(device.string(), places)) << "the master's holder is the device's other end";
        fs::remove_all(folder.file("proc/" + radio));
        // A master of a different index ("1" against 0, "0" against 4095) makes the same holder
        // count as a user.
        const std::string stranger = holder(index == "0" ? "1" : "0");
        EXPECT_TRUE(otherUserOf(device.string(), places)) << "the master of another terminal uses this one";
        fs::remove_all(folder.file("proc/" + stranger));
    }
}

// A live lock counts before a stale one whichever folder is looked in first,
// and a lock whose holder this user cannot signal (another user's running
// program) is live: telling the user to remove it would be wrong.
TEST_F(PortCheckTest, ALiveLockCountsBeforeAStaleOneAndAnotherUsersHolderIsLive) {
    const std::string name = "LCK.." + fs::path(pts).parent_path().filename().string() + "_" +
                             fs::path(pts).filename().string();
    // Each lock uses separate lines for pid, program and host. The live one names this running
    // process; the stale one names a pid that has already ended.
    const std::string live = std::to_string(::getpid()) + "\nvarnell-cli\nhost\n";
    const std::string stale = std::to_string(fixtures::endedProcessId()) + "\nminicom\nhost\n";
    // /tmp is looked in before the temporary folder, which the test gives.
    const fs::path early = fs::path("/tmp") / name;
    const fs::path late = folder.file("tmp/" + name);
    // The destructor removes the file in the real /tmp even when an assertion leaves the test
    // early.
    struct Removed {
        fs::path file;
        ~Removed() { fs::remove(file); }
    } cleanUp{early};
    // The lock files are swapped between passes, and the live one must be found in both. The file
    // reported is early when the live lock is in /tmp and late otherwise.
    for (const bool liveFirst : {false, true}) {
        SCOPED_TRACE(liveFirst ? "live lock first" : "stale lock first");
        fixtures::writeBytes(early, liveFirst ? live : stale);
        fixtures::writeBytes(late, liveFirst ? stale : live);
        const std::optional<NameLock> lock = findNameLock(pts);
        ASSERT_TRUE(lock);
        EXPECT_FALSE(lock->stale);
        EXPECT_EQ(lock->file, liveFirst ? early : late);
        EXPECT_EQ(lock->holder.pid, ::getpid());
    }
    // Only the temp-folder lock is left for the child's lookup.
    fs::remove(early);

    // As another user, root's running process cannot be signalled (EPERM): still live.
    fixtures::writeBytes(late, live);
    // The scratch tree is opened to everyone so that the child can read the lock file at all.
    fixtures::openToEveryone(folder.path().string());
    const fixtures::ChildOutcome other = fixtures::runInChild(
        [&] {
            const std::optional<NameLock> seen = findNameLock(pts);
            // The child reports its finding as text, "none", "stale" or "live", so the parent can
            // compare it.
            return !seen ? std::string("none") : seen->stale ? std::string("stale") : std::string("live");
        },
        {10, true});
    ASSERT_TRUE(other.finished);
    EXPECT_EQ(other.text, "live");
}

TEST_F(PortCheckTest, AStaleLockOfTheOlderKindIsToldAsStaleAndTakenOver) {
    const std::string name = "LCK.." + fs::path(pts).parent_path().filename().string() + "_" +
                             fs::path(pts).filename().string();
    // A process that has ended: a child already waited for.
    const pid_t child = fixtures::endedProcessId();
    fixtures::writeBytes(folder.file("tmp/" + name), std::to_string(child) + "\nvarnell-cli\nhost\n");
    const std::optional<NameLock> lock = findNameLock(pts);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->stale);
    EXPECT_EQ(lock->file, folder.file("tmp/" + name));
    EXPECT_EQ(lock->holder.program, "varnell-cli");
    // nameLockHolder gives no holder for a stale lock, though findNameLock still reports the lock
    // itself.
    EXPECT_FALSE(nameLockHolder(pts));

    // Root may remove it: the port is usable, and the check says the lock is stale.
    const PortCheck check = checkPort(cable(), places, allowed);
    EXPECT_EQ(check.state, PortState::Usable) << joined(check.lines);
    // The stale lock appears as the third line of a usable report, naming its file, program and
    // ended pid.
    EXPECT_EQ(check.lines.at(2), "Its lock " + folder.file("tmp/" + name).string() + " is stale (varnell-cli (process " +
                                     std::to_string(child) + ") has ended): the next command takes it over.");
    // Removing succeeds while the file still names the ended process, and the file is gone
    // afterwards.
    EXPECT_TRUE(removeStaleNameLock(*lock));
    EXPECT_FALSE(fs::exists(folder.file("tmp/" + name)));

    // A lock a running process has taken meanwhile stays.
    fixtures::writeBytes(folder.file("tmp/" + name), std::to_string(::getpid()) + "\nvarnell-cli\nhost\n");
    // The lock value still says stale, but the file now names a running process. Removal is
    // refused, so the file is read again at removal time rather than trusting the earlier finding.
    EXPECT_FALSE(removeStaleNameLock(*lock));
    EXPECT_TRUE(fs::exists(folder.file("tmp/" + name)));
}

TEST_F(PortCheckTest, NotesNameARunningModemManagerAndBrailleRulesThatClaimSerialChips) {
    // A process of another name and a rules file without a chip match must yield no notes.
    fakeProcess("10", "systemd");
    fixtures::writeBytes(folder.file("rules/85-brltty.rules"), "# speech only\nSUBSYSTEM==\"sound\"\n");
    EXPECT_TRUE(serialNotes(places).empty());

    // A process named ModemManager and a rules file with the matching pattern each add a note, and
    // the port is still usable: notes do not change the state.
    fakeProcess("77", "ModemManager");
    fixtures::writeBytes(folder.file("rules/85-brltty.rules"),
                         "ENV{PRODUCT}==\"10c4/ea60/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"sk\", GOTO=\"brltty_usb_run\"\n");
    const PortCheck check = checkPort(cable(), places, allowed);
    EXPECT_EQ(check.state, PortState::Usable);
    const std::string notes = joined(check.notes);
    EXPECT_NE(notes.find("Note: ModemManager is running"), std::string::npos) << notes;
    EXPECT_NE(notes.find("ID_MM_DEVICE_IGNORE"), std::string::npos) << notes;
    EXPECT_NE(notes.find("brltty has udev rules (" + folder.file("rules/85-brltty.rules").string() +
                         ") that claim USB-serial chips"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("remove the brltty package"), std::string::npos) << notes;
}

TEST_F(PortCheckTest, AFailedCommandGetsTheCheckUnlessItOnlyRepeatsTheErrorOrNamesThisProgram) {
    fakeProcess("77", "ModemManager");
    const std::string note = "Note: ModemManager is running and probes every new serial device for a few seconds "
                             "after it appears.";
    const std::string file = folder.file("work/file").string();
    // For an error on a regular file, the diagnosis leads with the same not-serial line that
    // checkPort gives.
    EXPECT_EQ(portDiagnosis(PortError(1, file, "not a terminal"), places, allowed).at(0),
              file + " is not a serial device: it is a regular file.");

    // This program holds the port, so a check would only name this program. The diagnosis then
    // leads with the note instead.
    PortLockAttempt mine = PortLock::take(cable(), 1, places.locks);
    ASSERT_TRUE(mine.lock);
    std::vector<std::string> lines = portDiagnosis(PortError(1, cable(), "Input/output error"), places, allowed);
    ASSERT_EQ(lines.size(), 2u) << joined(lines);
    EXPECT_EQ(lines[0], note);
    // Released so that the fake picocom process, not our lock, is the holder in the next cases.
    mine.lock.reset();

    fakeProcess("4242", "picocom", pts);
    // The error already names picocom as holder, so naming it again is left out and the note
    // leads.
    lines = portDiagnosis(portInUse(1, cable(), PortHolder{4242, "picocom", false, 0}), places, allowed);
    ASSERT_EQ(lines.size(), 2u) << joined(lines);
    EXPECT_EQ(lines[0], note);
    // A busy error that names no holder gains the holder line, found in the fake proc.
    lines = portDiagnosis(PortError(1, cable(), "Device or resource busy"), places, allowed);
    EXPECT_EQ(lines.at(0), cable() + " is in use by picocom (process 4242).");
    // A permission error with a refusing probe would only repeat itself, so again the note leads.
    lines = portDiagnosis(PortError(1, cable(), "Permission denied", true), places, [](const std::string&) { return false; });
    ASSERT_EQ(lines.size(), 2u) << joined(lines);
    EXPECT_EQ(lines[0], note);
}

}  // namespace
}  // namespace qzt
