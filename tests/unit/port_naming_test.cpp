// Which device a serial port number stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "link/port_naming.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;

#ifndef _WIN32

// Each row sets up which candidates exist for the port under test and states where resolution must
// land; the flags can combine, so one row can put a live link and both adapters in place together.
struct Devices {
    const char* name;
    bool comLink;       // COMn in the working folder, pointing to an existing device
    bool staleComLink;  // COMn pointing nowhere
    bool usb;           // ttyUSB(n-1) in the device folder
    bool acm;           // ttyACM(n-1)
    // The test appends the number: the port number when this is "work/COM", otherwise the port
    // minus one, so port 2 in the UsbAdapter row gives "dev/ttyUSB1".
    const char* expected;  // relative to the scratch folder, without the number
    bool present;
};

// Gives googletest the row's name to show for a failing parameter, in place of a dump of the
// struct.
void PrintTo(const Devices& c, std::ostream* out) { *out << c.name; }

class ResolvePortDevice : public ::testing::TestWithParam<Devices> {};

// At the menu's first port, a middle one and its last: the adapters count from 0.
TEST_P(ResolvePortDevice, TakesTheFirstThatExists) {
    const Devices& c = GetParam();
    // For port 1 the adapters looked for are ttyUSB0 and ttyACM0, so each row is checked at both
    // ends of the numbering and once in between.
    for (const int port : {1, 2, kSerialPortCount}) {
        SCOPED_TRACE("COM" + std::to_string(port));
        // A new scratch folder for each port keeps one port's links and device files out of the
        // next port's check.
        ScratchFolder folder;
        const fs::path work = folder.path() / "work";
        const fs::path dev = folder.path() / "dev";
        fs::create_directories(work);
        fs::create_directories(dev);
        const std::string com = "COM" + std::to_string(port);
        const std::string index = std::to_string(port - 1);
        // The live COM link points at pts9, which this line always creates, while the stale link
        // points at "gone", which is never created.
        fixtures::writeBytes(dev / "pts9", "");
        if (c.comLink) fs::create_symlink(dev / "pts9", work / com);
        if (c.staleComLink) fs::create_symlink(dev / "gone", work / com);
        if (c.usb) fixtures::writeBytes(dev / ("ttyUSB" + index), "");
        if (c.acm) fixtures::writeBytes(dev / ("ttyACM" + index), "");

        const PortDevice device = resolvePortDevice(port, work, dev);
        const std::string expected = c.expected + (std::string(c.expected) == "work/COM" ? std::to_string(port) : index);
        EXPECT_EQ(device.device, (folder.path() / expected).string());
        EXPECT_EQ(device.present, c.present);
    }
}

// Together the rows fix an order: a live COM link wins over the adapters, ttyUSB wins over ttyACM,
// and a stale link is named only when no adapter exists. With nothing at all the name falls to
// ttyUSB, with present false.
INSTANTIATE_TEST_SUITE_P(
    Candidates, ResolvePortDevice,
    ::testing::Values(Devices{"LinkBeforeAdapters", true, false, true, true, "work/COM", true},
                      Devices{"UsbAdapter", false, false, true, true, "dev/ttyUSB", true},
                      Devices{"ModemClassAdapter", false, false, false, true, "dev/ttyACM", true},
                      Devices{"StaleLinkIsNamedButAbsent", false, true, false, false, "work/COM", false},
                      Devices{"StaleLinkLosesToARealAdapter", false, true, true, false, "dev/ttyUSB", true},
                      Devices{"NothingNamesTheUsbAdapter", false, false, false, false, "dev/ttyUSB", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither folder exists here, so only the fallback name is left: port 6 gives ttyUSB5.
TEST(ResolvePortDevice, PortNumberCountsAdaptersFromZero) {
    EXPECT_EQ(resolvePortDevice(1, "/nonexistent-folder", "/nonexistent-dev").device, "/nonexistent-dev/ttyUSB0");
    EXPECT_EQ(resolvePortDevice(6, "/nonexistent-folder", "/nonexistent-dev").device, "/nonexistent-dev/ttyUSB5");
}

#else

// On Windows the call takes the port and one folder and returns the bare COM name.
TEST(ResolvePortDevice, IsTheComNameOnWindows) {
    EXPECT_EQ(resolvePortDevice(3, ".").device, "COM3");
}

#endif

}  // namespace
}  // namespace qzt
