// Verify Scanner: reads the radio and compares what it holds with the
// editor's configuration as Write Scanner would send it, field by field.
// The editor and the image stay as they were.
#include "app/main_window.h"
#include "app/transfer_messages.h"
#include "image/image_compare.h"
#include "image/radio_models.h"
#include "link/port.h"

namespace qzt {
namespace {

constexpr const char* kTitle = "Verify Scanner";
constexpr std::size_t kMostDifferencesShown = 20;

}  // namespace

// One radio command at a time, as Read and Write.
void frmMain::mnuVerifyScanner_Click() { runRadioCommand([this] { verifyScanner(); }); }

void frmMain::verifyScanner() {
    if (refuseInvalidImage()) return;
    // Encoded into a copy: what a write would send, without the write's
    // changes to the image and the editor. A cell a write refuses to send
    // has nothing to be compared with.
    ScannerImage edited = document_.image();
    if (!prepareToSend(edited, true, "Nothing was compared.")) return;

    VerifyResult verified;
    try {
        verified = runVerifyScanner(link_, edited, teller());
    } catch (const PortError& error) {
        reportPortProblem(error);
        return;
    }
    switch (verified.read.outcome) {
    case ReadOutcome::Complete:
        break;
    case ReadOutcome::NoHandshake:
        return;  // the handshake's own box has said why
    case ReadOutcome::Refused:
    case ReadOutcome::ReadError:
        message(kTitle,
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
    if (comparison.same()) {
        std::vector<std::string> text = {"The scanner holds this configuration."};
        if (!noBand.empty()) text.push_back(noBand);
        message(kTitle, text, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    std::vector<std::string> differences;
    for (const FieldDifference& d : comparison.fields)
        differences.push_back(fieldDifferenceLine(d, "in the editor", "in the scanner"));
    std::vector<std::string> text = {"The scanner holds a different configuration:"};
    for (std::string& line : limitedLines(differences, kMostDifferencesShown)) text.push_back(std::move(line));
    if (!noBand.empty()) text.push_back(noBand);
    text.push_back("Write Scanner sends the editor's configuration to the scanner.");
    message(kTitle, text, MessageIcon::Warning, MessageButtons::Ok);
}

}  // namespace qzt
