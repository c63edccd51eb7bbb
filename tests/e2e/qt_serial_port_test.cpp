// The Qt serial port against varnell-radio-sim on a pseudo-terminal, in real
// time: the handshake, a read and a write through the scanner link.
#include <gtest/gtest.h>

#include <QStringList>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "../unit/support/recording_view.h"
#include "../unit/support/scratch_folder.h"
#include "link/extract_packets.h"
#include "link/hex_text.h"
#include "serial/qt_serial_port.h"
#include "link/scanner_link.h"
#include "link/system_clock.h"
#include "sim/memory_file.h"
#include "support/core_application.h"
#include "support/sim_process.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using e2e::waitFor;
using fixtures::ScratchFolder;

// QSerialPort needs an application object.
[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("qt_serial_port_test"));

// What the simulated radio starts with: every byte different from its
// neighbours, so a shifted or dropped byte shows.
Bytes startMemory() {
    Bytes memory(sim::kSavedConfigLines * 16);
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>((i * 13 + 1) % 0xF0);
    memory[0] = 0xA5;
    return memory;
}

class RadioOnPseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim::writeConfigurationFile(folder.file("start.qzt"), startMemory()).ok);
        ASSERT_TRUE(radio.start({"--load", QString::fromStdString(folder.file("start.qzt").string()), "--save",
                                 QString::fromStdString(folder.file("saved.qzt").string())}));
    }

    void TearDown() override {
        port.close();
        radio.stop();
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("COM1")))) << "the radio removes its link";
    }

    std::string output() { return radio.output(); }

    ScratchFolder folder;
    e2e::SimProcess radio{folder.path()};
    QtSerialPort port{folder.path()};
    SystemClock clock;
    test::RecordingView view;
    ScannerLink link{port, clock, view};
};

TEST_F(RadioOnPseudoTerminal, ReadsTheRadioAndWritesAChangedImageBack) {
    port.setPortNumber(1);
    EXPECT_EQ(port.deviceName(), folder.file("COM1").string());

    LineBuffer lines;
    ASSERT_EQ(link.ReadScanner(lines), ReadOutcome::Complete) << view.text() << output();
    EXPECT_TRUE(port.isOpen()) << "DTR and RTS on a pseudo-terminal must not fail the open";
    ScannerImage image;
    ASSERT_EQ(ExtractPackets64(lines, image), kImageCells);
    const Bytes start = startMemory();
    for (int k = 0; k < kImageCells; ++k) {
        const std::uint8_t expected = k < static_cast<int>(start.size()) ? start[static_cast<size_t>(k)] : 0xFF;
        ASSERT_EQ(image[k], hexText({expected})) << "cell " << k;
    }

    image[100] = "42";
    image[3455] = "99";
    image[3460] = "77";  // past the last whole block: never sent
    ASSERT_EQ(link.PingRadio(), "06");
    ASSERT_EQ(writeScannerAndTell(link, image, {}, view), WriteOutcome::Completed) << view.text() << output();
    EXPECT_EQ(view.caption, "Write Complete");

    ASSERT_TRUE(waitFor([&] { return fs::exists(folder.file("saved.qzt")); }, 3000)) << output();
    const Result<Bytes> read = sim::readConfigurationFile(folder.file("saved.qzt"), 0xE00);
    ASSERT_TRUE(read.ok) << read.error;
    const Bytes& saved = read.value;
    ASSERT_EQ(saved.size(), start.size());
    for (int k = 0; k < 3456; ++k) ASSERT_EQ(hexText({saved[static_cast<size_t>(k)]}), image[k]) << "cell " << k;
    EXPECT_EQ(saved[100], 0x42);
    EXPECT_EQ(saved[3455], 0x99);
    EXPECT_EQ(saved[3460], start[3460]);
}

TEST(QtSerialPort, MissingDeviceRaisesAPortErrorNamingPortAndDevice) {
    ScratchFolder folder;
    QtSerialPort port(folder.path());
    port.setPortNumber(1);
    fs::create_symlink(folder.file("gone"), folder.file("COM1"));  // a radio that has stopped
    try {
        port.open();
        FAIL() << "opened a port that is not there";
    } catch (const PortError& e) {
        EXPECT_EQ(e.portNumber(), 1);
        EXPECT_EQ(e.device(), folder.file("COM1").string());
        EXPECT_FALSE(e.reason().empty());
        EXPECT_FALSE(e.permissionDenied());
    }
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.bytesWaiting(), 0u);
}

// For a refused permission the message says who may use the device: read
// through the COMn link, from the device itself.
TEST(QtSerialPort, TellsTheOwnerGroupAndModeOfADevice) {
    ScratchFolder folder;
    const fs::path device = folder.file("ttyDevice");
    fixtures::writeBytes(device, "");
    fs::permissions(device, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(device, folder.file("COM1"));

    const auto access = deviceAccessOf(folder.file("COM1").string());
    ASSERT_TRUE(access);
    EXPECT_EQ(access->mode, 0640u);
    // A file made by this process belongs to its user and group.
    EXPECT_EQ(access->owner, getpwuid(geteuid())->pw_name);
    EXPECT_EQ(access->group, getgrgid(getegid())->gr_name);
    EXPECT_FALSE(deviceAccessOf(folder.file("gone").string()));
}

// A pseudo-terminal whose other end closes is what a pulled USB adapter looks
// like to the port: the system's reason is then a stale "Inappropriate ioctl
// for device", which tells the user nothing.
TEST(QtSerialPort, ADeviceThatGoesAwayIsReportedAsSuch) {
    ScratchFolder folder;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    fs::create_symlink(ptsname(master), folder.file("COM1"));
    QtSerialPort port(folder.path());
    port.setPortNumber(1);
    port.open();
    port.write({'Z'});

    close(master);
    try {
        port.write({'Z'});
        FAIL() << "wrote to a device that has gone";
    } catch (const PortError& e) {
        EXPECT_EQ(e.device(), folder.file("COM1").string());
        EXPECT_NE(e.reason().find("went away or stopped answering"), std::string::npos) << e.reason();
        EXPECT_EQ(e.reason().find("ioctl"), std::string::npos) << e.reason();
    }
}

}  // namespace
}  // namespace qzt
