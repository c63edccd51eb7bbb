// Any bytes as a configuration file: read, unpacked into an image, and when
// the image can be saved, written and read back to the same cells.
#include <cstddef>
#include <cstdint>

#include "files/config_file.h"
#include "support/fuzz_check.h"
#include "support/scratch_folder.h"

using namespace qzt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::writeScratchFile("input.qzt", data, size);

    LineBuffer lines;
    if (!readLines(input, lines).ok) return 0;
    FUZZ_CHECK(lines.count() <= kMaxFileLines);

    // A previous image under the file: what the file does not reach stays.
    ScannerImage image;
    for (int k = 0; k < kImageCells; ++k) image[k] = "5A";
    const ScannerImage before = image;
    const FileResult unpacked = ExtractPackets16(lines, image);
    if (!unpacked.ok) {
        FUZZ_CHECK(!unpacked.error.empty());
        FUZZ_CHECK(image.cells == before.cells);  // a failed unpack changes nothing
        return 0;
    }
    const int reached = 16 * lines.count();
    for (int k = reached; k < kImageCells; ++k) FUZZ_CHECK(image[k] == "5A");

    LineBuffer saved;
    if (!buildLines(image, saved).ok) return 0;
    const auto output = fuzz::scratchFolder() / "output.qzt";
    FUZZ_CHECK(writeLines(output, saved).ok);

    LineBuffer reread;
    FUZZ_CHECK(readLines(output, reread).ok);
    FUZZ_CHECK(reread.count() == saved.count());
    ScannerImage again;
    FUZZ_CHECK(ExtractPackets16(reread, again).ok);
    const int written = 16 * saved.count();
    for (int k = 0; k < kImageCells; ++k) FUZZ_CHECK(again[k] == (k < written ? image[k] : std::string()));
    return 0;
}
