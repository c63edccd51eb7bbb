#include "app/main_window/radio_commands.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include "app/undo_steps.h"
#include "app/main_window/radio_command_gate.h"
#include "app/main_window/radio_failure_text.h"
#include "app/main_window/status_report.h"
#include "app/transfer_messages.h"
#include "files/backup_sidecars.h"
#include "files/line_buffer.h"
#include "firmware/flash_file.h"
#include "image/editor_document.h"
#include "image/image_compare.h"
#include "image/model_match.h"
#include "image/radio_models.h"
#include "link/port.h"
#include "link/port_check.h"
#include "link/port_problem.h"
#include "link/scanner_link.h"
#include "link/stopped_read.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

constexpr const char* kVerifyTitle = "Verify Scanner";
constexpr std::size_t kMostDifferencesShown = 20;

}  // namespace

RadioCommands::RadioCommands(EditorDocument& document, UndoSteps& undo, Dialogs& dialogs, ScannerLink& link,
                             Clock& clock, TransferView& view, LineBuffer& lines, StatusReport& status,
                             Needs needs, QWidget* window)
    : QObject(window), document_(document), undo_(undo), dialogs_(dialogs), link_(link), clock_(clock),
      view_(view), lines_(lines), status_(status), needs_(std::move(needs)), window_(window),
      gate_(new RadioCommandGate(dialogs, this)) {}

bool RadioCommands::run(const std::function<void()>& command) {
    if (gate_->busy()) return false;
    // The check of the field the click took the focus from comes first, as
    // it would have before the click; inside the command it would cut in.
    QCoreApplication::sendPostedEvents(window_, QEvent::MetaCall);
    const bool ran = gate_->run(command);
    if (endRequested_) needs_.endNow();
    return ran;
}

bool RadioCommands::running() const { return gate_->busy(); }

void RadioCommands::endSafely() {
    endRequested_ = true;
    if (!gate_->busy()) needs_.endNow();
}

void RadioCommands::readScanner() {
    std::string failure;
    needs_.replaceEditor(QStringLiteral("Read Scanner"), [&] { readIntoEditor(failure); });
    // Once the step is over, so that the line names no backup of edits a
    // read that replaced nothing has taken back.
    if (!failure.empty()) report(failure);
}

bool RadioCommands::readIntoEditor(std::string& failure) {
    // The radio's packets alone, as its backup keeps them.
    ScannerImage read;
    try {
        // Only a complete read replaces the image: half a radio's memory over
        // the old configuration would mix the two.
        const ReadResult result = runReadScanner(link_, lines_, read, dialogs_);
        if (result != ReadOutcome::Complete) {
            failure = readFailedText(result, radioSendingMsLeft(link_.readProgress()));
            return false;
        }
        for (int c = 0; c < result.cellsRead; ++c) document_.image()[c] = read[c];
    } catch (const PortError& error) {
        reportPortProblem(error);
        failure = portFailedText("Read Scanner", error);
        return false;
    }
    scannerModelCode_ = read[cell::RadioTypeCode];
    // The editor holds what the radio holds, and that backup holds it too.
    const std::filesystem::path kept = needs_.backUpRead(read);
    document_.load(Origin::Kind::Read, kept);
    status_.reportDone(
        [&kept](const StatusReport::FileNaming& name) {
            return kept.empty() ? std::string("Read the scanner") : "Read the scanner, kept as " + name(kept);
        },
        !kept.empty());
    return true;
}

bool RadioCommands::confirmScannerModel() {
    // What the write stores in cell 4: the selected model's code.
    const RadioModel* model = radioModelFor(document_.radioType());
    const std::string code = model ? std::string(model->typeCode) : document_.image()[cell::RadioTypeCode];
    const std::string why = modelMismatch(code, scannerModelCode_);
    if (why.empty()) return true;
    return dialogs_.message("Write Scanner", {why, "Write it to the scanner anyway?"}, MessageIcon::Warning,
                            MessageButtons::YesNo) == MessageAnswer::Yes;
}

void RadioCommands::writeScanner() {
    if (needs_.refuseInvalidImage()) return;
    if (!confirmScannerModel()) return;
    std::filesystem::path sentBackup;
    WriteSteps steps;
    // A half-encoded image must not reach the radio.
    steps.prepare = [this] {
        if (!needs_.prepareToSend(document_.image(), true, "Nothing was written to the scanner.")) return false;
        status_.reportWriting();
        return true;
    };
    steps.beforeTransfer = [&](const ScannerImage& sent) { sentBackup = needs_.backUpBeforeWrite(sent); };
    try {
        const ScannerWrite run = runWriteScanner(link_, document_.image(), std::move(steps), dialogs_);
        if (run.completed()) {
            document_.markSaved();
            scannerModelCode_ = document_.image()[cell::RadioTypeCode];
        }
        // The history tells a backup of what was sent by what became of it:
        // until here it reads as a write that did not complete.
        if (run.completed() && !sentBackup.empty()) recordWriteOutcome(sentBackup, true);
        if (run.completed())
            reportWrite({}, sentBackup);
        else if (run.transferStarted())
            reportWrite(writeStoppedText(run.write.transfer), sentBackup);
        else
            report(writeNotStartedText(run));
    } catch (const PortError& error) {
        reportPortProblem(error);
        // Packets went out once what is sent was kept.
        if (sentBackup.empty())
            report(portFailedText("Write Scanner", error));
        else
            reportWrite(writeStoppedText(error), sentBackup);
    }
}

void RadioCommands::reportWrite(const std::string& stopped, const std::filesystem::path& sentBackup) {
    status_.reportDone([&](const StatusReport::FileNaming& name) {
        std::string done = stopped.empty() ? "Wrote the editor's configuration to the scanner" : stopped;
        if (!sentBackup.empty()) done += (stopped.empty() ? ", kept as " : ". What was sent is kept as ") + name(sentBackup);
        return done;
    });
}

void RadioCommands::report(const std::string& what) {
    status_.reportDone([&](const StatusReport::FileNaming&) { return what; });
}

void RadioCommands::verifyScanner() {
    if (needs_.refuseInvalidImage()) return;
    // Encoded into a copy: what a write would send, without the write's
    // changes to the image and the editor. A cell a write refuses to send
    // has nothing to be compared with.
    ScannerImage edited = document_.image();
    if (!needs_.prepareToSend(edited, true, "Nothing was compared.")) return;

    VerifyResult verified;
    try {
        verified = runVerifyScanner(link_, edited, dialogs_);
    } catch (const PortError& error) {
        reportPortProblem(error);
        report(portFailedText(kVerifyTitle, error));
        return;
    }
    if (verified.read.outcome != ReadOutcome::Complete) report(verifyFailedText(verified.read));
    switch (verified.read.outcome) {
    case ReadOutcome::Complete:
        break;
    case ReadOutcome::NoHandshake:
        return;  // the handshake's own box has said why
    case ReadOutcome::Refused:
    case ReadOutcome::ReadError:
        dialogs_.message(kVerifyTitle,
                         {"The scanner could not be read, so nothing was compared.",
                          "Check the programming cable and that the scanner is in programming mode, then verify again."},
                         MessageIcon::Warning, MessageButtons::Ok);
        return;
    }

    scannerModelCode_ = verified.held[cell::RadioTypeCode];
    const ImageComparison& comparison = verified.comparison;
    const Band* band = bandFor(document_.bandIndex());
    const std::string noBand = comparison.radioStoresNoBand && band
                                   ? "The scanner stores no frequency band; Write Scanner would store the selected one, " +
                                         std::string(band->displayName) + "."
                                   : std::string();
    report(comparison.same() ? std::string("Verified the scanner: it holds the editor's configuration")
                                    : "Verified the scanner: it holds a different configuration (" +
                                          std::to_string(comparison.fields.size()) + " fields differ)");
    if (comparison.same()) {
        std::vector<std::string> text = {"The scanner holds this configuration."};
        if (!noBand.empty()) text.push_back(noBand);
        dialogs_.message(kVerifyTitle, text, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    std::vector<std::string> differences;
    for (const FieldDifference& d : comparison.fields)
        differences.push_back(fieldDifferenceLine(d, "in the editor", "in the scanner"));
    std::vector<std::string> text = {"The scanner holds a different configuration:"};
    for (std::string& line : limitedLines(differences, kMostDifferencesShown)) text.push_back(std::move(line));
    if (!noBand.empty()) text.push_back(noBand);
    text.push_back("Write Scanner sends the editor's configuration to the scanner.");
    dialogs_.message(kVerifyTitle, text, MessageIcon::Warning, MessageButtons::Ok);
}

void RadioCommands::flashFirmware() {
    // Edits not saved are kept before the flash makes the image invalid; a
    // flash that stops before that point changes nothing.
    bool started = false;
    const FlashResult flashed =
        runFirmwareFlash(needs_.workingFolder / kFlashFileName, link_, clock_, view_, document_.image(), dialogs_,
                         [&] {
                             started = true;
                             needs_.keepUnsavedEdits();
                         });
    // The image a started flash leaves must not come back as valid.
    if (started) undo_.forget();
    if (flashed == FlashOutcome::Completed)
        report("Flashed the new firmware to the scanner. Load a configuration (New, Open or Read Scanner) "
                      "before Save As or Write Scanner");
    else if (const std::string failure = flashFailedText(flashed); !failure.empty())
        report(failure);
}

void RadioCommands::reportPortProblem(const PortError& error) {
    std::vector<std::string> lines = {"The scanner cannot be reached on serial port COM" +
                                      std::to_string(error.portNumber()) + "."};
    for (auto& line : portProblemLines(error)) lines.push_back(std::move(line));
    if (!error.permissionDenied() && !error.inUse() && !error.deviceBusy() && error.staleLockFile().empty())
        lines.push_back("Connect the programming cable, or choose another port in the Serial Port menu.");
    // Why, as far as the system can tell without sending a byte.
    for (auto& line : portDiagnosis(error, DevicePlaces::fromEnvironment(needs_.workingFolder)))
        lines.push_back(std::move(line));
    dialogs_.message("Communications Error", lines, MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace qzt
