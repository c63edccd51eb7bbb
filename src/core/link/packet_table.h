#pragma once
// Packets to the radio: 68 bytes each, address high, address low, 64 data
// bytes, CC, 0D. A packet whose first byte is 00 ends the table, so no block
// below 0100h can be sent.
#include <array>
#include <cstddef>
#include <cstdint>

#include "image/sent_cells.h"
#include "link/protocol_bytes.h"

namespace qzt {

struct ScannerImage;

constexpr int kPacketBytes = 68;
constexpr int kPacketTableSize = 251;  // packets 0..250

using Packet = std::array<std::uint8_t, kPacketBytes>;

struct PacketTable {
    std::array<Packet, kPacketTableSize> packets{};
    std::uint16_t blockAddress = 0;  // address of the next packet to build

    // Number of packets before the terminating one.
    int count() const {
        int n = 0;
        while (n < kPacketTableSize && packets[static_cast<size_t>(n)][0] != 0) ++n;
        return n;
    }
};

// Fills packet with the address, the 64 data bytes and the CC 0D trailer.
inline void fillPacket(Packet& packet, std::uint16_t address, const std::uint8_t* data) {
    packet[0] = static_cast<std::uint8_t>(address >> 8);
    packet[1] = static_cast<std::uint8_t>(address & 0xFF);
    for (int i = 0; i < kPacketDataBytes; ++i) packet[static_cast<size_t>(2 + i)] = data[i];
    packet[66] = protocol::kPacketTrailer;
    packet[67] = protocol::kPacketEnd;
}

// Cuts the image into packets from table.blockAddress on, one per 64 cells,
// up to the first block whose first cell is empty; an empty cell inside a
// block gives 00. Ends the table with a 00 first byte and leaves blockAddress
// after the last packet built. Returns the number of packets built.
int BuildPackets(const ScannerImage& image, PacketTable& table);

}  // namespace qzt
