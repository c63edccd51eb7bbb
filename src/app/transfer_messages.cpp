/*
 * Puts into words and message boxes what happens in scanner transfers. Each run or tell function
 * calls an operation on the ScannerLink, shows the Teller boxes for the outcomes the user must
 * hear about, such as no handshake, and returns the result unchanged. Write and flash steps get a
 * stopped callback through tellingStops, so a stopped transfer shows its box from inside the
 * sequence. The Clock paces the progress bar's last steps and how long a final caption stays.
 */
#include "app/transfer_messages.h"

#include <memory>

#include "files/line_buffer.h"
#include "firmware/flash_file.h"
#include "link/clock.h"
#include "link/hex_text.h"
#include "link/port_problem.h"
#include "link/scanner_link.h"
#include "operations/flash_operation.h"
#include "operations/read_operation.h"

namespace qzt {

namespace {

void flashErrorBox(Teller& teller, const std::vector<std::string>& lines) {
    teller.message("Flash Error", lines, MessageIcon::Warning, MessageButtons::Ok);
}

// The catch-all box keeps its words, which alone would send a user with a
// missing file to the serial port; the second line says what really failed.
void invalidSerialPort(Teller& teller, const std::vector<std::string>& causes) {
    std::vector<std::string> lines = {"Invalid Serial Port"};
    lines.insert(lines.end(), causes.begin(), causes.end());
    flashErrorBox(teller, lines);
}

void cannotFlashRadio(Teller& teller) {
    teller.message("Communication Error",
                   {"Cannot Flash Radio...", "", "1. Check Cable Connections and Serial Port Configuration.",
                    "2. Turn Radio OFF, Press the PTT Switch, and Turn Radio back ON.",
                    "3. Radio Display should read PGM MODE."},
                   MessageIcon::Warning, MessageButtons::Ok);
}

// The stop's box, which the sequence shows before a silent radio's filler bytes.
template <typename Steps>
Steps tellingStops(Steps steps, Teller& teller) {
    // The lambda holds teller by reference, so the Teller must outlive every call of stopped.
    steps.stopped = [&teller](const TransferResult& result) { tellTransferStopped(result, teller); };
    return steps;
}

}  // namespace

void fillBarStepByStep(TransferView& view, Clock& clock) {
    // From the bar's current value up to its maximum inclusive, 50 ms a step: from 40 to 50 that
    // is 11 steps, about 550 ms; processEvents lets the bar repaint inside the loop.
    for (int v = view.barValue(); v <= view.barMaximum(); ++v) {
        clock.sleep(50);
        view.setBarValue(v);
        view.processEvents();
    }
}

// Errors and flash results stay 2000 ms, the others 1000; a value outside the enum gets 0.
int finalCaptionHoldMs(FinalCaption caption) {
    switch (caption) {
    case FinalCaption::ReadComplete:
    case FinalCaption::WriteComplete:
    case FinalCaption::WriteAborted: return 1000;
    case FinalCaption::ReadError:
    case FinalCaption::FlashSucceeded:
    case FinalCaption::FlashFailed: return 2000;
    }
    return 0;
}

void holdFinalCaption(FinalCaption caption, Clock& clock, Teller& teller) {
    // Only a read error beeps before the wait.
    if (caption == FinalCaption::ReadError) teller.beep();
    clock.sleep(finalCaptionHoldMs(caption));
}

std::vector<std::string> transferStoppedLines(const TransferResult& result) {
    switch (result.outcome) {
    case TransferOutcome::Completed: return {};
    case TransferOutcome::NoResponse: return {"No Resonse from Scanner...Flash Aborted!"};
    case TransferOutcome::Aborted: return {"Scanner Aborted the Flashing Process!"};
    case TransferOutcome::SyncLost: return {"Sync has been Lost!"};
    case TransferOutcome::TooManyRejects:
        // The address goes to hexText as its high and low bytes: 0x1A2B becomes 0x1A then 0x2B.
        return {"Scanner Refused a Packet " + std::to_string(result.refusals) + " Times...Flash Aborted!",
                "Packet " + std::to_string(result.packetIndex) + " (address " +
                    hexText(Bytes{static_cast<std::uint8_t>(result.address >> 8),
                                  static_cast<std::uint8_t>(result.address & 0xFF)}) +
                    ") was refused each time it was sent; nothing after it was sent.",
                "Turn the scanner off and on again in programming mode, then start again."};
    }
    return {};
}

std::vector<std::string> flashConfirmationLines(const std::string& version) {
    return {"New Firmware Version: " + version, "", "This Procedure will Re-Flash the Scanner Firmware.",
            "Do Not Interupt this Procedure once it begins!", "Click Yes to Start this Procedure."};
}

void tellNoHandshake(Teller& teller) {
    teller.message("Communication Error",
                   {"Cannot Communicate with Scanner...", "", "1. Check Programming Cable Connections.",
                    "2. Check Serial Port Configuration.", "3. Make Sure Scanner is in Programming Mode."},
                   MessageIcon::Warning, MessageButtons::Ok);
}

void tellTransferStopped(const TransferResult& result, Teller& teller) {
    // A completed transfer shows nothing; every other outcome shows its lines in the Flash Error
    // box.
    if (!result.completed()) flashErrorBox(teller, transferStoppedLines(result));
}

std::string pingRadioAndTell(ScannerLink& link, Teller& teller) {
    std::string reply = link.PingRadio();
    // The reply is returned whether or not the handshake succeeded; the caller decides what
    // follows.
    if (!handshakeSucceeded(reply)) tellNoHandshake(teller);
    return reply;
}

ReadResult readScannerAndTell(ScannerLink& link, LineBuffer& lines, Teller& teller, const std::string& caption) {
    ReadResult result = link.ReadScanner(lines, caption);
    if (result.outcome == ReadOutcome::NoHandshake) tellNoHandshake(teller);
    return result;
}

ReadResult runReadScanner(ScannerLink& link, LineBuffer& lines, ScannerImage& image, Teller& teller) {
    ReadResult result = readConfiguration(link, lines, image);
    if (result.outcome == ReadOutcome::NoHandshake) tellNoHandshake(teller);
    return result;
}

WriteResult writeScannerAndTell(ScannerLink& link, const ScannerImage& image,
                                const std::function<void(const ScannerImage&)>& beforeTransfer, Teller& teller) {
    WriteSteps steps;
    steps.beforeTransfer = beforeTransfer;
    // Only a stopped transfer gets a box here; a missing handshake is left to the caller.
    return sendConfiguration(link, image, tellingStops(std::move(steps), teller));
}

ScannerWrite runWriteScanner(ScannerLink& link, const ScannerImage& image, WriteSteps steps, Teller& teller) {
    const ScannerWrite run = writeConfiguration(link, image, tellingStops(std::move(steps), teller));
    if (run.stage == WriteStage::NoHandshake) tellNoHandshake(teller);
    return run;
}

VerifyResult runVerifyScanner(ScannerLink& link, const ScannerImage& toSend, Teller& teller) {
    VerifyResult result = verifyConfiguration(link, toSend, VerifyComparison::ByField, "Verifying Scanner...");
    if (result.read.outcome == ReadOutcome::NoHandshake) tellNoHandshake(teller);
    return result;
}

FlashResult runFirmwareFlash(const std::filesystem::path& flashFile, ScannerLink& link, Clock& clock,
                             TransferView& view, ScannerImage& image, Teller& teller,
                             const std::function<void()>& starting) {
    // The buffer is freed on every return and when a PortError is thrown.
    const auto lines = std::make_unique<LineBuffer>();
    // readFlashFile returns a result only when reading ended the run; an empty optional means the
    // file is ready to flash.
    if (const std::optional<FlashResult> ended = readFlashFile(flashFile, *lines)) {
        if (ended->outcome == FlashOutcome::FileError) {
            // A file error is shown under the serial port heading, with the file's own problem as
            // the second line.
            invalidSerialPort(teller, {ended->fileProblem});
        } else {
            std::vector<std::string> lines = {"Invalid Scanner Flash File"};
            if (!ended->fileProblem.empty()) lines.push_back(ended->fileProblem);
            teller.message("Error Message", lines, MessageIcon::Warning, MessageButtons::Ok);
        }
        return *ended;
    }
    const MessageAnswer answer = teller.message("Flash Scanner Firmware", flashConfirmationLines(flashVersion(*lines)),
                                                MessageIcon::Warning, MessageButtons::YesNo);
    // Any answer but Yes returns Declined before anything is sent.
    if (answer != MessageAnswer::Yes) {
        FlashResult declined;
        declined.outcome = FlashOutcome::Declined;
        return declined;
    }

    // tellingStops fills stopped first; starting is set on the same steps afterwards, so both
    // reach flashFirmware.
    FlashSteps steps = tellingStops(FlashSteps{}, teller);
    steps.starting = starting;
    try {
        const FlashResult result = flashFirmware(*lines, link, clock, view, image, steps);
        // No handshake and a refused flash each get their own box; other outcomes return without
        // one here, since stops are told by the callback.
        if (result.outcome == FlashOutcome::NoHandshake) tellNoHandshake(teller);
        if (result.outcome == FlashOutcome::Refused) cannotFlashRadio(teller);
        return result;
    } catch (const PortError& error) {
        // The link has hidden the display and enabled the window.
        FlashResult failed;
        // The port problem is both kept in the result and shown under the Invalid Serial Port
        // heading.
        failed.outcome = FlashOutcome::PortFailed;
        failed.portProblem = portProblemLines(error);
        invalidSerialPort(teller, failed.portProblem);
        return failed;
    }
}

BandOutcome programBandAndTell(std::optional<int> band, ScannerLink& link, Clock& clock, FactoryView& view,
                               Teller& teller) {
    const BandResult result = programBand(band, link, clock, view);
    // Every outcome but NoBandSelected turns the wait pointer off; NoBandSelected, NoResponse and
    // PortFailed beep, and each outcome sets its own status text.
    switch (result.outcome) {
    case BandOutcome::NoBandSelected:
        view.setStatus("No RF Band Selected!");
        teller.beep();
        break;
    case BandOutcome::NoHandshake:
        tellNoHandshake(teller);
        view.setWaitPointer(false);
        view.setStatus("Status Message");
        break;
    case BandOutcome::Programmed:
        view.setWaitPointer(false);
        view.setStatus("Programming OK");
        break;
    case BandOutcome::NoResponse:
        view.setWaitPointer(false);
        view.setStatus("No Response from Scanner!");
        teller.beep();
        break;
    case BandOutcome::PortFailed:
        view.setWaitPointer(false);
        view.setStatus(result.portFailure);
        teller.beep();
        break;
    }
    return result.outcome;
}

}  // namespace qzt
