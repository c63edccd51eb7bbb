#include "image/sent_cells.h"

#include "image/scanner_image.h"

namespace qzt {

std::uint8_t cellByte(const std::string& cell) {
    return static_cast<std::uint8_t>(cellValue(cell.substr(0, 2)));
}

int sentCellCount(const ScannerImage& image) {
    int sent = 0;
    while (sent / kPacketDataBytes < kImagePackets && !image[sent].empty()) sent += kPacketDataBytes;
    return sent;
}

int firstMalformedPacketCell(const ScannerImage& image) {
    constexpr int kLineCells = 16;
    // Lines past the last filled one are where a file ended: they go as 00,
    // as they always have. Up to it, every cell must be a byte.
    int end = sentCellCount(image);
    while (end > 0 && image[end - kLineCells].empty()) end -= kLineCells;
    for (int k = 0; k < end; ++k)
        if (!isWellFormedCell(image[k])) return k;
    return -1;
}

}  // namespace qzt
