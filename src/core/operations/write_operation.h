#pragma once
// Write Scanner as one sequence: the handshake, the front end's check of the
// image it is about to send, "03" CR, the packets, a stop told and a silent
// radio resynced, the closing caption.
//
//   WriteSteps steps;
//   steps.prepare = [&] { return encodeAndCheck(image); };  // after the handshake
//   steps.stopped = [&](const TransferResult& t) { tell(t); };
//   ScannerWrite run = writeConfiguration(link, image, steps);
//
// Nothing is sent after a failed handshake or a refused check; a radio that
// refuses "03" CR gets nothing more and the progress display never shows. A
// port that fails raises PortError, the view left idle.
#include <functional>
#include <string>

#include "image/scanner_image.h"
#include "link/transfer_outcome.h"
#include "operations/transfer_steps.h"

namespace qzt {

class ScannerLink;

struct WriteSteps : TransferSteps {
    // After the handshake, before "03" CR: the front end makes the image what
    // it sends and checks it; false sends nothing more.
    std::function<bool()> prepare;
    // Once the radio has taken "03" CR, just before the first packet.
    std::function<void(const ScannerImage&)> beforeTransfer;
};

// How far a write got.
enum class WriteStage {
    NoHandshake,  // PingRadio got no acknowledgement: nothing prepared, nothing sent
    NotPrepared,  // the check before sending refused: nothing sent after the handshake
    Written,      // "03" CR went out: write says what the radio made of it
};

struct ScannerWrite {
    WriteStage stage = WriteStage::NoHandshake;
    std::string handshakeReply;  // the radio's last bytes to the handshake ("06" when it took it)
    WriteResult write;           // Written: the command's answer and how the transfer ended

    bool completed() const { return stage == WriteStage::Written && write.outcome == WriteOutcome::Completed; }
    // The radio took "03" CR: packets went out and the progress display showed.
    bool transferStarted() const { return stage == WriteStage::Written && write.outcome != WriteOutcome::Refused; }
};

ScannerWrite writeConfiguration(ScannerLink& link, const ScannerImage& image, const WriteSteps& steps = {});

// The same from "03" CR on, for a caller that has shaken hands itself.
WriteResult sendConfiguration(ScannerLink& link, const ScannerImage& image, const WriteSteps& steps = {});

}  // namespace qzt
