#include "link/scanner_link.h"

#include <algorithm>
#include <vector>

#include "link/extract_packets.h"
#include "link/hex_text.h"
#include "link/protocol_bytes.h"
#include "link/transfer_display.h"
#include "link/view_restorer.h"

namespace qzt {

namespace p = protocol;

namespace {

constexpr int kHandshakeAttempts = 30;
constexpr int kPacketPolls = 101;   // of 10 ms, for one packet of the read
constexpr int kAckPolls = 81;       // of 25 ms, for the answer to one packet
constexpr int kFillerBytes = 71;

void flashError(TransferView& view, const std::vector<std::string>& lines) {
    view.message("Flash Error", lines, MessageIcon::Warning, MessageButtons::Ok);
}

std::vector<std::string> packetRefusedLines(int index, const Packet& packet) {
    return {"Scanner Refused a Packet " + std::to_string(kMaxResends + 1) + " Times...Flash Aborted!",
            "Packet " + std::to_string(index) + " (address " + hexText(Bytes{packet[0], packet[1]}) +
                ") was refused each time it was sent; nothing after it was sent.",
            "Turn the scanner off and on again in programming mode, then start again."};
}

}  // namespace

bool handshakeSucceeded(const std::string& reply) { return reply == p::kAcknowledgeReply; }

ScannerLink::ScannerLink(Port& port, Clock& clock, TransferView& view)
    : port_(port), clock_(clock), view_(view) {}

void ScannerLink::ensureOpen() {
    if (!port_.isOpen()) port_.open();
}

template <typename Write>
void ScannerLink::writeClosingOnFailure(Write write) {
    try {
        ensureOpen();
        write();
    } catch (const PortError&) {
        // A device that failed (an adapter pulled out) is looked up and
        // opened afresh by the next command.
        port_.close();
        throw;
    }
}

void ScannerLink::Send(std::string_view text) {
    writeClosingOnFailure([&] {
        port_.takeAll();
        for (char c : text) port_.write(Bytes{static_cast<std::uint8_t>(c)});
    });
}

void ScannerLink::Send(const Bytes& bytes) {
    writeClosingOnFailure([&] {
        port_.takeAll();
        port_.write(bytes);
    });
}

std::string ScannerLink::ReadBytes() {
    if (!port_.isOpen()) return {};
    return hexText(port_.takeAll());
}

std::string ScannerLink::PingRadio() {
    ViewRestorer restorer(view_);
    view_.setWaitPointer(true);

    Send(p::kHandshakeCommand);
    clock_.sleep(300);
    std::string reply = ReadBytes();
    if (reply == p::kAcknowledgeReply) {
        clock_.sleep(100);
        view_.setWaitPointer(false);
        return reply;
    }
    // The reply of a failed handshake is the last bytes that came rather
    // than the (usually empty) result of the last poll.
    std::string lastReceived = reply;

    Send(p::kHandshakeFallbackCommand);
    clock_.sleep(100);
    for (int attempt = 0; attempt < kHandshakeAttempts; ++attempt) {
        clock_.sleep(100);
        reply = ReadBytes();
        if (!reply.empty()) lastReceived = reply;
        if (reply == p::kAcknowledgeReply) {
            clock_.sleep(100);
            view_.setWaitPointer(false);
            return reply;
        }
    }
    view_.setWaitPointer(false);
    view_.message("Communication Error",
                  {"Cannot Communicate with Scanner...", "", "1. Check Programming Cable Connections.",
                   "2. Check Serial Port Configuration.", "3. Make Sure Scanner is in Programming Mode."},
                  MessageIcon::Warning, MessageButtons::Ok);
    return lastReceived;
}

void ScannerLink::fillBar() {
    for (int v = view_.barValue(); v <= view_.barMaximum(); ++v) {
        clock_.sleep(50);
        view_.setBarValue(v);
        view_.processEvents();
    }
}

bool ScannerLink::waitForPacket() {
    for (int poll = 0; poll < kPacketPolls; ++poll) {
        clock_.sleep(10);
        if (port_.bytesWaiting() == static_cast<std::size_t>(kPacketBytes)) return true;
    }
    return false;
}

ReadOutcome ScannerLink::ReadScanner(LineBuffer& lines, const std::string& caption) {
    ViewRestorer restorer(view_);
    if (!handshakeSucceeded(PingRadio())) return ReadOutcome::NoHandshake;

    Send(p::kReadCommand);
    clock_.sleep(100);
    if (ReadBytes() != p::kAcknowledgeReply) return ReadOutcome::Refused;

    showTransferDisplay(view_, caption, false, kTransferBarMaximum);

    bool complete = false;
    int i = 0;
    for (; i < kMaxReadPackets; ++i) {
        waitForPacket();
        std::string line = ReadBytes();
        if (line == p::kEndOfDataReply) {
            complete = true;
            break;
        }
        // Nothing, part of a packet or more than one: the bytes cannot be put
        // in their place, and loading them would mix two configurations.
        if (line.size() != static_cast<std::size_t>(kPacketTextLength)) {
            view_.setCaption("Read Error!");
            view_.processEvents();
            view_.beep();
            clock_.sleep(2000);
            break;
        }
        lines[i] = std::move(line);
        view_.setBarValue(std::min(i, view_.barMaximum()));
        view_.processEvents();
    }
    // A radio that sends 101 packets without the end byte has still sent
    // whole packets; ExtractPackets64 keeps to the image's cells.
    if (i == kMaxReadPackets) complete = true;
    lines[i] = std::string();

    if (complete) {
        fillBar();
        view_.setCaption("Read Complete");
        view_.processEvents();
        clock_.sleep(1000);
    }
    hideTransferDisplay(view_);
    return complete ? ReadOutcome::Complete : ReadOutcome::ReadError;
}

void ScannerLink::ResyncRadio() {
    for (int attempt = 0; attempt < kFillerBytes; ++attempt) {
        Send(Bytes{p::kFiller});
        clock_.sleep(25);
        if (!ReadBytes().empty()) return;
    }
}

TransferOutcome ScannerLink::SendPackets(const PacketTable& table) {
    ViewRestorer restorer(view_);
    packetsAccepted_ = 0;
    for (int p = 0; p < kPacketTableSize; ++p) {
        const Packet& packet = table.packets[static_cast<size_t>(p)];
        if (packet[0] == 0) break;

        int rejects = 0;
        for (;;) {
            Send(Bytes(packet.begin(), packet.end()));
            std::string reply;
            for (int poll = 0; poll < kAckPolls && reply.empty(); ++poll) {
                clock_.sleep(25);
                reply = ReadBytes();
            }
            if (reply.empty()) {
                flashError(view_, {"No Resonse from Scanner...Flash Aborted!"});
                ResyncRadio();
                return TransferOutcome::NoResponse;
            }
            if (reply == p::kRejectReply) {
                // A radio that refuses still answers and keeps its framing:
                // filler bytes would land in its memory as one more packet.
                if (rejects == kMaxResends) {
                    flashError(view_, packetRefusedLines(p, packet));
                    return TransferOutcome::TooManyRejects;
                }
                ++rejects;
                continue;
            }
            if (reply == p::kAbortReply) {
                flashError(view_, {"Scanner Aborted the Flashing Process!"});
                return TransferOutcome::Aborted;
            }
            if (reply == p::kSyncLostReply) {
                flashError(view_, {"Sync has been Lost!"});
                return TransferOutcome::SyncLost;
            }
            break;  // the acknowledgement, or anything else the radio says, counts as accepted
        }
        ++packetsAccepted_;
        view_.setBarValue(std::min(p, view_.barMaximum()));
        view_.processEvents();
    }
    writeClosingOnFailure([&] { port_.write(Bytes{p::kEndMarker}); });
    return TransferOutcome::Completed;
}

WriteOutcome ScannerLink::WriteUserFlash(const ScannerImage& image,
                                         const std::function<void(const ScannerImage&)>& beforeTransfer) {
    ViewRestorer restorer(view_);
    table_.blockAddress = kConfigBaseAddress;
    BuildPackets(image, table_);

    Send(p::kWriteCommand);
    clock_.sleep(100);
    if (ReadBytes() != p::kAcknowledgeReply) return WriteOutcome::Refused;
    if (beforeTransfer) beforeTransfer(image);

    showTransferDisplay(view_, "Writing to Scanner...", false, kTransferBarMaximum);
    const TransferOutcome outcome = SendPackets(table_);
    if (outcome == TransferOutcome::Completed) {
        fillBar();
        view_.setCaption("Write Complete");
    } else {
        // The bar stays where the radio stopped taking packets.
        view_.setCaption("Write Aborted");
    }
    view_.processEvents();
    clock_.sleep(1000);
    hideTransferDisplay(view_);

    switch (outcome) {
    case TransferOutcome::Completed: return WriteOutcome::Completed;
    case TransferOutcome::Aborted: return WriteOutcome::Aborted;
    case TransferOutcome::NoResponse: return WriteOutcome::NoResponse;
    case TransferOutcome::SyncLost: return WriteOutcome::SyncLost;
    case TransferOutcome::TooManyRejects: return WriteOutcome::TooManyRejects;
    }
    return WriteOutcome::NoResponse;
}

}  // namespace qzt
