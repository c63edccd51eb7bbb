// varnell-radio-sim: the simulated radio served on a pseudo-terminal, linked
// as COMn in a folder. Runs on the real clock until Ctrl+C or SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sim/memory_file.h"
#include "sim/port_link.h"
#include "sim/sim_options.h"
#include "sim/simulated_radio.h"

namespace fs = std::filesystem;
using namespace qzt;
using namespace qzt::sim;

namespace {

// Set only by the signal handler and read by the main loop.
volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

void installSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: poll() returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Ignored so that a write with no reader returns an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
}

// Milliseconds since construction, on the monotonic clock. The same value is the radio's time, so
// trace times and the radio's schedule agree.
class Stopwatch {
public:
    double ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Each line starts with the elapsed time and is flushed at once, so piped output appears as it
// happens.
void say(const Stopwatch& watch, const std::string& text) {
    std::printf("%10.1f %s\n", watch.ms(), text.c_str());
    std::fflush(stdout);
}

void traceBytes(const Stopwatch& watch, const char* who, const Bytes& bytes) {
    std::string text;
    // Room for a space, two hex digits and the terminating zero.
    char hex[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        text += hex;
    }
    std::printf("%10.1f %-5s%s\n", watch.ms(), who, text.c_str());
    std::fflush(stdout);
}

struct PseudoTerminal {
    int master = -1;
    int slave = -1;  // held open so the line stays up between the tool's sessions
    std::string slaveName;
};

bool openPseudoTerminal(PseudoTerminal& pty, std::string& error) {
    pty.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    // The slave's device name is what the COMn link will point to.
    const char* name = ptsname(pty.master);
    if (!name) {
        error = std::string("no pseudo-terminal name: ") + std::strerror(errno);
        return false;
    }
    pty.slaveName = name;
    pty.slave = open(name, O_RDWR | O_NOCTTY);
    if (pty.slave < 0) {
        error = "cannot open " + pty.slaveName + ": " + std::strerror(errno);
        return false;
    }
    // Raw bytes both ways: no echo, no line editing, no CR/LF translation.
    termios settings{};
    // Settings go on the slave, the side the tool opens.
    tcgetattr(pty.slave, &settings);
    cfmakeraw(&settings);
    cfsetispeed(&settings, B2400);
    cfsetospeed(&settings, B2400);
    tcsetattr(pty.slave, TCSANOW, &settings);
    // Only the master is non-blocking: reads in the loop never wait, and writes may stop with
    // EAGAIN.
    fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    return true;
}

// A file given with the load option is always read, and a read failure there ends the program.
// Without one, candidates that do not exist are skipped, the first existing one is read, and the
// rest are ignored.
void loadConfiguration(const SimOptions& options, SimulatedRadio& radio, const fs::path& programDirectory,
                       const Stopwatch& watch) {
    std::vector<fs::path> candidates;
    if (options.load) candidates.push_back(*options.load);
    else candidates = defaultConfigurationCandidates(fs::current_path(), options.dir, programDirectory);

    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (!options.load && !fs::exists(candidate, ec)) continue;
        // The read accepts at most the bytes between kConfigStart and kConfigEnd; any failure
        // exits with status 1.
        const Result<Bytes> read = readConfigurationFile(candidate, kConfigEnd - kConfigStart);
        if (!read.ok) {
            std::cerr << "varnell-radio-sim: " << read.error << "\n";
            std::exit(1);
        }
        radio.setBytes(kConfigStart, read.value);
        say(watch, "configuration memory from " + fs::weakly_canonical(candidate).string() + " (" +
                       std::to_string(read.value.size() / 16) + " lines)");
        return;
    }
    say(watch, "no " + std::string(kDefaultConfigurationFile) + " found: configuration memory erased (FF)");
}

// Runs when the radio reports a finished transfer. A configuration transfer saves to the save
// file, a firmware transfer saves the whole firmware memory as raw bytes, each only when its
// option is given.
void saveAfterTransfer(MemoryArea area, const SimOptions& options, const SimulatedRadio& radio,
                       const Stopwatch& watch) {
    if (area == MemoryArea::Configuration && options.save) {
        const Bytes& memory = radio.configMemory();
        // Only the first kSavedConfigLines times sixteen bytes are saved; configMemory must hold
        // at least that many.
        const Bytes saved(memory.begin(), memory.begin() + kSavedConfigLines * 16);
        const FileResult result = writeConfigurationFile(*options.save, saved);
        say(watch, result.ok ? "saved configuration to " + options.save->string() : "save failed: " + result.error);
    }
    if (area == MemoryArea::Firmware && options.firmwareOut) {
        const FileResult result = writeBinaryFile(*options.firmwareOut, radio.firmwareMemory());
        say(watch, result.ok ? "saved firmware to " + options.firmwareOut->string()
                             : "firmware save failed: " + result.error);
    }
}

// Loops because write may take fewer bytes than asked. It retries on EINTR; on EAGAIN or any other
// error it drops what remains without reporting it.
void writeAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // Nobody reads and the line's buffer is full: like a radio talking
            // to an unplugged cable, the rest is lost.
            return;
        } else {
            return;
        }
    }
}

}  // namespace

// Returns 2 on bad options, and 1 when the pseudo-terminal, the process file or the link cannot be
// made. It returns 0 after a stop signal or a poll error.
int main(int argc, char** argv) {
    const SimOptionsParse parsed = parseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "varnell-radio-sim: " << parsed.error << "\n\n" << simUsage();
        return 2;
    }
    const SimOptions& options = *parsed.options;
    if (options.help) {
        std::cout << simUsage();
        return 0;
    }

    Stopwatch watch;
    // Timing, read packets, band and faults are all set before any byte is served.
    SimulatedRadio radio(radioTiming(options));
    radio.setReadPackets(options.readPackets);
    radio.setBand(options.band);
    for (const Fault& fault : options.faults) {
        radio.addFault(fault);
        say(watch, "fault: " + describeFault(fault));
    }
    // The program's own folder is one of the places default configuration files are looked for.
    const fs::path programDirectory = fs::absolute(fs::path(argv[0])).parent_path();
    loadConfiguration(options, radio, programDirectory, watch);

    // Set after loading, so loading reports directly through say. The lambdas capture watch,
    // options and radio by reference, all alive until main returns.
    radio.onEvent = [&](const std::string& text) { say(watch, text); };
    radio.onBandChanged = [&](int band) { say(watch, "band " + std::to_string(band) + " (" + bandName(band) + ")"); };
    radio.onTransferCompleted = [&](MemoryArea area) { saveAfterTransfer(area, options, radio, watch); };

    PseudoTerminal pty;
    std::string error;
    if (!openPseudoTerminal(pty, error)) {
        std::cerr << "varnell-radio-sim: " << error << "\n";
        return 1;
    }
    // For example, port 3 gives the name COM3 inside options.dir.
    const fs::path linkPath = options.dir / ("COM" + std::to_string(options.port));
    // A radio killed before its clean-up left its link, pointing to a
    // pseudo-terminal that some other program may hold by now.
    if (const std::string stale = removeStalePortLink(linkPath); !stale.empty()) say(watch, "removed " + stale);
    // Recorded before the link exists, so no link of ours is ever without it.
    const PortLinkResult recorded = recordPortProcess(linkPath);
    if (!recorded.ok) {
        std::cerr << "varnell-radio-sim: " << recorded.message << "\n";
        return 1;
    }
    const PortLinkResult linked = linkPortDevice(linkPath, pty.slaveName);
    if (!linked.ok) {
        std::error_code ignored;
        // The process file written just before is removed, so no record is left for a link that
        // was never made.
        fs::remove(portProcessFile(linkPath), ignored);
        std::cerr << "varnell-radio-sim: " << linked.message << "\n";
        return 1;
    }
    // Installed once the link exists. From here on, SIGINT and SIGTERM only set stopRequested, so
    // the loop ends and the link is removed.
    installSignals();
    say(watch, linked.message);
    say(watch, "band " + std::to_string(options.band) + " (" + bandName(options.band) + ")");
    say(watch, "serving as port " + std::to_string(options.port) + (options.pace ? ", paced at 2400 baud" : ""));

    // One read takes at most 4096 bytes; any more waiting bytes are read on the next pass.
    std::vector<std::uint8_t> buffer(4096);
    while (!stopRequested) {
        const double now = watch.ms();
        // Waits until the radio's next event, but at most 100 ms, so stopRequested is checked at
        // least that often; an overdue event gives 0. Next event at 1250.4 with now at 1200 waits
        // 50.4, rounded up to 51 ms.
        const double wait = std::clamp(radio.nextEventMs() - now, 0.0, 100.0);
        pollfd fd{pty.master, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::ceil(wait)));
        // EINTR comes from the stop signals, since no SA_RESTART is set; the loop condition then
        // ends the loop.
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && (fd.revents & POLLIN)) {
            const ssize_t n = read(pty.master, buffer.data(), buffer.size());
            if (n > 0) {
                const Bytes bytes(buffer.begin(), buffer.begin() + n);
                if (options.trace) traceBytes(watch, "tool", bytes);
                // The time is taken after the read, so the radio sees the bytes at their moment of
                // arrival.
                radio.fromTool(bytes, watch.ms());
            }
        } else if (ready > 0 && (fd.revents & (POLLHUP | POLLERR))) {
            usleep(10000);  // no reader on the line; do not spin
        }
        // Bytes whose time has come are written to the master, where the tool reads them from the
        // slave.
        const Bytes due = radio.takeDue(watch.ms());
        if (!due.empty()) {
            if (options.trace) traceBytes(watch, "radio", due);
            writeAll(pty.master, due);
        }
        // This program traces by itself; the radio's own record serves tests
        // and would otherwise grow for as long as the demo radio runs.
        radio.clearWire();
    }

    // Removes the link only if it still points to this pseudo-terminal, together with a process
    // file that names this process.
    removePortLink(linkPath, pty.slaveName);
    say(watch, "stopped; removed " + linkPath.string());
    close(pty.slave);
    close(pty.master);
    return 0;
}
