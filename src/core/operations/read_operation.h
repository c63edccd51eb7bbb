#pragma once
// Read Scanner as one sequence: the handshake, "02" CR, the packets with
// their progress, and the unpacking of a complete read into the image.
//
//   ReadResult read = readConfiguration(link, lines, image);
//   if (read.outcome == ReadOutcome::NoHandshake) tell...;
//
// Only a complete read reaches the image: half a radio's memory laid over
// another configuration would mix the two. The image keeps the cells past
// what the radio sent, so a caller that wants the radio's memory alone hands
// in a blank one. A port that fails raises PortError, the view left idle.
#include <string>

#include "files/line_buffer.h"
#include "image/scanner_image.h"
#include "link/transfer_outcome.h"

namespace qzt {

class ScannerLink;

ReadResult readConfiguration(ScannerLink& link, LineBuffer& lines, ScannerImage& image,
                             const std::string& caption = "Reading Scanner...");

}  // namespace qzt
