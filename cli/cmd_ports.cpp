// ports: what each port number stands for, and whether it can be used.
#include <cstdio>

#include "cli/commands.h"
#include "link/port_naming.h"
#include "link/port_problem.h"
#include "serial/qt_serial_port.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace qzt::cli {

int runPorts(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "ports",
                    "Lists serial ports 1 to 9: the device each stands for (COMn in the working folder, "
                    "/dev/ttyUSBn-1, /dev/ttyACMn-1), whether it is present and whether you may open it.");
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    const std::filesystem::path here = std::filesystem::current_path();
    for (int n = 1; n <= 9; ++n) {
        const PortDevice device = resolvePortDevice(n, here);
        std::string state = "not present";
        if (device.present) {
#if __has_include(<unistd.h>)
            if (access(device.device.c_str(), R_OK | W_OK) == 0) {
                state = "present, can be opened";
            } else {
                state = "present, permission denied:";
                for (const std::string& line : accessAdvice(device.device, deviceAccessOf(device.device)))
                    state += " " + line;
            }
#else
            state = "present";
#endif
        }
        std::printf("COM%d  %-28s %s\n", n, device.device.c_str(), state.c_str());
    }
    return kExitDone;
}

}  // namespace qzt::cli
