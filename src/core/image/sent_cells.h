#pragma once
// Which cells of the image a write sends, and as which bytes: whole blocks of
// 64 cells from cell 0 on, one block a packet. The link cuts these blocks into
// its packets; comparing images and checking one before it is sent need only
// the cells.
#include <cstdint>
#include <string>

namespace qzt {

struct ScannerImage;

constexpr int kPacketDataBytes = 64;

// Whole 64-cell blocks of the image: cells 0..3455. The last 45 cells
// (3456..3500) are never sent, since a 55th packet would carry 19 bytes the
// image does not hold; the radio keeps its own values there.
constexpr int kImagePackets = 54;

// The byte a cell stands for: its leading hex digits (upper or lower case),
// 00 for an empty cell or one that starts with anything else.
std::uint8_t cellByte(const std::string& cell);

// The cells a write of image sends: whole blocks of 64 from cell 0 up to the
// first block whose first cell is empty, at most cells 0..3455. A
// configuration file of 201 lines gives 3264 (cells 0..3263).
int sentCellCount(const ScannerImage& image);

// The first cell a write would send that is not two hexadecimal digits,
// or -1: such a cell would reach the radio as a byte the image never held.
// Sixteen-cell lines after the last one whose first cell is filled are the
// end of a shorter file and go as 00 without complaint.
int firstMalformedPacketCell(const ScannerImage& image);

}  // namespace qzt
