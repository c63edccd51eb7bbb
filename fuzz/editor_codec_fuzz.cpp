// Any configuration file that Open accepts, decoded into the editor and
// encoded back as Save As and Write do: encoding is stable, so decoding and
// encoding the result again changes no cell. The first byte picks the image
// under the file (empty, 00 or FF cells) and the band the window has when
// the image names none; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/config_file.h"
#include "image/radio_models.h"
#include "image/channel_math.h"
#include "image/configuration.h"
#include "support/fuzz_check.h"

using namespace qzt;

namespace {

ScannerImage imageUnderTheFile(int kind) {
    static const char* const fills[] = {"", "00", "FF"};
    ScannerImage image;
    for (std::string& cell : image.cells) cell = fills[kind];
    return image;
}

// What Save As and Write store: the editor's fields encoded into the image.
ScannerImage encoded(const ScannerImage& image, int bandIndex) {
    Configuration fields = decodeConfiguration(image);
    fields.bandIndex = bandIndex;
    ScannerImage result = image;
    FUZZ_CHECK(encodeConfiguration(fields, result) == EncodeResult::Ok);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int windowBand = data[0] % kBandCount;
    const int underneath = (data[0] / kBandCount) % 3;

    LineBuffer lines;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!splitLines(text, "input.qzt", lines).ok) return 0;
    ScannerImage image = imageUnderTheFile(underneath);
    if (!ExtractPackets16(lines, image).ok || !image.isValid()) return 0;

    // The window selects the band the image names, and keeps its own otherwise.
    const int bandIndex = selectionsFromImage(image).bandIndex.value_or(windowBand);
    const ScannerImage once = encoded(image, bandIndex);
    FUZZ_CHECK(selectionsFromImage(once).bandIndex == bandIndex);
    const ScannerImage twice = encoded(once, bandIndex);
    for (int k = 0; k < kImageCells; ++k) {
        if (twice[k] != once[k]) {
            std::fprintf(stderr, "cell %d: \"%s\" after one encoding, \"%s\" after two\n", k, once[k].c_str(),
                         twice[k].c_str());
        }
        FUZZ_CHECK(twice[k] == once[k]);
    }
    return 0;
}
