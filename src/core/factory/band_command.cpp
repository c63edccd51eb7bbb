/*
 * Builds the factory band command and runs it over the link with the factory view showing
 * progress: a handshake, the command, one fixed wait, one read, with the reply turned into a
 * BandOutcome.
 */
#include "factory/band_command.h"

#include "image/radio_models.h"
#include "link/clock.h"
#include "link/port_problem.h"
#include "link/protocol_bytes.h"
#include "link/scanner_link.h"

namespace qzt {

std::string bandCommand(int band) {
    // Band 3 gives the prefix, "3" and the command end.
    return protocol::kBandCommandPrefix + std::to_string(band) + protocol::kCommandEnd;
}

BandResult programBand(std::optional<int> band, ScannerLink& link, Clock& clock, FactoryView& view) {
    BandResult result;
    // No band, or one outside 0 to kBandCount - 1, returns NoBandSelected before the view or the
    // port is touched.
    if (!band || *band < 0 || *band >= kBandCount) return result;

    view.setWaitPointer(true);
    view.setStatus("Programming New RF Band...");
    view.processEvents();
    try {
        result.reply = link.PingRadio();
        // Without a handshake the command is not sent, and reply keeps the handshake's answer.
        if (!handshakeSucceeded(result.reply)) {
            result.outcome = BandOutcome::NoHandshake;
            return result;
        }
        link.Send(bandCommand(*band));
        clock.sleep(kBandAnswerMs);
        // Read once, not polled: a late answer counts as none.
        result.reply = link.ReadBytes();
    } catch (const PortError& error) {
        // A PortError from the ping, the send or the read ends as PortFailed; the wait pointer
        // stays set for the front end to clear.
        result.outcome = BandOutcome::PortFailed;
        result.portFailure = describePortFailure(error);
        return result;
    }
    result.outcome =
        result.reply == protocol::kAcknowledgeReply ? BandOutcome::Programmed : BandOutcome::NoResponse;
    return result;
}

}  // namespace qzt
