// Which device a serial port number stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "link/port_naming.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;

#ifndef _WIN32

struct Devices {
    const char* name;
    bool comLink;       // COMn in the working folder, pointing to an existing device
    bool staleComLink;  // COMn pointing nowhere
    bool usb;           // ttyUSB(n-1) in the device folder
    bool acm;           // ttyACM(n-1)
    const char* expected;  // relative to the scratch folder
    bool present;
};

void PrintTo(const Devices& c, std::ostream* out) { *out << c.name; }

class ResolvePortDevice : public ::testing::TestWithParam<Devices> {};

TEST_P(ResolvePortDevice, TakesTheFirstThatExists) {
    const Devices& c = GetParam();
    ScratchFolder folder;
    const fs::path work = folder.path() / "work";
    const fs::path dev = folder.path() / "dev";
    fs::create_directories(work);
    fs::create_directories(dev);
    fixtures::writeBytes(dev / "pts9", "");
    if (c.comLink) fs::create_symlink(dev / "pts9", work / "COM2");
    if (c.staleComLink) fs::create_symlink(dev / "gone", work / "COM2");
    if (c.usb) fixtures::writeBytes(dev / "ttyUSB1", "");
    if (c.acm) fixtures::writeBytes(dev / "ttyACM1", "");

    const PortDevice device = resolvePortDevice(2, work, dev);
    EXPECT_EQ(device.device, (folder.path() / c.expected).string());
    EXPECT_EQ(device.present, c.present);
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, ResolvePortDevice,
    ::testing::Values(Devices{"LinkBeforeAdapters", true, false, true, true, "work/COM2", true},
                      Devices{"UsbAdapter", false, false, true, true, "dev/ttyUSB1", true},
                      Devices{"ModemClassAdapter", false, false, false, true, "dev/ttyACM1", true},
                      Devices{"StaleLinkIsNamedButAbsent", false, true, false, false, "work/COM2", false},
                      Devices{"StaleLinkLosesToARealAdapter", false, true, true, false, "dev/ttyUSB1", true},
                      Devices{"NothingNamesTheUsbAdapter", false, false, false, false, "dev/ttyUSB1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolvePortDevice, PortNumberCountsAdaptersFromZero) {
    EXPECT_EQ(resolvePortDevice(1, "/nonexistent-folder", "/nonexistent-dev").device, "/nonexistent-dev/ttyUSB0");
    EXPECT_EQ(resolvePortDevice(6, "/nonexistent-folder", "/nonexistent-dev").device, "/nonexistent-dev/ttyUSB5");
}

#else

TEST(ResolvePortDevice, IsTheComNameOnWindows) {
    EXPECT_EQ(resolvePortDevice(3, ".").device, "COM3");
}

#endif

}  // namespace
}  // namespace qzt
