/*
 * Copies the hex text of the read's packet lines into image cells, two characters per cell,
 * skipping each line's first four characters. It goes line by line until an empty line, the line
 * limit or the last cell.
 */
#include "link/extract_packets.h"

#include "link/packet_table.h"

namespace qzt {

int ExtractPackets64(const LineBuffer& lines, ScannerImage& image) {
    int k = 0;
    for (int i = 0; i < kMaxReadPackets; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) break;
        for (int j = 0; j < kPacketDataBytes; ++j) {
            // Checked before each write, so the last cell is still written and the count ends one
            // past it.
            if (k > kLastCell) return k;
            const std::size_t at = static_cast<std::size_t>(4 + 2 * j);  // 1-based 5, 7, ...
            image[k] = at < line.size() ? line.substr(at, 2) : std::string();
            ++k;
        }
    }
    return k;
}

}  // namespace qzt
