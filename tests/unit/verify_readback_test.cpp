// A write, a read-back and the comparison over the cells the write sent:
// what a verify does, against a simulated radio that stores a byte wrong.
#include <gtest/gtest.h>

#include <memory>

#include "files/config_file.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "image/image_compare.h"
#include "link/extract_packets.h"
#include "link_session.h"
#include "support/default_images.h"

namespace qzt::test {
namespace {

// Reads the default data file and re-encodes it with one tone changed, so the image differs from a
// blank one in a cell the verify tests can corrupt and name; band index 1 selects the list in
// which channel 0400 is the second channel.
ScannerImage fileImage() {
    ScannerImage image = fixtures::imageOfDataFile("default_9160UHF.qzt");
    // Channel 0400, the second of the list, on 88.5 (code 08): cell 912.
    Configuration fields = decodeConfiguration(image);
    fields.tones[400] = static_cast<std::uint8_t>(toneCodeFor(" 88.5"));
    fields.bandIndex = 1;
    // If the encode fails, the returned image lacks the tone, and the corrupted-byte test would
    // compare the wrong value.
    EXPECT_EQ(encodeConfiguration(fields, image), EncodeResult::Ok);
    return image;
}

// Runs the verify sequence in order: a ping that must answer 06, a write, a full read into a line
// buffer, unpacking of the 64-byte packets into an image, and a comparison.
ImageComparison writeThenVerify(LinkSession& s, const ScannerImage& file) {
    EXPECT_EQ(s.ping(), "06");
    EXPECT_EQ(s.write(file), WriteOutcome::Completed) << s.transcript();
    const auto lines = std::make_unique<LineBuffer>();
    EXPECT_EQ(s.read(*lines), ReadOutcome::Complete) << s.transcript();
    ScannerImage radio;
    ExtractPackets64(*lines, radio);
    // Only the cells the write sends are compared, and their count comes from the file image, not
    // from the radio's.
    return compareImages(radio, file, sentCellCount(file));
}

TEST(VerifyReadBack, AnUntouchedWriteReadsBackTheSame) {
    LinkSession s;
    const ImageComparison comparison = writeThenVerify(s, fileImage());
    EXPECT_EQ(comparison.comparedCells, 3264);
    // gtest builds the streamed message only on failure, so front() is reached only when at least
    // one cell differs.
    EXPECT_TRUE(comparison.same()) << cellDifferenceLine(comparison.cells.front(), "radio", "file");
}

TEST(VerifyReadBack, ACorruptedByteIsFoundAndNamed) {
    LinkSession s;
    // Cell 912 lies in packet 912 / 64 = 14 at byte 912 % 64 = 16; reading back 09 for 08 turns
    // 88.5 into 91.5.
    s.radio.addFault(sim::Fault::corrupt(912 / 64, 912 % 64));
    const ImageComparison comparison = writeThenVerify(s, fileImage());
    ASSERT_EQ(comparison.cells.size(), 1u);
    EXPECT_EQ(cellDifferenceLine(comparison.cells[0], "radio", "file"), "channel 2 (0400) tone: radio 09, file 08");
    ASSERT_EQ(comparison.fields.size(), 1u);
    EXPECT_EQ(fieldDifferenceLine(comparison.fields[0], "in the scanner", "in the editor"),
              "Channel 0400: tone 91.5 in the scanner, 88.5 in the editor");
}

TEST(VerifyReadBack, TheDefaultOffsetIsThePacketsFirstDataByte) {
    LinkSession s;
    // The fault text gives only a packet, so the default byte is hit; in packet 0 that is the
    // validity mark, read back as A4 for A5.
    s.radio.addFault(*sim::parseFault("corrupt:0").fault);
    const ImageComparison comparison = writeThenVerify(s, fileImage());
    ASSERT_EQ(comparison.cells.size(), 1u);
    EXPECT_EQ(cellDifferenceLine(comparison.cells[0], "radio", "file"), "validity mark: radio A4, file A5");
}

}  // namespace
}  // namespace qzt::test
