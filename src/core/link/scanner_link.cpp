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

WriteOutcome writeOutcomeOf(TransferOutcome outcome) {
    switch (outcome) {
    case TransferOutcome::Completed: return WriteOutcome::Completed;
    case TransferOutcome::Aborted: return WriteOutcome::Aborted;
    case TransferOutcome::NoResponse: return WriteOutcome::NoResponse;
    case TransferOutcome::SyncLost: return WriteOutcome::SyncLost;
    case TransferOutcome::TooManyRejects: return WriteOutcome::TooManyRejects;
    }
    return WriteOutcome::NoResponse;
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
    return lastReceived;
}

bool ScannerLink::waitForPacket() {
    for (int poll = 0; poll < kPacketPolls; ++poll) {
        clock_.sleep(10);
        streamMs_ += 10;
        if (port_.bytesWaiting() == static_cast<std::size_t>(kPacketBytes)) return true;
    }
    return false;
}

ReadResult ScannerLink::ReadScanner(LineBuffer& lines, const std::string& caption) {
    ViewRestorer restorer(view_);
    ReadResult result;
    readCommandSent_ = false;
    packetsReceived_ = 0;
    streamMs_ = 0;
    firstPacketAtMs_ = 0;
    lastPacketAtMs_ = 0;
    result.reply = PingRadio();
    if (!handshakeSucceeded(result.reply)) return result;

    readCommandSent_ = true;
    Send(p::kReadCommand);
    clock_.sleep(100);
    result.reply = ReadBytes();
    if (result.reply != p::kAcknowledgeReply) {
        readCommandSent_ = false;  // refused: the radio sends nothing
        result.outcome = ReadOutcome::Refused;
        return result;
    }
    result.reply.clear();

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
            result.packetIndex = i;
            result.reply = std::move(line);
            view_.setCaption("Read Error!");
            view_.processEvents();
            view_.finalCaptionShown(FinalCaption::ReadError);
            break;
        }
        lines[i] = std::move(line);
        if (packetsReceived_++ == 0) firstPacketAtMs_ = streamMs_;
        lastPacketAtMs_ = streamMs_;
        view_.setBarValue(std::min(i, view_.barMaximum()));
        view_.processEvents();
    }
    // A radio that sends 101 packets without the end byte has still sent
    // whole packets; ExtractPackets64 keeps to the image's cells.
    if (i == kMaxReadPackets) complete = true;
    lines[i] = std::string();

    if (complete) {
        view_.completeBar();
        view_.setCaption("Read Complete");
        view_.processEvents();
        view_.finalCaptionShown(FinalCaption::ReadComplete);
    }
    hideTransferDisplay(view_);
    result.outcome = complete ? ReadOutcome::Complete : ReadOutcome::ReadError;
    return result;
}

ReadProgress ScannerLink::readProgress() const {
    ReadProgress progress;
    progress.commandSent = readCommandSent_;
    progress.packetsReceived = packetsReceived_;
    // From packet 0 on: the wait for packet 0 holds the radio's start as well.
    if (packetsReceived_ >= 2) progress.msPerPacket = (lastPacketAtMs_ - firstPacketAtMs_) / (packetsReceived_ - 1);
    return progress;
}

void ScannerLink::ResyncRadio() {
    ViewRestorer restorer(view_);
    for (int attempt = 0; attempt < kFillerBytes; ++attempt) {
        Send(Bytes{p::kFiller});
        clock_.sleep(25);
        if (!ReadBytes().empty()) return;
    }
}

TransferResult ScannerLink::SendPackets(const PacketTable& table) {
    ViewRestorer restorer(view_);
    packetsAccepted_ = 0;
    TransferResult result;
    const auto stop = [&](TransferOutcome outcome, int index, const Packet& packet, std::string reply) {
        result.outcome = outcome;
        result.packetIndex = index;
        result.address = static_cast<std::uint16_t>(packet[0] << 8 | packet[1]);
        result.reply = std::move(reply);
        result.packetsAccepted = packetsAccepted_;
        return result;
    };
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
            // The filler bytes a silent radio needs are the caller's, once it
            // has told the user: they go out after that.
            if (reply.empty()) return stop(TransferOutcome::NoResponse, p, packet, reply);
            if (reply == p::kRejectReply) {
                // A radio that refuses still answers and keeps its framing:
                // filler bytes would land in its memory as one more packet.
                ++rejects;
                result.refusals = rejects;
                if (rejects > kMaxResends) return stop(TransferOutcome::TooManyRejects, p, packet, reply);
                continue;
            }
            if (reply == p::kAbortReply) return stop(TransferOutcome::Aborted, p, packet, reply);
            if (reply == p::kSyncLostReply) return stop(TransferOutcome::SyncLost, p, packet, reply);
            break;  // the acknowledgement, or anything else the radio says, counts as accepted
        }
        result.refusals = 0;
        ++packetsAccepted_;
        view_.setBarValue(std::min(p, view_.barMaximum()));
        view_.processEvents();
    }
    writeClosingOnFailure([&] { port_.write(Bytes{p::kEndMarker}); });
    result.packetsAccepted = packetsAccepted_;
    return result;
}

WriteResult ScannerLink::WriteUserFlash(const ScannerImage& image,
                                        const std::function<void(const ScannerImage&)>& beforeTransfer) {
    ViewRestorer restorer(view_);
    table_.blockAddress = kConfigBaseAddress;
    BuildPackets(image, table_);

    WriteResult result;
    Send(p::kWriteCommand);
    clock_.sleep(100);
    result.reply = ReadBytes();
    if (result.reply != p::kAcknowledgeReply) return result;
    result.reply.clear();
    if (beforeTransfer) beforeTransfer(image);

    showTransferDisplay(view_, "Writing to Scanner...", false, kTransferBarMaximum);
    result.transfer = SendPackets(table_);
    result.outcome = writeOutcomeOf(result.transfer.outcome);
    return result;
}

void ScannerLink::SettleAfterTransfer() { clock_.sleep(kSettleAfterTransferMs); }

void ScannerLink::EndWrite(const WriteResult& result) {
    if (result.outcome == WriteOutcome::Refused) return;
    ViewRestorer restorer(view_);
    if (result.outcome == WriteOutcome::Completed) {
        view_.completeBar();
        view_.setCaption("Write Complete");
    } else {
        // The bar stays where the radio stopped taking packets.
        view_.setCaption("Write Aborted");
    }
    view_.processEvents();
    view_.finalCaptionShown(result.outcome == WriteOutcome::Completed ? FinalCaption::WriteComplete
                                                                      : FinalCaption::WriteAborted);
    hideTransferDisplay(view_);
}

}  // namespace qzt
