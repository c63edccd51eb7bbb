#pragma once
// One radio on one port: the serial port, the optional byte trace, the stop
// on Ctrl+C, the clock, the progress display and the scanner link, and the
// radio commands of the command line over them. Several sessions run at once,
// each on its own thread; a session is used only on the thread that made it.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "cli/radio_target.h"
#include "cli/stop_signals.h"
#include "cli/terminal_view.h"
#include "cli/trace_file.h"
#include "image/scanner_image.h"
#include "link/interruptible_port.h"
#include "serial/qt_serial_port.h"
#include "link/scanner_link.h"
#include "link/system_clock.h"
#include "link/tracing_port.h"
#include "operations/verify_operation.h"

namespace qzt::cli {

// The device a target stands for, for messages: "COM1 (/dev/ttyUSB0)";
// device is the one opened, when known, else the port is looked up now.
std::string describeTarget(const RadioTarget& target, const std::string& device);

// How a radio command ended.
struct RadioResult {
    int exitCode = kExitDone;
    std::string summary;   // one line for the end of the run
    bool stopped = false;  // the user stopped it (Ctrl+C, SIGTERM, SIGHUP)
    std::string where;     // the port and the device it used: "COM3 (/dev/ttyUSB2)"
    static RadioResult done(std::string what) { return failed(kExitDone, std::move(what)); }
    static RadioResult failed(int code, std::string why) {
        RadioResult result;
        result.exitCode = code;
        result.summary = std::move(why);
        return result;
    }
};

struct SessionOptions {
    ProgressStyle progress;
    std::filesystem::path trace;  // empty: no trace
    std::string prefix;           // before every progress line, when several radios run
};

class RadioSession {
public:
    RadioSession(const RadioTarget& target, const SessionOptions& options);
    ~RadioSession();

    const RadioTarget& target() const { return target_; }
    // The port and the device this session opened (or tried to): "COM3 (/dev/ttyUSB2)".
    std::string where() const { return describeTarget(target_, serial_.openedDevice()); }
    ScannerLink& link() { return link_; }
    Clock& clock() { return clock_; }
    TransferView& view() { return view_; }

    // The radio's memory as Read Scanner gets it. Fails with kExitRadio.
    RadioResult read(ScannerImage& image);
    // The radio read and compared cell by cell with what a write of sent
    // sends. Fails as read does; verified holds the comparison.
    RadioResult verify(const ScannerImage& sent, VerifyResult& verified);
    // Handshake and write of the image exactly as it stands, then the gap
    // the radio needs after the end byte before it takes a command again.
    RadioResult write(const ScannerImage& image);

    // Packets of the last write that went out, and those the radio
    // acknowledged (what it holds of them).
    int packetsSent() const { return stoppable_.packetsSent(); }
    int packetsAccepted() const { return link_.packetsAccepted(); }

    // For a transfer that must not stop half way (what: "flash"): once bytes
    // have gone out a request to stop only prints that it cannot be stopped
    // safely and about how many seconds secondsLeft() says it has left.
    void runToEnd(const std::string& what, std::function<int()> secondsLeft);

    // Why the trace is incomplete; empty when it holds everything (or there is none).
    std::string traceProblem() const { return traceFile_ ? traceFile_->problem() : std::string(); }

    // Turns what ends a radio command early into its result.
    RadioResult failure(const std::exception_ptr& error, const std::string& doing);

    // A handshake that failed while the radio may still be sending the rest
    // of a read stopped or failed a moment ago (by any program): why, and how
    // long to wait.
    std::optional<std::string> stillSendingText() const;
    // After a read or read-back that was stopped or failed half way: how long
    // the radio goes on sending ("goes on sending ... for about 20 s ..."); empty
    // when it sends nothing more.
    const std::string& stillSendingNote() const { return stillSendingNote_; }

private:
    // Tells the next command, of any program, that the radio may still be sending.
    void noteUnfinishedRead(ReadEnd end);
    // Runs a read of the radio; its failure, or none when it was complete.
    template <typename Read>
    std::optional<RadioResult> runRead(Read read);

    RadioTarget target_;
    QtSerialPort serial_;
    std::unique_ptr<TraceFile> traceFile_;
    std::unique_ptr<TracingPort> tracing_;
    InterruptiblePort stoppable_;
    SystemClock clock_;
    TerminalView view_;
    ScannerLink link_;
    std::string stillSendingNote_;
};

}  // namespace qzt::cli
