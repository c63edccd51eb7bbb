// The Qt serial port against varnell-radio-sim on a pseudo-terminal, in real
// time: the handshake, a read and a write through the scanner link.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "../unit/support/recording_view.h"
#include "../unit/support/scratch_folder.h"
#include "link/extract_packets.h"
#include "link/hex_text.h"
#include "link/qt_serial_port.h"
#include "link/scanner_link.h"
#include "link/system_clock.h"
#include "sim/memory_file.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;

// QSerialPort needs an application object; it must be gone before main()
// returns, while Qt's own globals still exist.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "qt_serial_port_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

template <typename Condition>
bool waitFor(Condition condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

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
        radio.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        radio.setProcessChannelMode(QProcess::MergedChannels);
        radio.start(QString(QZT_BINARY_DIR) + "/sim/varnell-radio-sim",
                    {"--dir", QString::fromStdString(folder.path().string()), "--port", "1", "--load",
                     QString::fromStdString(folder.file("start.qzt").string()), "--save",
                     QString::fromStdString(folder.file("saved.qzt").string())});
        ASSERT_TRUE(radio.waitForStarted(5000));
        ASSERT_TRUE(waitFor([&] { return fs::exists(folder.file("COM1")); }, 10000)) << output();
    }

    void TearDown() override {
        port.close();
        if (radio.state() != QProcess::NotRunning) {
            radio.terminate();
            if (!radio.waitForFinished(5000)) radio.kill();
        }
        radio.waitForFinished(2000);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("COM1")))) << "the radio removes its link";
    }

    std::string output() { return radio.readAll().toStdString(); }

    ScratchFolder folder;
    QProcess radio;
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
    ASSERT_EQ(link.WriteUserFlash(image), WriteOutcome::Completed) << view.text() << output();
    EXPECT_EQ(view.caption, "Write Complete");

    ASSERT_TRUE(waitFor([&] { return fs::exists(folder.file("saved.qzt")); }, 3000)) << output();
    std::string error;
    const auto saved = sim::readConfigurationFile(folder.file("saved.qzt"), 0xE00, error);
    ASSERT_TRUE(saved) << error;
    ASSERT_EQ(saved->size(), start.size());
    for (int k = 0; k < 3456; ++k) ASSERT_EQ(hexText({(*saved)[static_cast<size_t>(k)]}), image[k]) << "cell " << k;
    EXPECT_EQ((*saved)[100], 0x42);
    EXPECT_EQ((*saved)[3455], 0x99);
    EXPECT_EQ((*saved)[3460], start[3460]);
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

}  // namespace
}  // namespace qzt
