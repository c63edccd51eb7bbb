/*
 * Runs reads, verifies and writes on one radio through a stack of ports built in the constructor:
 * the serial port, an optional tracing port that copies lines to a trace file, an interruptible
 * port that watches the stop counter, and the scanner link on top. Each operation runs a core
 * sequence and turns exceptions and incomplete outcomes into a RadioResult with kExitRadio. A read
 * that stops or fails half way is recorded in the port lock folder, so the next command of any
 * program can explain a handshake that fails while the radio is still sending.
 */
#include "cli/radio_session.h"

#include <algorithm>

#include "cli/outcome_text.h"
#include "link/port_lock.h"
#include "link/port_naming.h"
#include "link/port_problem.h"
#include "link/stopped_read.h"
#include "operations/read_operation.h"
#include "operations/write_operation.h"

namespace qzt::cli {

namespace {

std::unique_ptr<TraceFile> traceFileFor(const std::filesystem::path& path) {
    // An empty path means no trace, and no file is made.
    return path.empty() ? nullptr : std::make_unique<TraceFile>(path);
}

std::unique_ptr<TracingPort> tracingFor(Port& serial, TraceFile* file) {
    // Without a trace file there is no tracing layer, and the constructor puts the interruptible
    // port straight onto the serial port.
    if (!file) return nullptr;
    return std::make_unique<TracingPort>(serial, [file](const std::string& line) { file->write(line); });
}

}  // namespace

std::string describeTarget(const RadioTarget& target, const std::string& device) {
    // A device-path target is shown as the path alone. A numbered port also shows its device,
    // looked up from the current folder when none was opened.
    if (target.portNumber == 0) return target.devicePath;
    if (!device.empty()) return target.name + " (" + device + ")";
    return target.name + " (" + resolvePortDevice(target.portNumber, std::filesystem::current_path()).device + ")";
}

// Members start in declaration order, which this list follows: serial_ is built before tracing_
// wraps it, and stoppable_, clock_ and view_ before link_ takes them.
RadioSession::RadioSession(const RadioTarget& target, const SessionOptions& options)
    : target_(target),
      traceFile_(traceFileFor(options.trace)),
      tracing_(tracingFor(serial_, traceFile_.get())),
      stoppable_(tracing_ ? static_cast<Port&>(*tracing_) : serial_, stopRequests()),
      view_(options.prefix, options.progress),
      link_(stoppable_, clock_, view_) {
    // A positive number names a numbered port; 0 means parseRadioTarget took the text as a device
    // path.
    if (target.portNumber > 0) {
        serial_.setPortNumber(target.portNumber);
    } else {
        serial_.setDevicePath(target.devicePath);
    }
}

// The port is closed through stoppable_ when the session ends, also after an operation that
// failed.
RadioSession::~RadioSession() { stoppable_.close(); }

// Rethrows the captured exception to learn its kind: a port error becomes its problem lines joined
// as sentences, and an interrupt becomes a result marked stopped. Any other kind leaves this
// function again.
RadioResult RadioSession::failure(const std::exception_ptr& error, const std::string& doing) {
    try {
        std::rethrow_exception(error);
    } catch (const PortError& port) {
        std::string text;
        for (const std::string& line : portProblemLines(port)) text += (text.empty() ? "" : " ") + endSentence(line);
        // The advice to connect the cable or choose another port is added only when the error has
        // none of the known causes: permission, in use, busy device or stale lock file.
        if (!port.permissionDenied() && !port.inUse() && !port.deviceBusy() && port.staleLockFile().empty())
            text += " Connect the programming cable, or name another port with -p.";
        return RadioResult::failed(kExitRadio, text);
    } catch (const Interrupted&) {
        RadioResult stopped = RadioResult::failed(kExitRadio, "stopped by the user while " + doing);
        stopped.stopped = true;
        return stopped;
    }
}

void RadioSession::noteUnfinishedRead(ReadEnd end) {
    const ReadProgress progress = link_.readProgress();
    const std::optional<StoppedRead> note = unfinishedRead(progress, end, systemNowMs());
    // Nothing is recorded when no note applies or when no device was opened, because the record is
    // kept under the opened device.
    if (!note || serial_.openedDevice().empty()) return;
    noteStoppedRead(serial_.openedDevice(), portLockFolder(), *note);
    const int ms = radioSendingMsLeft(progress);
    const std::string packets = std::to_string(note->packetsLeft) + (note->packetsLeft == 1 ? " packet" : " packets");
    // Rounds the milliseconds up to whole seconds: 1 ms gives 1 s, 20000 ms gives 20 s and 20001
    // ms gives 21 s.
    const std::string seconds = std::to_string((ms + 999) / 1000) + " s (" + packets + ")";
    // A stopped read surely goes on; after a failed one the radio may have gone silent.
    stillSendingNote_ = end == ReadEnd::Stopped
                            ? "goes on sending the rest of its memory for about " + seconds +
                                  " and answers no command until then"
                            : "may go on sending the rest of its memory for about " + seconds +
                                  " and answer no command until then";
}

std::optional<std::string> RadioSession::stillSendingText() const {
    const std::string& device = serial_.openedDevice();
    if (device.empty()) return std::nullopt;
    const std::int64_t now = systemNowMs();
    // Looks up a record left for this device by noteUnfinishedRead, in this program or any other.
    const std::optional<StoppedRead> stopped = stoppedReadOf(device, portLockFolder(), now);
    if (!stopped) return std::nullopt;
    // Rounded up as in noteUnfinishedRead, counting from now to the recorded end.
    const std::string seconds = std::to_string((stopped->untilMs - now + 999) / 1000);
    if (stopped->end == ReadEnd::Failed) {
        return std::string(kNoAnswerText) + ": it may still be sending the rest of a read that failed, for about " +
               seconds + " s more; try again after that";
    }
    return std::string(kNoAnswerText) + ": it is still sending the rest of a read that was stopped, for about " +
           seconds + " s more; try again after that";
}

void RadioSession::runToEnd(const std::string& what, std::function<int()> secondsLeft) {
    // secondsLeft is called each time the note is shown, so the figure is current, and the max
    // with 1 keeps it from saying 0 s.
    stoppable_.runToEnd([this, what, secondsLeft = std::move(secondsLeft)] {
        view_.note("The " + what + " cannot be stopped safely: it goes on to its end, about " +
                   std::to_string(std::max(1, secondsLeft())) + " s from now.");
    });
}

template <typename Read>
std::optional<RadioResult> RadioSession::runRead(Read read) {
    // A read after a write (its read-back) may be stopped at any point.
    stoppable_.resetCount();
    ReadResult outcome;
    try {
        // Only PortError and Interrupted are caught here; any other exception leaves runRead.
        outcome = read();
    } catch (const PortError&) {
        noteUnfinishedRead(ReadEnd::Failed);
        return failure(std::current_exception(), "reading");
    } catch (const Interrupted&) {
        noteUnfinishedRead(ReadEnd::Stopped);
        return failure(std::current_exception(),
                       "reading; the scanner is unchanged" +
                           (stillSendingNote_.empty() ? std::string() : ", but " + stillSendingNote_));
    }
    // A failed handshake may be the radio still sending an earlier read. When a record says so,
    // that explanation replaces the plain no-answer text.
    if (outcome.outcome == ReadOutcome::NoHandshake) {
        if (auto text = stillSendingText()) return RadioResult::failed(kExitRadio, *text);
    }
    // A refused read or a read error may leave the radio mid-transfer, so it is recorded and the
    // summary gets the still-sending note.
    if (outcome.outcome != ReadOutcome::Complete && outcome.outcome != ReadOutcome::NoHandshake) {
        noteUnfinishedRead(ReadEnd::Failed);
        return RadioResult::failed(kExitRadio, readResultText(outcome) + (stillSendingNote_.empty()
                                                                              ? std::string()
                                                                              : "; the scanner " + stillSendingNote_));
    }
    // Reached only for a handshake failure with no record, reported with the plain text and with
    // nothing recorded.
    if (outcome.outcome != ReadOutcome::Complete) return RadioResult::failed(kExitRadio, readResultText(outcome));
    return std::nullopt;
}

RadioResult RadioSession::read(ScannerImage& image) {
    // Reads into a local image, so the caller's image changes only when the read completes.
    ScannerImage read;
    LineBuffer lines;
    if (auto failed = runRead([&] { return readConfiguration(link_, lines, read); })) return *failed;
    image = std::move(read);
    return RadioResult::done("read");
}

RadioResult RadioSession::verify(const ScannerImage& sent, VerifyResult& verified) {
    if (auto failed = runRead([&] {
            // verified is set whenever verifyConfiguration returns, and its read result decides
            // success as for a plain read.
            verified = verifyConfiguration(link_, sent, VerifyComparison::ByCell);
            return verified.read;
        }))
        return *failed;
    return RadioResult::done("read");
}

RadioResult RadioSession::write(const ScannerImage& image) {
    stoppable_.resetCount();
    try {
        WriteSteps steps;
        // No closing caption holds the radio's end of the transfer: a
        // read-back or the next program must not cut into it.
        steps.settle = true;
        const ScannerWrite run = writeConfiguration(link_, image, steps);
        // A failed handshake gets the still-sending explanation when a record exists, else the
        // general no-answer text.
        if (run.stage == WriteStage::NoHandshake) {
            return RadioResult::failed(kExitRadio,
                                       stillSendingText().value_or(readOutcomeText(ReadOutcome::NoHandshake)));
        }
        if (!run.completed()) return RadioResult::failed(kExitRadio, writeResultText(run.write));
    } catch (...) {
        return failure(std::current_exception(), "writing");
    }
    return RadioResult::done("written");
}

}  // namespace qzt::cli
