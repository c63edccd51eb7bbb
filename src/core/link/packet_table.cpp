#include "link/packet_table.h"

#include "image/scanner_image.h"
#include "link/hex_text.h"

namespace qzt {

int BuildPackets(const ScannerImage& image, PacketTable& table) {
    int p = 0;
    for (; p < kImagePackets && p < kPacketTableSize - 1; ++p) {
        const int first = p * kPacketDataBytes;
        if (image[first].empty()) break;
        std::uint8_t data[kPacketDataBytes];
        for (int j = 0; j < kPacketDataBytes; ++j) data[j] = cellByte(image[first + j]);
        fillPacket(table.packets[static_cast<size_t>(p)], table.blockAddress, data);
        table.blockAddress = static_cast<std::uint16_t>(table.blockAddress + kPacketDataBytes);
    }
    table.packets[static_cast<size_t>(p)][0] = 0;
    return p;
}

int firstMalformedPacketCell(const ScannerImage& image) {
    constexpr int kLineCells = 16;
    int sent = 0;
    while (sent / kPacketDataBytes < kImagePackets && !image[sent].empty()) sent += kPacketDataBytes;
    // Lines past the last filled one are where a file ended: they go as 00,
    // as they always have. Up to it, every cell must be a byte.
    int end = sent;
    while (end > 0 && image[end - kLineCells].empty()) end -= kLineCells;
    for (int k = 0; k < end; ++k)
        if (!isWellFormedCell(image[k])) return k;
    return -1;
}

}  // namespace qzt
