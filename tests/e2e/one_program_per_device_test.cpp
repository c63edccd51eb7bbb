// One radio, one program at a time: varnell-cli runs and the window (in this
// process, with its real serial port) against varnell-radio-sim on a
// pseudo-terminal linked as COM1. Whatever name reaches the radio (COM1, the
// pseudo-terminal's own path, another link), a second program is refused
// before it sends a byte, and is told who holds the radio. As root, as CI
// runs, where the system's exclusive open does not stop a second opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "link/system_clock.h"
#include "serial/qt_serial_port.h"
#include "support/sim_process.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;
using e2e::waitFor;

struct CliRun {
    int exitCode = -1;
    std::string err;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class OneProgramPerDeviceTest : public WindowTest {
protected:
    void SetUp() override {
        fs::create_directory(locks);
        ::setenv("VARNELL_LOCK_DIR", locks.c_str(), 1);
        ASSERT_TRUE(radio.start({"--trace"}));
        device = fs::canonical(folder.file("COM1"));
        ASSERT_EQ(device.string().rfind("/dev/pts/", 0), 0u) << device;
        fs::create_symlink(folder.file("COM1"), folder.file("by-id"));
        // The three names of the one radio.
        names = {"1", QString::fromStdString(device.string()), QString::fromStdString(folder.file("by-id").string())};
    }

    void TearDown() override {
        window.reset();
        serial.close();
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished(5000);
        }
        radio.stop();
        ::unsetenv("VARNELL_LOCK_DIR");
    }

    void startCli(QProcess& process, const QStringList& arguments) {
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process.start(VARNELL_CLI, arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    CliRun runCli(const QStringList& arguments) {
        QProcess process;
        startCli(process, arguments);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError().toStdString()};
    }

    // The radio's lines since the last call; "tool" lines are the bytes it received.
    std::string radioLog() { return radio.output(); }
    static bool toolSent(const std::string& log) { return contains(log, " tool "); }

    // Whether the system keeps the radio's terminal to its opener (root may still open it, to ask).
    bool exclusive() const {
        const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        int mark = -1;
        ::ioctl(descriptor, TIOCGEXCL, &mark);
        ::close(descriptor);
        return mark == 1;
    }

    // A lock file whose holder has written its record (its last line is the port).
    bool lockTaken() const {
        for (const auto& entry : fs::directory_iterator(locks))
            if (entry.path().extension() == ".lock" && contains(readFile(entry.path()), "\nport ")) return true;
        return false;
    }

    // Every name of the radio is refused with the holder's words, and the radio hears nothing.
    void expectEveryNameRefused(const std::string& holderText, const std::string& advice) {
        radioLog();
        for (const QString& name : names) {
            const CliRun refused = runCli({"read", "-q", "-p", name, "-o", "refused.qzt"});
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(refused.exitCode, 3) << refused.err;
            EXPECT_TRUE(contains(refused.err, "cannot be used: it is in use by " + holderText + ". " + advice))
                << refused.err;
            EXPECT_FALSE(contains(refused.err, "dialout")) << refused.err;
            EXPECT_FALSE(contains(refused.err, "Connect the programming cable")) << refused.err;
            EXPECT_FALSE(fs::exists(folder.file("refused.qzt")));
        }
        const std::string log = radioLog();
        EXPECT_FALSE(toolSent(log)) << log;
    }

    fs::path locks = folder.file("locks");
    e2e::SimProcess radio{folder.path()};
    fs::path device;
    QStringList names;
    QtSerialPort serial{folder.path()};
    SystemClock realClock;
    QProcess holder;
};

TEST_F(OneProgramPerDeviceTest, ACommandLineRunHoldingTheRadioKeepsEveryOtherRunOffItUntilItIsKilled) {
    startCli(holder, {"read", "-q", "-p", "1", "-o", "held.qzt"});
    ASSERT_TRUE(waitFor([&] { return lockTaken(); }, 10000));
    // Frozen while it holds the radio: whatever the radio logs from now on came from someone else.
    ::kill(static_cast<pid_t>(holder.processId()), SIGSTOP);
    expectEveryNameRefused("varnell-cli (process " + std::to_string(holder.processId()) + ")",
                           "Close that program, or wait for it to finish, then try again.");

    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    // A read the killed run had started streams to its end before the radio listens again.
    std::string log = radio.output();
    if (contains(log, "sending")) {
        ASSERT_TRUE(waitFor([&] { return contains(log += radio.output(), "read sent"); }, 30000)) << log;
    }

    const CliRun after = runCli({"read", "-q", "-p", names[1], "-o", "after.qzt"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_TRUE(fs::exists(folder.file("after.qzt")));
}

TEST_F(OneProgramPerDeviceTest, TheWindowKeepsItsPortBetweenCommandsAndSaysHowToFreeIt) {
    window = std::make_unique<frmMain>(dialogs, serial, realClock);
    ASSERT_TRUE(window->Form_Load());
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    click(child<QPushButton>("cmdRead"));
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front() << radioLog();
    ASSERT_TRUE(serial.isOpen());
    EXPECT_TRUE(exclusive());

    const std::string program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    expectEveryNameRefused("the Varnell window (" + program + ", process " + std::to_string(::getpid()) + ")",
                           "To free the port without quitting Varnell, choose Serial Port > Select COM1 again in "
                           "Varnell, which closes it.");
    EXPECT_TRUE(serial.isOpen());

    choose("mnuSerialConfig(1)");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.back();
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(exclusive()) << "the radio's own end stays open, so the mark would outlive the port";
    const CliRun after = runCli({"read", "-q", "-p", names[2], "-o", "after.qzt"});
    EXPECT_EQ(after.exitCode, 0) << after.err;

    // While a command-line run holds the radio, the window's command is refused in turn.
    startCli(holder, {"read", "-q", "-p", "1", "-o", "held.qzt"});
    ASSERT_TRUE(waitFor([&] { return lockTaken(); }, 10000));
    ::kill(static_cast<pid_t>(holder.processId()), SIGSTOP);
    radioLog();
    click(child<QPushButton>("cmdRead"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::vector<std::string>& lines = dialogs.messages[0].lines;
    EXPECT_EQ(dialogs.messages[0].title, "Communications Error");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "The scanner cannot be reached on serial port COM1.",
                         "Serial port COM1 (" + folder.file("COM1").string() + ") cannot be used: it is in use by "
                             "varnell-cli (process " + std::to_string(holder.processId()) + ").",
                         "Close that program, or wait for it to finish, then try again."}));
    const std::string log = radioLog();
    EXPECT_FALSE(toolSent(log)) << log;
}

TEST_F(OneProgramPerDeviceTest, OneRadioNamedTwiceInOneRunIsAUsageError) {
    radioLog();
    for (const QString& second : {names[1], names[2]}) {
        const CliRun twice = runCli({"read", "-q", "-p", "1", "-p", second, "-o", "twice.qzt"});
        EXPECT_EQ(twice.exitCode, 2) << twice.err;
        EXPECT_TRUE(contains(twice.err, "Ports COM1 and " + second.toStdString() + " are the same device (" +
                                            device.string() + "): name each radio once."))
            << twice.err;
    }
    const std::string log = radioLog();
    EXPECT_FALSE(toolSent(log)) << log;
    EXPECT_FALSE(lockTaken());
}

TEST_F(OneProgramPerDeviceTest, AProgramHoldingTheNameByQtsOwnLockIsNamedNotTakenForAPermissionProblem) {
    // Another Qt program's serial port, which knows nothing of our lock. Qt
    // takes a lock of another program for stale unless the name it records
    // is that program's file name.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QSerialPort other;
    other.setPortName(QString::fromStdString(folder.file("COM1").string()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    const CliRun refused = runCli({"read", "-q", "-p", "1", "-o", "refused.qzt"});
    EXPECT_EQ(refused.exitCode, 3) << refused.err;
    EXPECT_TRUE(contains(refused.err, "it is in use by " + QCoreApplication::applicationName().toStdString() +
                                          " (process " + std::to_string(::getpid()) + ")"))
        << refused.err;
    EXPECT_FALSE(contains(refused.err, "dialout")) << refused.err;
    other.close();
    QCoreApplication::setApplicationName(name);
}

}  // namespace
}  // namespace qzt::testing
