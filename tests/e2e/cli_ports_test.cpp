// varnell-cli ports in a fake device tree: why a port cannot be used, with
// its exit status and words, the list's states, a port another varnell-cli
// holds, and --wait noticing a device or COMn link that appears.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/core_application.h"
#include "support/sim_process.h"
#include "../unit/support/forked_child.h"
#include "../unit/support/scratch_folder.h"
#include "../unit/support/pseudo_terminal.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;
using e2e::waitFor;

// Registered once at static initialisation for every test in this binary; the variable exists only
// for that side effect.
[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("e2e_cli_ports_test"));

// Result of one CLI run; exitCode stays -1 unless the process ended with a normal exit.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The list's line of a port, with the padding of short names squeezed.
std::string lineOf(const std::string& list, const std::string& port) {
    std::size_t at = list.find(port + "  ");
    if (at == std::string::npos) return {};
    std::string line = list.substr(at, list.find('\n', at) - at);
    const std::size_t device = line.find(' ', port.size() + 2);
    if (device != std::string::npos) line.replace(device, line.find_first_not_of(' ', device) - device, " ");
    return line;
}

class CliPortsTest : public ::testing::Test {
protected:
    // Each COMn link covers one case of the first test: COM2 points to a regular file, COM3 to a
    // folder, COM4 to the pseudo-terminal, which opens, and COM5 to a path that does not exist.
    void SetUp() override {
        pts = terminal.device();
        ASSERT_FALSE(pts.empty());
        for (const char* sub : {"dev", "proc", "rules", "locks", "folder"}) fs::create_directories(folder.file(sub));
        fixtures::writeBytes(folder.file("file"), "not a radio");
        fs::create_symlink(folder.file("file"), folder.file("COM2"));
        fs::create_symlink(folder.file("folder"), folder.file("COM3"));
        fs::create_symlink(pts, folder.file("COM4"));
        fs::create_symlink(folder.file("gone"), folder.file("COM5"));
    }
    // Kills a holder left running by a failed assertion, so no CLI outlives the fixture while it
    // still holds the port or its lock.
    void TearDown() override {
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished(5000);
        }
    }

    std::string dev() const { return folder.file("dev").string(); }

    // The environment sends the CLI's device, udev-rule and lock lookups into the scratch folder.
    // The proc folder is sent there only when realProcesses is false; it stays empty, so no other
    // program appears to hold a port. With asAnotherUser, setpriv runs it as uid and gid 65534
    // with no supplementary groups.
    void start(QProcess& process, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VARNELL_DEVICE_DIR", QString::fromStdString(dev()));
        if (!realProcesses) environment.insert("VARNELL_PROC_DIR", QString::fromStdString(folder.file("proc").string()));
        environment.insert("VARNELL_UDEV_RULES_DIR", QString::fromStdString(folder.file("rules").string()));
        environment.insert("VARNELL_LOCK_DIR", QString::fromStdString(folder.file("locks").string()));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        if (asAnotherUser)
            process.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", VARNELL_CLI} + arguments);
        else
            process.start(VARNELL_CLI, arguments);
        // ASSERT in a void helper only returns from the helper; the caller's test still goes on
        // after a failed start.
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    CliRun run(const QStringList& arguments) {
        QProcess process;
        start(process, arguments);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    fixtures::ScratchFolder folder;
    fixtures::PseudoTerminal terminal;
    std::string pts;
    QProcess holder;
    bool realProcesses = false;  // the system's /proc rather than the fake one
    bool asAnotherUser = false;  // run as nobody
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(CliPortsTest, EachCheckHasItsExitStatusAndWords) {
    const std::string here = folder.path().string();
    const std::string elsewhere = "Choose the port that stands for the programming cable, or link COMn in the working "
                                  "folder to the cable's device.\n";
    struct Case {
        QString port;
        int exitCode;
        std::string out;
    };
    // "1" and "3" are taken as COM1 and COM3. COM1 has no link in the working folder, so it stands
    // for ttyUSB0 in the fake device folder, which is still empty. Every unusable port gives exit
    // status 3; only COM4, which opens, gives 0.
    const Case cases[] = {
        {"1", 3,
         "COM1 stands for " + dev() + "/ttyUSB0.\n" + dev() +
             "/ttyUSB0 does not exist.\nNo USB-serial device is present at all.\n"
             "Plug in the programming cable, or try another USB socket or cable.\n"},
        {"/dev/null", 3, "/dev/null is not a serial device: it is a character device that is not a terminal.\n" + elsewhere},
        {"COM2", 3, "COM2 stands for " + here + "/COM2.\n" + here + "/COM2 is not a serial device: it is a regular file.\n" + elsewhere},
        {"3", 3, "COM3 stands for " + here + "/COM3.\n" + here + "/COM3 is not a serial device: it is a folder.\n" + elsewhere},
        {"4", 0,
         "COM4 stands for " + here + "/COM4.\n" + here +
             "/COM4 opens, so it is usable.\nNo byte was sent, so whether a radio answers is not checked.\n"},
        {"5", 3, "COM5 stands for " + here + "/COM5.\n" + here + "/COM5 does not exist.\nNo USB-serial device is present at all.\n"
                 "Plug in the programming cable, or try another USB socket or cable.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        const CliRun result = run({"ports", "-p", c.port});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, c.out);
    }

    // With a serial device present, a missing one names it.
    fs::create_symlink(pts, folder.file("dev/ttyUSB0"));
    const CliRun other = run({"ports", "-p", "6"});
    EXPECT_EQ(other.exitCode, 3);
    EXPECT_NE(other.out.find("These serial devices are present: " + dev() + "/ttyUSB0.\n"), std::string::npos)
        << other.out;

    // The list itself succeeds with status 0 even though most ports in it are unusable.
    const CliRun list = run({"ports"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    for (const std::string& line :
         {"COM1  " + dev() + "/ttyUSB0", "COM2  " + here + "/COM2", "COM4  " + here + "/COM4", "COM5  " + here + "/COM5"})
        EXPECT_NE(list.out.find(line), std::string::npos) << list.out;
    EXPECT_EQ(lineOf(list.out, "COM2"), "COM2  " + here + "/COM2 not a serial device");
    EXPECT_EQ(lineOf(list.out, "COM4"), "COM4  " + here + "/COM4 present");
    // Each search resumes one character past the last match, so every state word is counted once;
    // the three counts cover COM1 to COM6.
    std::size_t present = 0, missing = 0, notSerial = 0;
    for (std::size_t at = 0; (at = list.out.find(" present\n", at)) != std::string::npos; ++at) ++present;
    for (std::size_t at = 0; (at = list.out.find(" missing\n", at)) != std::string::npos; ++at) ++missing;
    for (std::size_t at = 0; (at = list.out.find(" not a serial device\n", at)) != std::string::npos; ++at) ++notSerial;
    EXPECT_EQ(present, 2u) << list.out;    // COM1 (ttyUSB0) and COM4
    EXPECT_EQ(notSerial, 2u) << list.out;  // COM2, COM3
    EXPECT_EQ(missing, 2u) << list.out;    // COM5 and COM6; no higher port is there
}

// The list has the ports of the window's Serial Port menu, and a higher
// number only while its device is there, saying why it lists it.
TEST_F(CliPortsTest, AHigherPortThanTheMenusIsListedOnlyWhenItsDeviceIsThereAndSaysWhy) {
    CliRun list = run({"ports"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // COM1 to COM6 are always listed, whether or not they exist, and nothing above them is listed
    // while no higher link exists.
    for (int n = 1; n <= 6; ++n) EXPECT_NE(lineOf(list.out, "COM" + std::to_string(n)), "") << n << "\n" << list.out;
    EXPECT_EQ(list.out.find("COM7"), std::string::npos) << list.out;
    EXPECT_EQ(list.err, "");

    // COM12 is listed because its link now exists, while COM7 to COM11 are still left out. The
    // reason for the extra line goes to standard error, so standard output stays a plain list.
    fs::create_symlink(pts, folder.file("COM12"));
    list = run({"ports"});
    EXPECT_EQ(lineOf(list.out, "COM12"), "COM12  " + folder.file("COM12").string() + " present") << list.out;
    EXPECT_EQ(list.out.find("COM7"), std::string::npos) << list.out;
    EXPECT_TRUE(contains(list.err, "COM12")) << "why it lists more than the menu: " << list.err;
}

TEST_F(CliPortsTest, APortAnotherVarnellCliIsWritingThroughIsInUseWithItsProcessId) {
    // The simulated radio on port 7, reached through COM7 in the working folder, as the checks
    // below show.
    e2e::SimProcess radio(folder.path(), 7);
    ASSERT_TRUE(radio.start({}));
    const fs::path file = fs::path(QZT_SOURCE_DIR) / "data" / "default_9160UHF.qzt";
    // The holder keeps the port busy by writing an image; --no-backup and -q keep it from doing
    // anything else.
    start(holder, {"write", "-q", "--no-backup", "-p", "7", QString::fromStdString(file.string())});
    // Waits for a lock file in the fake lock folder to have content. That content shows the holder
    // has taken the port, so the check below cannot run before it.
    ASSERT_TRUE(waitFor(
        [&] {
            for (const auto& entry : fs::directory_iterator(folder.file("locks")))
                if (fixtures::readBytes(entry.path()).size() > 0) return true;
            return false;
        },
        10000));
    // The pid from QProcess must match the process id the CLI reports from the lock.
    const std::string pid = std::to_string(holder.processId());
    const CliRun check = run({"ports", "-p", "7"});
    EXPECT_EQ(check.exitCode, 3) << check.err;
    EXPECT_NE(check.out.find("/COM7 is in use by varnell-cli (process " + pid + ").\n"
                             "Close that program, or wait for it to finish, then try again.\n"),
              std::string::npos)
        << check.out;
    const CliRun list = run({"ports"});
    EXPECT_EQ(lineOf(list.out, "COM7"), "COM7  " + folder.file("COM7").string() + " in use") << list.out;
    // Killed here rather than in TearDown so the simulator is stopped only after its writer has
    // gone.
    holder.kill();
    holder.waitForFinished(5000);
    radio.stop();
}

TEST_F(CliPortsTest, TheSimulatedRadioIsItsDevicesOtherEndWhileAProgramSharingTheDeviceIsAUser) {
    // The system's /proc is scanned here, so the simulator's own open end of the device must not
    // count as a user of the port.
    realProcesses = true;
    e2e::SimProcess radio(folder.path(), 7);
    ASSERT_TRUE(radio.start({}));
    const std::string com7 = folder.file("COM7").string();
    CliRun check = run({"ports", "-p", "7"});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_TRUE(contains(check.out, com7 + " opens, so it is usable.\n")) << check.out;
    EXPECT_EQ(lineOf(run({"ports"}).out, "COM7"), "COM7  " + com7 + " present");

    // A terminal program, with a name longer than the kernel keeps, that has
    // the device open without the exclusive flag and without a lock.
    const fs::path program = folder.file("serial-terminal-program");
    // A copy of sleep under a long name. The expected message carries the full name, so the short
    // name the kernel keeps would not match.
    fs::copy_file(fs::canonical("/bin/sleep"), program);
    QProcess sharing;
    // Standard input opened on the device behind COM7 is an ordinary open: no exclusive flag and
    // no lock file.
    sharing.setStandardInputFile(QString::fromStdString(fs::read_symlink(com7).string()));
    sharing.start(QString::fromStdString(program.string()), {"60"});
    ASSERT_TRUE(sharing.waitForStarted(5000));
    const std::string pid = std::to_string(sharing.processId());
    // Waits until the open descriptor is visible in /proc, so the CLI's scan can find it.
    ASSERT_TRUE(waitFor([&] { return fs::exists("/proc/" + pid + "/fd/0"); }, 5000));
    const std::string who = "serial-terminal-program (process " + pid + ")";
    check = run({"ports", "-p", "7"});
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_TRUE(contains(check.out, com7 + " is in use by " + who + ".\n")) << check.out;
    EXPECT_EQ(lineOf(run({"ports"}).out, "COM7"), "COM7  " + com7 + " in use");
    // A read refuses the busy port with the same status 3 and leaves no output file behind.
    const CliRun read = run({"read", "-q", "-p", "7", "-o", "held.qzt"});
    EXPECT_EQ(read.exitCode, 3);
    EXPECT_TRUE(contains(read.err, "in use by " + who)) << read.err;
    EXPECT_FALSE(fs::exists(folder.file("held.qzt")));
    sharing.kill();
    sharing.waitForFinished(5000);
}

TEST_F(CliPortsTest, ForAUserAStaleLockOrAnExclusiveFlagLeftByAKilledProgramIsNoPermissionProblem) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv") || !fs::is_directory("/var/lock"))
        GTEST_SKIP() << "acts as another user: needs root, setpriv and /var/lock";
    // The user may use the device, the lock folder and the working folder, as a dialout member would.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder.file("locks"), fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(::chmod(pts.c_str(), 0666), 0);
    // Words of a permission diagnosis; none of them may appear, because the user's access is
    // already in order.
    const std::string noAccess[] = {"administrator", "dialout", "access"};

    // A program run by root on the device was killed: its lock of the older
    // kind stays in the shared lock folder, where only root may remove it.
    const fs::path lock = fs::path("/var/lock") / ("LCK..pts_" + fs::path(pts).filename().string());
    const pid_t gone = fixtures::endedProcessId();
    fixtures::writeBytes(lock, std::to_string(gone) + "\nvarnell-cli\nhost\n");
    // Removes the lock from the real /var/lock even if an assertion returns early; the error is
    // ignored because the test may already have removed it.
    struct RemoveAtEnd {
        fs::path file;
        ~RemoveAtEnd() { std::error_code ignored; fs::remove(file, ignored); }
    } removeAtEnd{lock};
    // As nobody, the CLI cannot remove root's file from the sticky folder, so it reports the lock
    // as stale and suggests sudo rm.
    asAnotherUser = true;
    const std::string maker = "varnell-cli (process " + std::to_string(gone) + "), which made it, has ended";
    CliRun check = run({"ports", "-p", QString::fromStdString(pts)});
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_TRUE(contains(check.out, pts + ": its lock " + lock.string() + " is stale: " + maker + ".\n")) << check.out;
    EXPECT_TRUE(contains(check.out, "sudo rm " + lock.string())) << check.out;
    CliRun read = run({"read", "-q", "-p", QString::fromStdString(pts), "-o", "x.qzt"});
    EXPECT_EQ(read.exitCode, 3);
    EXPECT_TRUE(contains(read.err, "its lock " + lock.string() + " is stale: " + maker + ".")) << read.err;
    EXPECT_TRUE(contains(read.err, "sudo rm " + lock.string())) << read.err;
    for (const std::string& word : noAccess) EXPECT_FALSE(contains(read.err + check.out, word)) << word;
    // Root may remove it: the port is usable, and the next command takes the lock over.
    asAnotherUser = false;
    check = run({"ports", "-p", QString::fromStdString(pts)});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_TRUE(contains(check.out, "is stale (varnell-cli (process " + std::to_string(gone) + ") has ended): the next "
                                    "command takes it over.")) << check.out;
    // Removed so that the exclusive-flag case below is not reported as a stale lock.
    fs::remove(lock);

    // The killed program had made the device exclusive, and the device's
    // other end keeps it open, so the flag stays: the system says busy.
    const int radioEnd = ::open(pts.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(radioEnd, 0);
    const int killed = ::open(pts.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::ioctl(killed, TIOCEXCL), 0);
    ::close(killed);
    asAnotherUser = true;
    check = run({"ports", "-p", QString::fromStdString(pts)});
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_TRUE(contains(check.out, pts + " is in use by another program, or was left for one program alone (its "
                                          "exclusive flag) by a program that ended without closing it.\n"))
        << check.out;
    read = run({"read", "-q", "-p", QString::fromStdString(pts), "-o", "x.qzt"});
    EXPECT_EQ(read.exitCode, 3);
    EXPECT_TRUE(contains(read.err, "was left for one program alone (its exclusive flag)")) << read.err;
    EXPECT_TRUE(contains(read.err, "unplug the cable and plug it in again")) << read.err;
    for (const std::string& word : noAccess) EXPECT_FALSE(contains(read.err + check.out, word)) << word;
    ::close(radioEnd);
}

TEST_F(CliPortsTest, WaitNamesACableOrCOMnLinkThatAppearsAndFailsWhenNoneDoes) {
    // A COMn link made after the command started, noticed within a second.
    QProcess waiting;
    // Started in the background so the COMn link can be made while the CLI is waiting.
    start(waiting, {"ports", "--wait", "20"});
    std::string err;
    // The prompt on standard error shows the CLI has taken its first look, so the link made next
    // is a new arrival and not part of the starting state.
    ASSERT_TRUE(waitFor([&] {
        waiting.waitForReadyRead(20);
        err += waiting.readAllStandardError().toStdString();
        return err.find("plug in the cable now.") != std::string::npos;
    }, 10000)) << err;
    const auto made = std::chrono::steady_clock::now();
    fs::create_symlink(pts, folder.file("COM8"));
    ASSERT_TRUE(waiting.waitForFinished(5000));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - made);
    // It looks every 100 ms; the margin is for a busy machine, not for the program.
    EXPECT_LT(elapsed.count(), 3000);
    EXPECT_EQ(waiting.exitCode(), 0);
    // COM8 links to the same device as COM4, so the CLI reports the port that already stands for
    // that device, COM4, and not the new link.
    EXPECT_EQ(waiting.readAllStandardOutput().toStdString(),
              "Appeared: " + folder.file("COM8").string() + "\nDevice: " + pts +
                  "\nBy-id name: none, so its name may change with the plug order\nPort: 4 (COM4)\n");

    // A USB-serial cable with its by-id name, which no port stands for yet.
    fs::remove(folder.file("COM4"));
    fs::remove(folder.file("COM8"));
    start(waiting, {"ports", "--wait", "20"});
    err.clear();
    ASSERT_TRUE(waitFor([&] {
        waiting.waitForReadyRead(20);
        err += waiting.readAllStandardError().toStdString();
        return err.find("plug in the cable now.") != std::string::npos;
    }, 10000)) << err;
    // The cable's names appear at once, as the system makes them.
    const fs::path staged = folder.file("staged");
    fs::create_directories(staged / "serial/by-id");
    fs::create_symlink(pts, staged / "ttyACM2");
    fs::create_symlink("../../ttyACM2", staged / "serial/by-id/usb-Cable_Maker_42-if00");
    fs::rename(staged, folder.file("dev"));
    ASSERT_TRUE(waiting.waitForFinished(5000));
    EXPECT_EQ(waiting.exitCode(), 0);
    // The by-id path is reported as what appeared, and the suggested link uses it; port 1 is
    // offered because COM1 no longer stands for anything present.
    EXPECT_EQ(waiting.readAllStandardOutput().toStdString(),
              "Appeared: " + dev() + "/serial/by-id/usb-Cable_Maker_42-if00\nDevice: " + pts + "\nBy-id name: " + dev() +
                  "/serial/by-id/usb-Cable_Maker_42-if00\nPort: none yet; it would get port 1 with: ln -s " + dev() +
                  "/serial/by-id/usb-Cable_Maker_42-if00 COM1\n");

    // Nothing appears within one second: status 3 and a single line on standard output.
    const CliRun none = run({"ports", "--wait", "1"});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.out, "No serial device appeared within 1 second.\n");
    // A wait that is not a number gives status 2, which keeps it apart from the status 3 of a
    // timeout.
    EXPECT_EQ(run({"ports", "--wait", "soon"}).exitCode, 2);
}

}  // namespace
}  // namespace qzt::testing
