#pragma once
// varnell-cli's words for how a radio operation ended, from the outcome the
// core's sequence returns: one line each, for the end of the run.
#include <string>

#include "factory/band_command.h"
#include "firmware/flash_procedure.h"
#include "link/transfer_outcome.h"
#include "link/transfer_stop_text.h"

namespace qzt::cli {

// The start of every line about a failed handshake, with the window's words in brackets.
inline constexpr char kNoAnswerText[] = "the scanner did not answer (Cannot Communicate with Scanner...)";

std::string readOutcomeText(ReadOutcome outcome);
// With the packet a read error stopped at.
std::string readResultText(const ReadResult& result);
std::string writeResultText(const WriteResult& result);
std::string flashResultText(const FlashResult& result);
std::string bandResultText(const BandResult& result);

}  // namespace qzt::cli
