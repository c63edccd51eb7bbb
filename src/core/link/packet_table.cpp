#include "link/packet_table.h"

#include "image/scanner_image.h"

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

}  // namespace qzt
