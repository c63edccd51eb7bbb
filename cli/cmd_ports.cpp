// ports: what each port number stands for, whether it can be used and why
// not, and which device appears when the cable is plugged in.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/radio_target.h"
#include "cli/stop_signals.h"
#include "cli/terminal_view.h"
#include "image/number_reading.h"
#include "link/cable_finder.h"
#include "link/port_check.h"
#include "link/port_naming.h"

namespace qzt::cli {

namespace {

namespace fs = std::filesystem;

// Caps the --wait seconds; the cap also bounds the digit count checked before std::stoi, so stoi
// never sees a number it cannot hold.
constexpr int kMostWaitSeconds = 999999;
// The highest port number -p takes.
constexpr int kMostPortNumber = 99;

// A positive portNumber means a COMn name already leads to the device; otherwise the suggested
// link prefers the by-id name over the device name.
void printAppeared(const AppearedDevice& appeared) {
    std::printf("Appeared: %s\n", appeared.name.c_str());
    std::printf("Device: %s\n", appeared.device.c_str());
    std::printf("By-id name: %s\n",
                appeared.byId.empty() ? "none, so its name may change with the plug order" : appeared.byId.c_str());
    if (appeared.portNumber > 0)
        std::printf("Port: %d (COM%d)\n", appeared.portNumber, appeared.portNumber);
    else
        std::printf("Port: none yet; it would get port %d with: ln -s %s COM%d\n", appeared.wouldGet,
                    (appeared.byId.empty() ? appeared.device : appeared.byId).c_str(), appeared.wouldGet);
}

// Polls the watcher every 100 ms until a device appears, the time runs out or a stop is requested;
// returns kExitDone when one appeared, else kExitRadio.
int waitForDevice(int seconds, const DevicePlaces& places, bool quiet) {
    if (!quiet) {
        std::fprintf(stderr, "Waiting up to %d %s for a serial device to appear; plug in the cable now.\n", seconds,
                     seconds == 1 ? "second" : "seconds");
        // Flushed so the prompt is shown before the wait begins.
        std::fflush(stderr);
    }
    CableWatcher watcher(places);
    watcher.start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (const std::optional<AppearedDevice> appeared = watcher.poll()) {
            printAppeared(*appeared);
            return kExitDone;
        }
        // This test comes after poll, so a device appearing in the last pass is still reported; a
        // stop request ends the wait as a timeout does.
        if (std::chrono::steady_clock::now() >= end || stopRequests().load() != 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("No serial device appeared within %d %s.\n", seconds, seconds == 1 ? "second" : "seconds");
    // The notes printed after a timeout come from serialNotes.
    for (const std::string& note : serialNotes(places)) std::printf("%s\n", note.c_str());
    return kExitRadio;
}

// A port number is first turned into the device its COMn name stands for; a device path is checked
// as given, and only a Usable port returns kExitDone.
int checkOne(const RadioTarget& target, const DevicePlaces& places) {
    std::string device = target.devicePath;
    if (target.portNumber > 0) {
        device = resolvePortDevice(target.portNumber, places.working, places.devices).device;
        std::printf("COM%d stands for %s.\n", target.portNumber, device.c_str());
    }
    const PortCheck check = checkPort(device, places);
    for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
    for (const std::string& line : check.notes) std::printf("%s\n", line.c_str());
    return check.state == PortState::Usable ? kExitDone : kExitRadio;
}

}  // namespace

int runPorts(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "ports",
                    "Lists serial ports 1 to " + QString::number(kSerialPortCount) +
                        ", those of the window's Serial Port menu, and any higher one up to " +
                        QString::number(kMostPortNumber) +
                        " whose device is there: the device each stands for (COMn in the working folder, "
                        "/dev/ttyUSBn-1, /dev/ttyACMn-1) and its state: present, missing, in use or no access. "
                        "With -p, tells why one port cannot be used and what to do; exit status 0 when it can be "
                        "used, 3 when not. With --wait, waits for a serial device or COMn link to appear and names "
                        "it; exit status 0 when one appeared, 3 when none did.");
    parser.addOption({{"p", "port"}, "The port to check: a port number, COMn or a device path.", "PORT"});
    parser.addOption({"wait", "Wait up to SECONDS (default 60) for a serial device to appear."});
    parser.addPositionalArgument("SECONDS", "With --wait, how long to wait.", "[SECONDS]");
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    const QStringList extra = parser.positionalArguments().mid(1);
    const DevicePlaces places = DevicePlaces::fromEnvironment(fs::current_path());

    if (parser.isSet("wait")) {
        if (parser.isSet("port")) return usageError("ports", "Use either --wait or -p, not both.");
        int seconds = 60;
        if (extra.size() > 1) return usageError("ports", "Unexpected argument '" + toStd(extra.value(1)) + "'.");
        if (!extra.isEmpty()) {
            const std::string text = toStd(extra.front());
            // Leading zeros are dropped: "007" gives "7", and "000" gives an empty string because
            // min clamps npos to the length, so it is rejected as less than 1.
            const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
            if (!isDecimalText(text) || digits.empty())
                return usageError("ports", "SECONDS must be a whole number of at least 1, not '" + text + "'.");
            // The length test runs first so stoi never gets more digits than the cap has;
            // "0001000000" becomes "1000000", seven digits, and is too large.
            if (digits.size() > std::to_string(kMostWaitSeconds).size() || std::stoi(digits) > kMostWaitSeconds)
                return usageError("ports", "SECONDS '" + text + "' is too large: wait at most " +
                                               std::to_string(kMostWaitSeconds) + " seconds.");
            seconds = std::stoi(digits);
        }
        // The quiet option is not added in this function; it is read from the parser as set up
        // before parsing.
        return waitForDevice(seconds, places, parser.isSet("quiet"));
    }
    // Outside --wait no positional argument is accepted.
    if (!extra.isEmpty()) return usageError("ports", "Unexpected argument '" + toStd(extra.front()) + "'.");
    if (parser.isSet("port")) {
        const std::string text = toStd(parser.value("port"));
        const std::optional<RadioTarget> target = parseRadioTarget(text);
        if (!target) return usageError("ports", "'" + text + "' is not a port number from 1 to 99, COMn or a device.");
        return checkOne(*target, places);
    }
    // The window's Serial Port menu offers the first few; a higher number
    // -p also takes is listed when its device is there.
    std::vector<int> beyondMenu;
    // Ports 1 to kSerialPortCount are always listed, present or not; higher numbers up to 99 only
    // when their device is present.
    for (int n = 1; n <= kMostPortNumber; ++n) {
        const PortDevice device = resolvePortDevice(n, places.working, places.devices);
        if (n > kSerialPortCount && !device.present) continue;
        if (n > kSerialPortCount) beyondMenu.push_back(n);
        // The port state is asked for only when the device is present; otherwise the word is
        // "missing".
        const std::string state = device.present ? portStateWord(portStateOf(device.device, places)) : "missing";
        // The device is padded to 28 characters so that the state words line up in one column.
        std::printf("COM%d  %-28s %s\n", n, device.device.c_str(), state.c_str());
    }
    if (!beyondMenu.empty()) {
        std::string ports;
        // For ports 12 and 20 beyond the menu this builds "COM12, COM20".
        for (int n : beyondMenu) ports += (ports.empty() ? "COM" : ", COM") + std::to_string(n);
        printNote("The window's Serial Port menu offers COM1 to COM" + std::to_string(kSerialPortCount) + "; " + ports +
                  (beyondMenu.size() == 1 ? " is" : " are") + " listed because a device is there, which "
                  "varnell-cli -p reaches and the window does not.");
    }
    return kExitDone;
}

}  // namespace qzt::cli
