#pragma once
// The status line's words for a radio command that failed: which command,
// what failed and what became of the editor and the scanner. The boxes and
// captions of the moment say it too, but go; the line stays until the next
// command, so it never shows an earlier success over a failure.
#include <string>

#include "firmware/flash_procedure.h"
#include "link/transfer_outcome.h"
#include "operations/write_operation.h"

namespace qzt {

class PortError;

// "Read Scanner", "Write Scanner", ...: the command as its button or menu names it.
// sendingMsLeft: how long the radio may go on sending the rest of its memory.
std::string readFailedText(const ReadResult& result, int sendingMsLeft = 0);
std::string verifyFailedText(const ReadResult& result);
// A write that never sent a packet (no handshake, the check refused, "03" CR refused).
std::string writeNotStartedText(const ScannerWrite& run);
// A write whose packets went out and that stopped early, or whose port failed then.
std::string writeStoppedText(const TransferResult& transfer);
std::string writeStoppedText(const PortError& error);
// Empty for a flash that ended without failing (declined, completed).
std::string flashFailedText(const FlashResult& result);
std::string portFailedText(const std::string& command, const PortError& error);

}  // namespace qzt
