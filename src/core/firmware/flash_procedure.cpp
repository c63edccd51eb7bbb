#include "firmware/flash_procedure.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "files/config_file.h"
#include "files/line_buffer.h"
#include "firmware/flash_file.h"
#include "image/scanner_image.h"
#include "link/clock.h"
#include "link/port_problem.h"
#include "link/protocol_bytes.h"
#include "link/scanner_link.h"
#include "link/transfer_display.h"
#include "link/transfer_view.h"
#include "link/view_restorer.h"

namespace qzt {

namespace {

constexpr int kAnswerMs = 25;            // after "04" CR
constexpr int kClosingCaptionMs = 2000;  // the closing caption stays this long

void invalidFlashFile(TransferView& view) {
    view.message("Error Message", {"Invalid Scanner Flash File"}, MessageIcon::Warning, MessageButtons::Ok);
}

// The catch-all box keeps its words, which alone would send a user with a
// missing file to the serial port; the second line says what really failed.
void flashError(TransferView& view, const std::vector<std::string>& causes) {
    std::vector<std::string> lines = {"Invalid Serial Port"};
    lines.insert(lines.end(), causes.begin(), causes.end());
    view.message("Flash Error", lines, MessageIcon::Warning, MessageButtons::Ok);
}

std::string unreadableFileCause(const std::filesystem::path& flashFile, const std::string& readError) {
    std::error_code error;
    if (std::filesystem::exists(flashFile, error) || error) return readError;
    return "The flash file " + flashFile.filename().string() + " was not found in " +
           flashFile.parent_path().string() + ".";
}

void cannotFlashRadio(TransferView& view) {
    view.message("Communication Error",
                 {"Cannot Flash Radio...", "", "1. Check Cable Connections and Serial Port Configuration.",
                  "2. Turn Radio OFF, Press the PTT Switch, and Turn Radio back ON.",
                  "3. Radio Display should read PGM MODE."},
                 MessageIcon::Warning, MessageButtons::Ok);
}

// Success only after the end marker went out: a transfer the radio gave up
// on leaves it with part of the new firmware, and the bar stays where it stopped.
void finishFlash(TransferView& view, Clock& clock, bool completed) {
    if (completed) {
        // A flash of one packet leaves its bar at 0 of 1 otherwise.
        if (view.barValue() < view.barMaximum()) view.setBarValue(view.barMaximum());
        view.setCaptionRed(false);
        view.setCaption("Flash Update was Successful!");
    } else {
        view.setCaption(kFlashFailedCaption);
    }
    view.processEvents();
    clock.sleep(kClosingCaptionMs);
    hideTransferDisplay(view);
}

FlashOutcome flashRadio(const LineBuffer& lines, ScannerLink& link, Clock& clock, TransferView& view,
                        ScannerImage& image) {
    ViewRestorer restorer(view);
    if (!handshakeSucceeded(link.PingRadio())) return FlashOutcome::NoHandshake;

    PacketTable& table = link.packetTable();
    const int packets = buildFlashPackets(lines, table);

    // From here the image no longer matches any radio's configuration.
    image[cell::ValidityMark] = "00";
    link.Send(protocol::kFlashCommand);
    clock.sleep(kAnswerMs);
    if (link.ReadBytes() != protocol::kAcknowledgeReply) {
        cannotFlashRadio(view);
        return FlashOutcome::Refused;
    }

    // The bar goes up to the last packet's index; for a single packet a range
    // of 0..0 would show a busy animation instead of progress.
    showTransferDisplay(view, "Flashing New Firmware to Scanner!", true, std::max(packets - 1, 1));
    const bool completed = link.SendPackets(table) == TransferOutcome::Completed;
    finishFlash(view, clock, completed);
    return completed ? FlashOutcome::Completed : FlashOutcome::Failed;
}

}  // namespace

std::vector<std::string> flashConfirmationLines(const std::string& version) {
    return {"New Firmware Version: " + version, "", "This Procedure will Re-Flash the Scanner Firmware.",
            "Do Not Interupt this Procedure once it begins!", "Click Yes to Start this Procedure."};
}

FlashOutcome runFirmwareFlash(const std::filesystem::path& flashFile, ScannerLink& link, Clock& clock,
                              TransferView& view, ScannerImage& image) {
    const auto lines = std::make_unique<LineBuffer>();
    if (const FileResult read = readLines(flashFile, *lines, kFlashFile); !read.ok) {
        flashError(view, {unreadableFileCause(flashFile, read.error)});
        return FlashOutcome::FileError;
    }
    // Marker, check value, and at most 768 lines: packets past FFC0 would
    // wrap around to low addresses.
    if (!validateFlashLines(*lines).ok()) {
        invalidFlashFile(view);
        return FlashOutcome::InvalidFile;
    }

    const MessageAnswer answer = view.message("Flash Scanner Firmware", flashConfirmationLines(flashVersion(*lines)),
                                              MessageIcon::Warning, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes) return FlashOutcome::Declined;

    try {
        return flashRadio(*lines, link, clock, view, image);
    } catch (const PortError& error) {
        // The restorer has hidden the display and enabled the window.
        flashError(view, portProblemLines(error));
        return FlashOutcome::PortFailed;
    }
}

}  // namespace qzt
