#pragma once
// Packets to the radio: 68 bytes each, address high, address low, 64 data
// bytes, CC, 0D. A packet whose first byte is 00 ends the table, so no block
// below 0100h can be sent.
#include <array>
#include <cstddef>
#include <cstdint>

#include "link/protocol_bytes.h"

namespace qzt {

struct ScannerImage;

constexpr int kPacketBytes = 68;
constexpr int kPacketDataBytes = 64;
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

// Whole 64-cell blocks of the image: cells 0..3455. The last 45 cells
// (3456..3500) are never sent, since a 55th packet would carry 19 bytes the
// image does not hold; the radio keeps its own values there.
constexpr int kImagePackets = 54;

// Cuts the image into packets from table.blockAddress on, one per 64 cells,
// up to the first block whose first cell is empty; an empty cell inside a
// block gives 00. Ends the table with a 00 first byte and leaves blockAddress
// after the last packet built. Returns the number of packets built.
int BuildPackets(const ScannerImage& image, PacketTable& table);

// The first cell BuildPackets would send that is not two hexadecimal digits,
// or -1: such a cell would reach the radio as a byte the image never held.
// Sixteen-cell lines after the last one whose first cell is filled are the
// end of a shorter file and go as 00 without complaint.
int firstMalformedPacketCell(const ScannerImage& image);

}  // namespace qzt
