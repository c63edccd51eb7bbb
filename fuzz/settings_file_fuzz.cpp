// Any bytes as Config.ini: read; what reads as settings is written in its
// own form and reads back as the same three values.
#include <cstddef>
#include <cstdint>

#include "files/settings_file.h"
#include "support/fuzz_check.h"
#include "support/scratch_folder.h"

using namespace qzt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::writeScratchFile(kSettingsFileName, data, size);
    const Result<Settings> read = readSettings(input);
    FUZZ_CHECK(read.ok == read.error.empty());
    if (!read.ok) return 0;

    const Settings& s = read.value;
    const auto output = fuzz::scratchFolder() / "written.ini";
    FUZZ_CHECK(writeSettings(output, s).ok);
    FUZZ_CHECK(fuzz::readScratchFile(output) == formatSettings(s));

    const Result<Settings> again = readSettings(output);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.value.portNumber == s.portNumber);
    FUZZ_CHECK(again.value.radioType == s.radioType);
    FUZZ_CHECK(again.value.bandIndex == s.bandIndex);
    return 0;
}
