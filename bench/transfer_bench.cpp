// Transfer efficiency: a full write and a full read of a New image against
// varnell-radio-sim paced at 2400 baud on a pseudo-terminal, through the Qt
// serial adapter, the scanner link and the real clock.
//
//   block-transfer time / wire time   (goal <= 1.10)
//
// Write: from the first packet's write to the end byte EE; on the wire, the
// 68-byte packets and the radio's one-byte acknowledgements. The simulated
// radio paces both directions: it answers a packet only once the packet's
// bytes would have crossed the line.
// Read: from the acknowledgement of "02" CR to the last packet taken; on the
// wire, the radio's 68-byte packets. The radio's pause after each packet is
// its own (--packet-pause, default 20 ms here, the least that lets the
// tool's 10 ms polls see a whole packet).
//
//   bench_transfer [--packet-pause MS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/transfer_messages.h"
#include "files/config_file.h"
#include "link/extract_packets.h"
#include "link/packet_table.h"
#include "serial/qt_serial_port.h"
#include "link/scanner_link.h"
#include "link/system_clock.h"
#include "support/goal.h"
#include "support/work_folder.h"

namespace {

using namespace qzt;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr double kGoalRatio = 1.10;
constexpr double kByteMs = 10000.0 / 2400.0;  // start bit, 8 data bits, stop bit
constexpr int kRadioType = 3;                 // the simulated radio's own default model
constexpr int kRadioBand = 1;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// The real port, with the moment of every write and every non-empty take.
// A write returns at once, as on a real UART; the paced radio holds its
// answer until the bytes would have arrived over a 2400-baud line.
class TimingPort : public Port {
public:
    struct Event {
        double atMs;
        bool written;
        Bytes bytes;
    };

    TimingPort(Port& port, Steady::time_point origin) : port_(port), origin_(origin) {}

    void setPortNumber(int portNumber) override { port_.setPortNumber(portNumber); }
    int portNumber() const override { return port_.portNumber(); }
    void open() override { port_.open(); }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    std::size_t bytesWaiting() override { return port_.bytesWaiting(); }
    Bytes takeAll() override {
        Bytes bytes = port_.takeAll();
        if (!bytes.empty()) events.push_back({msSince(origin_), false, bytes});
        return bytes;
    }
    void write(const Bytes& bytes) override {
        events.push_back({msSince(origin_), true, bytes});
        port_.write(bytes);
    }

    std::vector<Event> events;

private:
    Port& port_;
    Steady::time_point origin_;
};

// Shows nothing; counts what a person would have seen, and takes the
// window's time for it.
class QuietView : public TransferView, public Teller {
public:
    explicit QuietView(Clock& clock) : clock_(clock) {}
    void setWaitPointer(bool) override {}
    void setCaption(const std::string& text) override { captions.push_back(text); }
    void setCaptionRed(bool) override {}
    void setCaptionVisible(bool) override {}
    void setBarRange(int, int maximum) override { maximum_ = maximum; }
    void setBarValue(int value) override { value_ = value; }
    int barValue() const override { return value_; }
    int barMaximum() const override { return maximum_; }
    void setBarVisible(bool) override {}
    void setWindowEnabled(bool) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void completeBar() override { fillBarStepByStep(*this, clock_); }
    void finalCaptionShown(FinalCaption caption) override { holdFinalCaption(caption, clock_, *this); }
    MessageAnswer message(const std::string& title, const std::vector<std::string>& lines, MessageIcon,
                          MessageButtons) override {
        std::fprintf(stderr, "message \"%s\": %s\n", title.c_str(), lines.empty() ? "" : lines[0].c_str());
        return MessageAnswer::Ok;
    }
    void beep() override {}

    std::vector<std::string> captions;

private:
    Clock& clock_;
    int maximum_ = 100;
    int value_ = 0;
};

// varnell-radio-sim on a pseudo-terminal, linked as COM1 in the folder.
class RadioProcess {
public:
    RadioProcess(const fs::path& folder, const fs::path& memory, int packetPauseMs) {
        const std::string log = (folder / "radio.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            if (std::freopen(log.c_str(), "w", stdout) == nullptr) ::_exit(126);
            const std::string dir = folder.string();
            const std::string load = memory.string();
            const std::string pause = std::to_string(packetPauseMs);
            ::execl(VARNELL_RADIO_SIM, VARNELL_RADIO_SIM, "--dir", dir.c_str(), "--port", "1", "--pace",
                    "--load", load.c_str(), "--band", std::to_string(kRadioBand).c_str(), "--packet-pause",
                    pause.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int waited = 0; waited < 10000 && !fs::exists(folder / "COM1"); waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ready_ = fs::exists(folder / "COM1");
    }
    ~RadioProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

struct Figures {
    double blockMs = 0;
    double wireMs = 0;
    double commandMs = 0;
    double fixedMs = 0;
};

bool report(const char* name, const Figures& f) {
    std::printf("\n%s\n", name);
    bench::reportInfo("  block transfer", f.blockMs / 1000, "s");
    bench::reportInfo("  the same bytes on the wire", f.wireMs / 1000, "s");
    const bool met = bench::reportFigure("  block transfer / wire time", f.blockMs / f.wireMs, "", kGoalRatio);
    bench::reportInfo("  whole command", f.commandMs / 1000, "s");
    bench::reportInfo("  of which fixed display and settling", f.fixedMs / 1000, "s");
    return met;
}

// The sleeps the system prescribes around a transfer: the handshake's 300 and
// 100 ms, 100 ms after the command, 50 ms per bar step from `lastBar` to 75,
// and the 1000 ms of the closing caption.
double fixedDisplayMs(int lastBar) { return 300 + 100 + 100 + (kTransferBarMaximum - lastBar + 1) * 50.0 + 1000; }

}  // namespace

int main(int argc, char** argv) {
    int packetPauseMs = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--packet-pause") == 0 && i + 1 < argc) packetPauseMs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_transfer [--packet-pause MS]\n");
            return 1;
        }
    }

    QCoreApplication application(argc, argv);
    bench::WorkFolder folder(kRadioType, kRadioBand);
    const fs::path newFile = folder.file(defaultFileName(kRadioType));

    // The image File > New gives: the default file of the radio type.
    LineBuffer lines;
    ScannerImage image;
    if (!readLines(newFile, lines).ok || !ExtractPackets16(lines, image).ok || !image.isValid()) {
        std::fprintf(stderr, "bench_transfer: cannot load %s\n", newFile.string().c_str());
        return 1;
    }

    RadioProcess radio(folder.path(), newFile, packetPauseMs);
    if (!radio.ready()) {
        std::fprintf(stderr, "bench_transfer: the simulated radio did not come up (%s)\n",
                     folder.file("radio.log").string().c_str());
        return 1;
    }

    const Steady::time_point origin = Steady::now();
    QtSerialPort serial(folder.path());
    TimingPort port(serial, origin);
    port.setPortNumber(1);
    SystemClock clock;
    QuietView view(clock);
    ScannerLink link(port, clock, view);

    std::printf("transfers against varnell-radio-sim --pace (radio pause after a read packet: %d ms)\n",
                packetPauseMs);

    // Write.
    Figures write;
    {
        const double start = msSince(origin);
        if (pingRadioAndTell(link, view) != "06") {
            std::fprintf(stderr, "bench_transfer: no handshake\n");
            return 1;
        }
        const std::size_t from = port.events.size();
        const WriteOutcome outcome = writeScannerAndTell(link, image, {}, view).outcome;
        write.commandMs = msSince(origin) - start;
        if (outcome != WriteOutcome::Completed) {
            std::fprintf(stderr, "bench_transfer: the write did not complete\n");
            return 1;
        }
        double first = -1, end = -1;
        int packets = 0, acks = 0;
        for (std::size_t i = from; i < port.events.size(); ++i) {
            const auto& e = port.events[i];
            if (e.written && e.bytes.size() == static_cast<std::size_t>(kPacketBytes)) {
                if (first < 0) first = e.atMs;
                ++packets;
            } else if (e.written && e.bytes == Bytes{0xEE}) {
                end = e.atMs;
            } else if (!e.written && first >= 0) {
                acks += static_cast<int>(e.bytes.size());
            }
        }
        write.blockMs = end - first;
        write.wireMs = (packets * kPacketBytes + acks) * kByteMs;
        write.fixedMs = fixedDisplayMs(packets - 1);
    }

    // Read.
    Figures read;
    {
        const double start = msSince(origin);
        const std::size_t from = port.events.size();
        LineBuffer packetLines;
        const ReadOutcome outcome = readScannerAndTell(link, packetLines, view).outcome;
        read.commandMs = msSince(origin) - start;
        if (outcome != ReadOutcome::Complete) {
            std::fprintf(stderr, "bench_transfer: the read did not complete\n");
            return 1;
        }
        // The read command "02" CR goes a character a write; the first take
        // after its CR is the acknowledgement.
        std::size_t commandEnd = port.events.size();
        for (std::size_t i = from; i + 1 < port.events.size(); ++i) {
            if (port.events[i].written && port.events[i].bytes == Bytes{'2'} && port.events[i + 1].bytes == Bytes{'\r'}) {
                commandEnd = i + 1;
                break;
            }
        }
        double begin = -1, last = -1;
        int packets = 0;
        for (std::size_t i = commandEnd + 1; i < port.events.size(); ++i) {
            const auto& e = port.events[i];
            if (e.written) continue;
            if (begin < 0) {
                begin = e.atMs;
            } else if (e.bytes.size() == static_cast<std::size_t>(kPacketBytes)) {
                last = e.atMs;
                ++packets;
            }
        }
        read.blockMs = last - begin;
        read.wireMs = packets * kPacketBytes * kByteMs;
        read.fixedMs = fixedDisplayMs(packets - 1) + 101 * 10;  // and the full wait for the end byte
    }

    const bool writeMet = report("full write of a New image", write);
    const bool readMet = report("full read", read);
    return writeMet && readMet ? 0 : 2;
}
