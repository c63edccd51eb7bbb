// What the user is told about a serial port that failed: the port, the
// device, the reason, and for a refused permission the advice that helps
// with that device.
#include "link/port_problem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qzt {
namespace {

// A row gives whether the failure was a refused permission, the owner, group and mode found for
// the device (or none), and the advice lines expected after the headline.
struct ProblemCase {
    const char* name;
    bool permissionDenied;
    std::optional<DeviceAccess> access;
    std::vector<std::string> linesAfterTheFirst;
};

void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

class PortProblemLines : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(PortProblemLines, GiveTheAdviceThatFitsTheDevice) {
    const ProblemCase& c = GetParam();
    // The error is always for port 2 on /dev/ttyUSB1, and its reason text follows the permission
    // flag. The headline must repeat that text exactly as reason() returns it.
    PortError error(2, "/dev/ttyUSB1", c.permissionDenied ? "Permission denied" : "No such file or directory",
                    c.permissionDenied);
    // Access is attached only when the row has one; without it the error carries no owner, which
    // is the OwnerUnknown row.
    if (c.access) error.setAccess(*c.access);

    const std::vector<std::string> lines = portProblemLines(error);
    ASSERT_FALSE(lines.empty());
    // The headline shows the port as "COM" plus its number, then the device path in parentheses.
    EXPECT_EQ(lines[0], "Serial port COM2 (/dev/ttyUSB1) cannot be used: " + error.reason());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.linesAfterTheFirst);
}

// This line is shared by the two rows where joining the dialout group would not help.
const std::string kAskAdministrator =
    "Ask an administrator to give you read and write access to it (for example with a udev rule that puts it in "
    "the dialout group).";

// A missing device gets only the headline. A dialout device with mode 0660 gets the usermod
// advice. A device owned by root:root or root:uucp gets its owner, group and octal mode named,
// then kAskAdministrator. An unknown owner gets one line naming the device.
INSTANTIATE_TEST_SUITE_P(
    Devices, PortProblemLines,
    ::testing::Values(
        ProblemCase{"MissingDevice", false, std::nullopt, {}},
        ProblemCase{"DialoutDevice", true, DeviceAccess{"root", "dialout", 0660},
                    {"To get access, run:  sudo usermod -aG dialout $USER", "then log out and log in again."}},
        ProblemCase{"RootOnlyDevice", true, DeviceAccess{"root", "root", 0600},
                    {"/dev/ttyUSB1 belongs to user root and group root with mode 0600, so joining the dialout group "
                     "would not help.",
                     kAskAdministrator}},
        ProblemCase{"DeviceOfAnotherGroup", true, DeviceAccess{"root", "uucp", 0660},
                    {"/dev/ttyUSB1 belongs to user root and group uucp with mode 0660, so joining the dialout group "
                     "would not help.",
                     kAskAdministrator}},
        ProblemCase{"OwnerUnknown", true, std::nullopt,
                    {"Ask an administrator to give you read and write access to /dev/ttyUSB1."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qzt
