// Any bytes as contact.txt: read from the file and from its content alike,
// with the general-value form of each line stable once applied.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/contact_file.h"
#include "support/fuzz_check.h"
#include "support/scratch_folder.h"

using namespace qzt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::writeScratchFile(kContactFileName, data, size);
    const auto read = readContactFile(input);
    if (size > kContactFile.maxBytes) {
        FUZZ_CHECK(!read.value && !read.error.empty());  // too large: refused with a reason
        return 0;
    }
    FUZZ_CHECK(read.error.empty());
    const auto& fromFile = read.value;
    const auto fromText = parseContacts(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(fromFile == fromText);
    if (!fromFile) return 0;

    contactLinesReplacePicture(*fromFile);
    for (const std::string& line : *fromFile) {
        const std::string general = generalValueText(line);
        FUZZ_CHECK(generalValueText(general) == general);
    }
    return 0;
}
