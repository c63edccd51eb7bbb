// Read Scanner and Write Scanner: the window's own steps around the scanner
// link, and what the user is told when the serial port lets them down.
#include "app/main_window.h"
#include "files/backup_sidecars.h"
#include "app/transfer_messages.h"
#include "image/model_match.h"
#include "image/radio_models.h"
#include "link/port_check.h"
#include "link/port_problem.h"
#include "link/packet_table.h"
#include "link/port.h"

namespace qzt {

void frmMain::mnuReadScanner_Click() { cmdRead_Click(); }

void frmMain::mnuWriteScanner_Click() { cmdWrite_Click(); }

void frmMain::cmdRead_Click() {
    runRadioCommand([this] { readScanner(); });
}

void frmMain::cmdWrite_Click() {
    runRadioCommand([this] { writeScanner(); });
}

void frmMain::readScanner() {
    bool complete = false;
    replaceEditor(QStringLiteral("Read Scanner"), [&] { complete = readScannerIntoEditor(); });
    // After the step is recorded: the editor holds what the radio holds.
    if (complete) history_->markSaved();
}

bool frmMain::readScannerIntoEditor() {
    try {
        // Only a complete read replaces the image: half a radio's memory over
        // the old configuration would mix the two.
        if (runReadScanner(link_, lineBuffer_, document_.image(), teller()) != ReadOutcome::Complete) return false;
    } catch (const PortError& error) {
        reportPortProblem(error);
        return false;
    }
    scannerModelCode_ = document_.image()[cell::RadioTypeCode];
    ReloadFormData();
    backUpRead();
    return true;
}

bool frmMain::confirmScannerModel() {
    // What the write stores in cell 4: the selected model's code.
    const RadioModel* model = radioModelFor(document_.radioType());
    const std::string code = model ? std::string(model->typeCode) : document_.image()[cell::RadioTypeCode];
    const std::string why = modelMismatch(code, scannerModelCode_);
    if (why.empty()) return true;
    return message("Write Scanner", {why, "Write it to the scanner anyway?"}, MessageIcon::Warning,
                   MessageButtons::YesNo) == MessageAnswer::Yes;
}

void frmMain::writeScanner() {
    if (refuseInvalidImage()) return;
    if (!confirmScannerModel()) return;
    sentBackup_.clear();
    WriteSteps steps;
    // A half-encoded image must not reach the radio.
    steps.prepare = [this] {
        if (!prepareToSend(document_.image(), true, "Nothing was written to the scanner.")) return false;
        reportWriting();
        return true;
    };
    steps.beforeTransfer = [this](const ScannerImage& sent) { backUpBeforeWrite(sent); };
    try {
        const ScannerWrite run = runWriteScanner(link_, document_.image(), std::move(steps), teller());
        if (run.completed()) {
            history_->markSaved();
            scannerModelCode_ = document_.image()[cell::RadioTypeCode];
        }
        // The history tells a backup of what was sent by what became of it.
        if (!sentBackup_.empty()) recordWriteOutcome(sentBackup_, run.completed());
        if (run.transferStarted()) reportWrite(run.completed());
    } catch (const PortError& error) {
        if (!sentBackup_.empty()) recordWriteOutcome(sentBackup_, false);
        reportPortProblem(error);
    }
}

void frmMain::reportWrite(bool completed) {
    reportDone([&](const FileNaming& name) {
        std::string done = completed ? "Wrote the editor's configuration to the scanner"
                                     : "The write to the scanner did not complete; it may hold part of the configuration";
        if (!sentBackup_.empty()) done += (completed ? ", kept as " : ". What was sent is kept as ") + name(sentBackup_);
        return done;
    });
}

void frmMain::reportPortProblem(const PortError& error) {
    std::vector<std::string> lines = {"The scanner cannot be reached on serial port COM" +
                                      std::to_string(error.portNumber()) + "."};
    for (auto& line : portProblemLines(error)) lines.push_back(std::move(line));
    if (!error.permissionDenied() && !error.inUse() && !error.deviceBusy() && error.staleLockFile().empty())
        lines.push_back("Connect the programming cable, or choose another port in the Serial Port menu.");
    // Why, as far as the system can tell without sending a byte.
    for (auto& line : portDiagnosis(error, DevicePlaces::fromEnvironment(workingDirectory_)))
        lines.push_back(std::move(line));
    message("Communications Error", lines, MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace qzt
