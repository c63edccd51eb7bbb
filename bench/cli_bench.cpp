// varnell-cli measured from outside, as a script runs it.
//
//   paced read: block transfer / wire time          (goal <= 1.10)
//     from the acknowledgement of "02" CR to the last packet, read off the
//     program's own --trace; on the wire, the radio's 68-byte packets.
//   paced write: whole command / wire time          (goal <= 1.15)
//     the whole process of write --no-backup --no-verify; on the wire, the
//     packets and their acknowledgements read off the program's --trace.
//     The window's closing pauses made it about 1.24; the command line
//     keeps only the radio's own waits.
//   four paced radios written at once / one radio   (goal <= 1.15)
//     whole processes, write --no-backup --no-verify.
//   info, diff, export as whole processes, median   (goal <= 20 ms each)
//
//   bench_cli
#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/goal.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr double kByteMs = 10000.0 / 2400.0;  // start bit, 8 data bits, stop bit
constexpr int kPacketBytes = 68;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// A paced simulated radio on COMn in the folder, for as long as it lives.
class Radio {
public:
    Radio(const fs::path& folder, int port) {
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        process_.start(VARNELL_RADIO_SIM, {"--port", QString::number(port), "--dir", QString::fromStdString(folder.string()),
                                           "--pace", "--packet-pause", "20", "--load",
                                           QString::fromStdString((folder / "default_9160UHF.qzt").string())});
        const fs::path link = folder / ("COM" + std::to_string(port));
        for (int waited = 0; waited < 5000 && !fs::exists(link); waited += 20) process_.waitForFinished(20);
    }
    ~Radio() {
        process_.terminate();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
};

double runCli(const fs::path& folder, const QStringList& arguments) {
    QProcess cli;
    cli.setWorkingDirectory(QString::fromStdString(folder.string()));
    const Steady::time_point start = Steady::now();
    cli.start(VARNELL_CLI, arguments);
    cli.waitForFinished(300000);
    const double ms = msSince(start);
    if (cli.exitCode() != 0) {
        std::fprintf(stderr, "varnell-cli %s failed:\n%s\n", arguments.join(' ').toLocal8Bit().constData(),
                     cli.readAllStandardError().constData());
    }
    return ms;
}

struct TraceLine {
    double ms;
    bool received;
    int bytes;
};

std::vector<TraceLine> readTrace(const fs::path& file) {
    std::vector<TraceLine> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        TraceLine line{};
        std::string direction;
        fields >> line.ms >> direction;
        if (direction != "->" && direction != "<-") continue;
        line.received = direction == "<-";
        std::string byte;
        while (fields >> byte) ++line.bytes;
        lines.push_back(line);
    }
    return lines;
}

bool pacedRead(const fs::path& folder) {
    Radio radio(folder, 1);
    runCli(folder, {"read", "-q", "-p", "1", "-o", "read.qzt", "--trace", "read.trace"});
    const std::vector<TraceLine> trace = readTrace(folder / "read.trace");
    // The block begins with the answer to the read command: "02" CR is the
    // third character written after the handshake's last answer.
    std::size_t begin = 0;
    int written = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (!trace[i].received) {
            written += trace[i].bytes;
        } else if (written >= 4 && trace[i].bytes == 1 && begin == 0 && i > 0 && !trace[i - 1].received) {
            begin = i;  // the 06 after "02" CR
        }
    }
    int packetBytes = 0;
    double end = 0;
    for (std::size_t i = begin + 1; i < trace.size(); ++i) {
        if (!trace[i].received || trace[i].bytes != kPacketBytes) continue;
        packetBytes += trace[i].bytes;
        end = trace[i].ms;
    }
    const double blockMs = end - trace[begin].ms;
    const double wireMs = packetBytes * kByteMs;
    std::printf("paced read through varnell-cli (%d packets)\n", packetBytes / kPacketBytes);
    qzt::bench::reportInfo("  block transfer", blockMs / 1000, "s");
    qzt::bench::reportInfo("  the same bytes on the wire", wireMs / 1000, "s");
    return qzt::bench::reportFigure("  block transfer / wire time", blockMs / wireMs, "", 1.10);
}

bool pacedWrite(const fs::path& folder) {
    Radio radio(folder, 1);
    const double wholeMs = runCli(folder, {"write", "-q", "--no-backup", "--no-verify", "-p", "1", "--trace",
                                           "write.trace", "default_9160UHF.qzt"});
    int packets = 0;
    int answers = 0;
    bool inBlock = false;
    for (const TraceLine& line : readTrace(folder / "write.trace")) {
        if (!line.received && line.bytes == kPacketBytes) {
            inBlock = true;
            ++packets;
        } else if (line.received && inBlock) {
            answers += line.bytes;
        }
    }
    const double wireMs = (packets * kPacketBytes + answers) * kByteMs;
    std::printf("paced write through varnell-cli (%d packets)\n", packets);
    qzt::bench::reportInfo("  whole command", wholeMs / 1000, "s");
    qzt::bench::reportInfo("  packets and answers on the wire", wireMs / 1000, "s");
    if (packets == 0) return false;
    return qzt::bench::reportFigure("  whole command / wire time", wholeMs / wireMs, "", 1.15);
}

bool radiosAtOnce(const fs::path& folder) {
    std::vector<std::unique_ptr<Radio>> radios;
    for (int port = 1; port <= 4; ++port) radios.push_back(std::make_unique<Radio>(folder, port));
    const QStringList write = {"write", "-q", "--no-backup", "--no-verify", "default_9160UHF.qzt"};
    const double one = runCli(folder, write + QStringList{"-p", "1"});
    const double four = runCli(folder, write + QStringList{"-p", "1", "-p", "2", "-p", "3", "-p", "4"});
    std::printf("paced writes through varnell-cli\n");
    qzt::bench::reportInfo("  one radio", one / 1000, "s");
    qzt::bench::reportInfo("  four radios at once", four / 1000, "s");
    return qzt::bench::reportFigure("  four at once / one", four / one, "", 1.15);
}

bool fileCommands(const fs::path& folder) {
    const std::vector<std::pair<std::string, QStringList>> commands = {
        {"info", {"info", "default_9160UHF.qzt"}},
        {"diff", {"diff", "default_9160UHF.qzt", "default_9140UHF.qzt"}},
        {"export", {"export", "default_9160UHF.qzt", "-o", "plan.csv"}},
    };
    bool met = true;
    std::printf("whole processes, median of 21\n");
    for (const auto& [name, arguments] : commands) {
        std::vector<double> times;
        for (int run = 0; run < 21; ++run) {
            QProcess cli;
            cli.setWorkingDirectory(QString::fromStdString(folder.string()));
            const Steady::time_point start = Steady::now();
            cli.start(VARNELL_CLI, arguments);
            cli.waitForFinished(10000);
            times.push_back(msSince(start));
        }
        std::nth_element(times.begin(), times.begin() + 10, times.end());
        met = qzt::bench::reportFigure("  " + name, times[10], "ms", 20) && met;
    }
    return met;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    qzt::bench::WorkFolder folder(3, 1);
    bool met = fileCommands(folder.path());
    met = pacedRead(folder.path()) && met;
    met = pacedWrite(folder.path()) && met;
    met = radiosAtOnce(folder.path()) && met;
    return met ? 0 : 1;
}
