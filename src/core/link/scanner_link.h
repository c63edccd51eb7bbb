#pragma once
// The exchanges with the radio: the byte primitives, the handshake, the read
// of the configuration memory, the block transfer and the write. Every wait is
// a fixed sleep on the clock followed by a look at what the port has
// received; the progress goes through the transfer view, and each exchange
// returns what happened for the front end to tell.
//
// The operations put these together once for both front ends (operations/):
// a write is PingRadio, the front end's check, WriteUserFlash, the stop told,
// ResyncRadio after NoResponse, EndWrite; a read is ReadScanner, then
// ExtractPackets64 after a complete read. A port that cannot be opened or
// written raises PortError out of any of them, with the view back in its
// idle state.
#include <functional>
#include <string>
#include <string_view>

#include "files/line_buffer.h"
#include "image/scanner_image.h"
#include "link/clock.h"
#include "link/packet_table.h"
#include "link/port.h"
#include "link/stopped_read.h"
#include "link/transfer_outcome.h"
#include "link/transfer_view.h"

namespace qzt {

constexpr int kTransferBarMaximum = 75;
constexpr int kMaxResends = 10;  // of one packet the radio keeps refusing ("15")
// The simulated radio ends a transfer after 50 ms of quiet after EE; this
// leaves a radio that stores the block a margin.
constexpr int kSettleAfterTransferMs = 300;

// Whether PingRadio's reply is the acknowledgement. Any other reply, even
// bytes that came late or garbled, is a failed handshake: the command stops
// there rather than send to a radio that did not answer as it should.
bool handshakeSucceeded(const std::string& reply);

class ScannerLink {
public:
    ScannerLink(Port& port, Clock& clock, TransferView& view);

    // Opens the port if needed, discards whatever is waiting, then writes the
    // text one character a write, or the bytes in one write.
    void Send(std::string_view text);
    void Send(const Bytes& bytes);

    // What has arrived, as hex text; the empty text when nothing has.
    std::string ReadBytes();

    // The handshake. The acknowledgement ("06") on success; on failure the
    // last bytes the radio sent (empty when it never answered).
    std::string PingRadio();

    // The read after the handshake: "02" CR, the packets into lines until the
    // end byte FF, with the progress display. Fills the image only through
    // ExtractPackets64, which the caller runs after a complete read. The
    // caption names what the read is for.
    ReadResult ReadScanner(LineBuffer& lines, const std::string& caption = "Reading Scanner...");

    // Sends the table's packets, each acknowledged, then the end byte EE. The
    // caller has put the radio into its receiving state and set up the bar.
    // A radio that went silent (NoResponse) waits for ResyncRadio.
    TransferResult SendPackets(const PacketTable& table);

    // Filler bytes FE until the radio answers anything (at most 71), after a
    // packet that got no answer at all.
    void ResyncRadio();

    // The write after the handshake and the encoding of the editor.
    // beforeTransfer runs once the radio has taken the write command, just
    // before the first packet goes out. Unless the radio refused the command,
    // the progress display stays up, the bar where the transfer stopped:
    // the caller tells how it went (and resyncs a silent radio), then EndWrite.
    WriteResult WriteUserFlash(const ScannerImage& image,
                               const std::function<void(const ScannerImage&)>& beforeTransfer = {});
    // The closing caption of a write that got past its command, then the display hidden.
    void EndWrite(const WriteResult& result);

    // The quiet spell a radio needs after the end byte EE before it takes the
    // next command: only then is the transfer over and the last block stored.
    // A front end whose closing caption stays longer need not wait again.
    void SettleAfterTransfer();

    PacketTable& packetTable() { return table_; }

    // Packets of the last block transfer the radio acknowledged: what it
    // holds of the transfer, whatever became of the packets after them.
    int packetsAccepted() const { return packetsAccepted_; }

    // How far the last read got, also when it was stopped half way.
    ReadProgress readProgress() const;

private:
    void ensureOpen();
    template <typename Write>
    void writeClosingOnFailure(Write write);
    bool waitForPacket();

    Port& port_;
    Clock& clock_;
    TransferView& view_;
    PacketTable table_;
    int packetsAccepted_ = 0;
    bool readCommandSent_ = false;
    int packetsReceived_ = 0;
    int streamMs_ = 0;          // slept waiting for the read's packets
    int firstPacketAtMs_ = 0;   // streamMs_ when packet 0 came
    int lastPacketAtMs_ = 0;    // and when the last one did
};

}  // namespace qzt
