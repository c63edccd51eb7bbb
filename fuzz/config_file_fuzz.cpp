// Any bytes as a configuration file: read, unpacked into an image, and when
// the image can be saved, written and read back to the same cells. Input
// and output are memory files, read as any file is: no folder to update and
// no disk to sync on every input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/config_file.h"
#include "support/fuzz_check.h"
#include "support/memory_file.h"

using namespace qzt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::memoryFile(data, size);

    LineBuffer lines;
    const FileResult read = readLines(input, lines);
    // The file says what its bytes say: the reader refuses only lines too
    // many or too long, as cutting the bytes into lines does, and lines whose
    // addresses show one missing, doubled or out of order.
    LineBuffer split;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool splits = splitLines(bytes, input, split).ok;
    const bool inSequence = splits && checkLineAddresses(split, input).ok;
    FUZZ_CHECK(read.ok == (inSequence && size <= kConfigurationFile.maxBytes));
    if (!read.ok) return 0;
    FUZZ_CHECK(lines.lines == split.lines);
    FUZZ_CHECK(lines.count() <= kMaxFileLines);

    // A previous image under the file: what the file does not reach stays.
    static const std::string kPrevious = "5A";
    ScannerImage image;
    for (std::string& cell : image.cells) cell = kPrevious;
    const FileResult unpacked = ExtractPackets16(lines, image);
    const int reached = unpacked.ok ? 16 * lines.count() : 0;  // a failed unpack changes nothing
    FUZZ_CHECK(unpacked.ok != !unpacked.error.empty());
    for (int k = reached; k < kImageCells; ++k) FUZZ_CHECK(image[k] == kPrevious);
    if (!unpacked.ok) return 0;

    LineBuffer saved;
    if (!buildLines(image, saved).ok) return 0;
    // What writeLines hands the file writer, back through the reader. The
    // writer itself does the same whatever the bytes; its own tests keep it.
    const std::string written = joinLines(saved);
    const auto output = fuzz::memoryFile(reinterpret_cast<const unsigned char*>(written.data()), written.size());

    LineBuffer reread;
    FUZZ_CHECK(readLines(output, reread).ok);
    FUZZ_CHECK(reread.count() == saved.count());
    ScannerImage again;
    FUZZ_CHECK(ExtractPackets16(reread, again).ok);
    const int savedCells = 16 * saved.count();
    for (int k = 0; k < kImageCells; ++k) FUZZ_CHECK(again[k] == (k < savedCells ? image[k] : std::string()));
    return 0;
}
