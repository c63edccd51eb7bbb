// varnell-flashfile: makes a flash file from a binary firmware image, or
// checks one and says why it would be refused.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/file_reading.h"
#include "files/result.h"
#include "firmware/flash_file.h"

namespace {

// These are the exit statuses the help text promises: 0, 1 and 2.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: varnell-flashfile IMAGE.bin --version VERSION -o qztflash.dat\n"
    "       varnell-flashfile --check FILE\n"
    "       varnell-flashfile --help\n";

const char kHelp[] =
    "\n"
    "Makes a flash file for the QZT scanners from a binary firmware image of at\n"
    "most 12288 bytes (radio addresses D000 to FFFF, sixteen bytes a line, the\n"
    "last line padded with zero bytes), or checks an existing flash file.\n"
    "\n"
    "  IMAGE.bin          the firmware image; its bytes 0 to 5 and bytes 14 and 15\n"
    "                     of its last sixteen-byte line are reserved: they receive\n"
    "                     the marker A5, the version and the check value\n"
    "  --version VERSION  five printable characters, e.g. \"1.03 \"\n"
    "  -o FILE            the flash file to write (replaced whole or not at all)\n"
    "  --check FILE       prints whether FILE is valid and, if not, why: the line,\n"
    "                     the value found and the value computed\n"
    "\n"
    "Exit status: 0 done or valid, 1 failed or invalid, 2 wrong usage.\n";

// Prints the problem followed by the usage text to stderr and returns the usage status, so that
// callers can simply return its result.
int usage(const std::string& problem) {
    std::cerr << "varnell-flashfile: " << problem << "\n" << kUsage;
    return kExitUsage;
}

// A file must pass two steps: reading within the flash file limits, then checking the line
// contents. Only a file that passes both is rebuilt into packets to report its address range.
int check(const std::filesystem::path& file) {
    qzt::LineBuffer lines;
    if (qzt::FileResult read = qzt::readLines(file, lines, qzt::kFlashFile); !read.ok) {
        std::cout << file.string() << ": invalid: " << read.error << "\n";
        return kExitFailed;
    }
    if (qzt::FileResult checked = qzt::checkFlashLines(lines); !checked.ok) {
        std::cout << file.string() << ": invalid: " << checked.error << "\n";
        return kExitFailed;
    }
    qzt::PacketTable table;
    const int packets = qzt::buildFlashPackets(lines, table);
    // This is the first address of the last packet; for example, with 3 packets it is
    // kFlashBaseAddress plus twice kPacketDataBytes.
    const int lastAddress = qzt::kFlashBaseAddress + (packets - 1) * qzt::kPacketDataBytes;
    std::cout << file.string() << ": valid: version \"" << qzt::flashVersion(lines) << "\", "
              << lines.count() << " lines, " << packets << " packets D000 to " << std::hex
              << std::uppercase << lastAddress << "\n";
    return kExitOk;
}

using Firmware = std::vector<std::uint8_t>;

qzt::Result<Firmware> readImage(const std::filesystem::path& file) {
    constexpr qzt::FileKind kFirmwareImage{"firmware image", qzt::kMaxFlashImageBytes};
    const qzt::Result<qzt::FileBytes> read = qzt::readBoundedFile(file, kFirmwareImage);
    if (!read.ok) return qzt::Result<Firmware>::failure(read.error);
    // A file larger than the limit is refused outright rather than truncated.
    if (read.value.overLimit) {
        return qzt::Result<Firmware>::failure(file.string() + " holds more than " +
                                              std::to_string(qzt::kMaxFlashImageBytes) +
                                              " bytes, more than D000 to FFFF holds");
    }
    return qzt::Result<Firmware>::success(Firmware(read.value.bytes.begin(), read.value.bytes.end()));
}

// Names the reserved bytes whose image values the format replaced.
void warnAboutReplacedBytes(const Firmware& image, const qzt::LineBuffer& lines) {
    qzt::PacketTable table;
    qzt::buildFlashPackets(lines, table);
    // With the sixteen-byte lines the help describes, a 100-byte image has its last line at index
    // 6, which makes 110 and 111 its reserved positions; both lie past the end and are skipped
    // below.
    const size_t lastLine = (image.size() - 1) / qzt::kFlashLineBytes;
    const size_t reserved[] = {0, 1, 2, 3, 4, 5, lastLine * qzt::kFlashLineBytes + 14,
                               lastLine * qzt::kFlashLineBytes + 15};
    for (size_t at : reserved) {
        // Positions past the image are padding, so no image byte was replaced there.
        if (at >= image.size()) continue;
        const auto& packet = table.packets[at / qzt::kPacketDataBytes];
        // The packets are rebuilt from the written lines. Image byte at lands at offset at %
        // kPacketDataBytes of packet at / kPacketDataBytes, after the two bytes that lead each
        // packet entry.
        if (packet[2 + at % qzt::kPacketDataBytes] != image[at])
            std::cerr << "varnell-flashfile: note: image byte " << at
                      << " replaced by the marker, version or check value\n";
    }
}

int make(const std::filesystem::path& imageFile, const std::string& version,
         const std::filesystem::path& output) {
    const qzt::Result<Firmware> read = readImage(imageFile);
    if (!read.ok) {
        std::cerr << "varnell-flashfile: " << read.error << "\n";
        return kExitFailed;
    }
    const Firmware& image = read.value;
    qzt::LineBuffer lines;
    qzt::FileResult result = qzt::buildFlashLines(image, version, lines);
    // The file is written only if the lines were built; a failure in either step leads to the same
    // error report.
    if (result.ok) result = qzt::writeLines(output, lines);
    if (!result.ok) {
        std::cerr << "varnell-flashfile: " << result.error << "\n";
        return kExitFailed;
    }
    // The notes come only after the file is written, and they do not change the exit status.
    warnAboutReplacedBytes(image, lines);
    std::cout << "wrote " << output.string() << ": version \"" << version << "\", " << lines.count()
              << " lines, check value " << qzt::flashCheckValue(lines, lines.count()) << "\n";
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::string image, version, output, checkFile;
    bool haveVersion = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Records whether a next argument exists that an option can take as its value.
        const bool hasValue = i + 1 < argc;
        // --help wins wherever it appears, as long as no earlier argument has already ended
        // parsing with a usage error.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << kHelp;
            return kExitOk;
        } else if (arg == "--check") {
            if (!hasValue) return usage("--check needs a file");
            checkFile = argv[++i];
        } else if (arg == "--version") {
            if (!hasValue) return usage("--version needs a text");
            version = argv[++i];
            haveVersion = true;
        } else if (arg == "-o") {
            if (!hasValue) return usage("-o needs a file");
            output = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (image.empty()) {
            image = arg;
        } else {
            return usage("more than one image: " + arg);
        }
    }

    // --check excludes every argument used for making a file.
    if (!checkFile.empty()) {
        if (!image.empty() || haveVersion || !output.empty())
            return usage("--check takes no image, --version or -o");
        return check(checkFile);
    }
    if (image.empty()) return usage("no image given");
    // haveVersion, rather than an empty string, marks the option as given, so --version "" is
    // passed on instead of being reported as missing.
    if (!haveVersion) return usage("--version is required");
    if (output.empty()) return usage("-o is required");
    return make(image, version, output);
}
