/*
 * Reads the radio into the line buffer. Only a complete read is unpacked into the image, and the
 * number of cells unpacked is stored in the result.
 */
#include "operations/read_operation.h"

#include "link/extract_packets.h"
#include "link/scanner_link.h"

namespace qzt {

ReadResult readConfiguration(ScannerLink& link, LineBuffer& lines, ScannerImage& image, const std::string& caption) {
    ReadResult result = link.ReadScanner(lines, caption);
    if (result.outcome == ReadOutcome::Complete) result.cellsRead = ExtractPackets64(lines, image);
    return result;
}

}  // namespace qzt
