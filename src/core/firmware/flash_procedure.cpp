#include "firmware/flash_procedure.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "files/config_file.h"
#include "files/line_buffer.h"
#include "firmware/flash_file.h"
#include "image/scanner_image.h"
#include "link/clock.h"
#include "link/protocol_bytes.h"
#include "link/scanner_link.h"
#include "link/transfer_display.h"
#include "link/transfer_view.h"
#include "link/view_restorer.h"

namespace qzt {

namespace {

constexpr int kAnswerMs = 25;  // after "04" CR

std::string unreadableFileCause(const std::filesystem::path& flashFile, const std::string& readError) {
    std::error_code error;
    if (std::filesystem::exists(flashFile, error) || error) return readError;
    return "The flash file " + flashFile.filename().string() + " was not found in " +
           flashFile.parent_path().string() + ".";
}

FlashResult ended(FlashOutcome outcome) {
    FlashResult result;
    result.outcome = outcome;
    return result;
}

}  // namespace

std::optional<FlashResult> readFlashFile(const std::filesystem::path& flashFile, LineBuffer& lines) {
    const auto read = std::make_unique<LineBuffer>();
    if (const FileResult byPosition = readLinesByPosition(flashFile, *read, kFlashFile); !byPosition.ok) {
        FlashResult result = ended(FlashOutcome::FileError);
        result.fileProblem = unreadableFileCause(flashFile, byPosition.error);
        return result;
    }
    // A line missing or moved is a damaged flash file, not one that cannot be read.
    if (const FileResult placed = checkLineAddresses(*read, flashFile, kFlashFile); !placed.ok) {
        FlashResult result = ended(FlashOutcome::InvalidFile);
        result.fileProblem = placed.error;
        return result;
    }
    lines = std::move(*read);
    if (!validateFlashLines(lines).ok()) return ended(FlashOutcome::InvalidFile);
    return std::nullopt;
}

FlashResult flashRadio(const LineBuffer& lines, ScannerLink& link, Clock& clock, TransferView& view,
                       ScannerImage& image, const std::function<void()>& starting) {
    ViewRestorer restorer(view);
    FlashResult result;
    result.reply = link.PingRadio();
    if (!handshakeSucceeded(result.reply)) return result;

    PacketTable& table = link.packetTable();
    const int packets = buildFlashPackets(lines, table);

    // From here the image no longer matches any radio's configuration.
    if (starting) starting();
    image[cell::ValidityMark] = "00";
    link.Send(protocol::kFlashCommand);
    clock.sleep(kAnswerMs);
    result.reply = link.ReadBytes();
    if (result.reply != protocol::kAcknowledgeReply) {
        result.outcome = FlashOutcome::Refused;
        return result;
    }
    result.reply.clear();

    // The bar goes up to the last packet's index; for a single packet a range
    // of 0..0 would show a busy animation instead of progress.
    showTransferDisplay(view, "Flashing New Firmware to Scanner!", true, std::max(packets - 1, 1));
    result.transfer = link.SendPackets(table);
    result.outcome = result.transfer.completed() ? FlashOutcome::Completed : FlashOutcome::Failed;
    return result;
}

// Success only after the end marker went out: a transfer the radio gave up
// on leaves it with part of the new firmware, and the bar stays where it stopped.
void endFlash(TransferView& view, const FlashResult& result) {
    if (!result.transferStarted()) return;
    ViewRestorer restorer(view);
    const bool completed = result.outcome == FlashOutcome::Completed;
    if (completed) {
        // A flash of one packet leaves its bar at 0 of 1 otherwise.
        if (view.barValue() < view.barMaximum()) view.setBarValue(view.barMaximum());
        view.setCaptionRed(false);
        view.setCaption("Flash Update was Successful!");
    } else {
        view.setCaption(kFlashFailedCaption);
    }
    view.processEvents();
    view.finalCaptionShown(completed ? FinalCaption::FlashSucceeded : FinalCaption::FlashFailed);
    hideTransferDisplay(view);
}

}  // namespace qzt
