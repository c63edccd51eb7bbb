#include "factory/band_command.h"

#include "image/radio_models.h"
#include "link/clock.h"
#include "link/port_problem.h"
#include "link/protocol_bytes.h"
#include "link/scanner_link.h"

namespace qzt {

std::string bandCommand(int band) {
    return protocol::kBandCommandPrefix + std::to_string(band) + protocol::kCommandEnd;
}

BandOutcome programBand(std::optional<int> band, ScannerLink& link, Clock& clock, FactoryView& view) {
    if (!band || *band < 0 || *band >= kBandCount) {
        view.setStatus("No RF Band Selected!");
        view.beep();
        return BandOutcome::NoBandSelected;
    }

    view.setWaitPointer(true);
    view.setStatus("Programming New RF Band...");
    view.processEvents();
    try {
        if (!handshakeSucceeded(link.PingRadio())) {
            view.setWaitPointer(false);
            view.setStatus("Status Message");
            return BandOutcome::NoHandshake;
        }
        link.Send(bandCommand(*band));
        clock.sleep(kBandAnswerMs);
        view.setWaitPointer(false);
        // Read once, not polled: a late answer counts as none.
        if (link.ReadBytes() == protocol::kAcknowledgeReply) {
            view.setStatus("Programming OK");
            return BandOutcome::Programmed;
        }
    } catch (const PortError& error) {
        view.setWaitPointer(false);
        view.setStatus(describePortFailure(error));
        view.beep();
        return BandOutcome::PortFailed;
    }
    view.setStatus("No Response from Scanner!");
    view.beep();
    return BandOutcome::NoResponse;
}

}  // namespace qzt
