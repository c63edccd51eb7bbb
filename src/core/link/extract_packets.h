#pragma once
// The read's packet lines into the image.
#include "files/line_buffer.h"
#include "image/scanner_image.h"

namespace qzt {

constexpr int kMaxReadPackets = 101;  // lines 0..100
constexpr int kPacketTextLength = 136;  // 68 bytes as hex text

// Line i (up to the first empty one, at most 101 lines) fills cells 64i to
// 64i+63 from its characters 5..132 (1-based), the packet's 64 data bytes.
// A short line gives empty cells for the pairs it lacks. Stops at cell 3500:
// a radio that sends more than the image holds changes nothing beyond it.
// Returns the number of cells written.
int ExtractPackets64(const LineBuffer& lines, ScannerImage& image);

}  // namespace qzt
