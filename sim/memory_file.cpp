#include "sim/memory_file.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "link/hex_text.h"
#include "sim/simulated_radio.h"

namespace qzt::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLineBytes = 16;
constexpr std::size_t kDataStart = 8;  // characters 9..40 (1-based)

MemoryFileResult replaceAtomically(const fs::path& path, const std::string& contents) {
    fs::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return {false, "cannot create " + temporary.string()};
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.flush();
        if (!out) return {false, "cannot write " + temporary.string()};
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return {false, "cannot replace " + path.string() + ": " + ec.message()};
    }
    return {};
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<Bytes> readConfigurationFile(const fs::path& path, std::size_t maxBytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    Bytes bytes;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;  // an empty line ends the content, as for the tool
        if (bytes.size() + kLineBytes > maxBytes) {
            error = path.string() + ": more lines than the configuration memory holds";
            return std::nullopt;
        }
        if (line.size() < kDataStart + 2 * kLineBytes) {
            error = path.string() + ": line " + std::to_string(lineNumber) + " is too short";
            return std::nullopt;
        }
        for (std::size_t j = 0; j < kLineBytes; ++j) {
            const std::string pair = line.substr(kDataStart + 2 * j, 2);
            if (!isHex(pair[0]) || !isHex(pair[1])) {
                error = path.string() + ": line " + std::to_string(lineNumber) + " holds \"" + pair +
                        "\" where a hex byte belongs";
                return std::nullopt;
            }
            bytes.push_back(cellByte(pair));
        }
    }
    return bytes;
}

MemoryFileResult writeConfigurationFile(const fs::path& path, const Bytes& fromC200) {
    std::string contents;
    char address[8];
    for (std::size_t at = 0; at < fromC200.size(); at += kLineBytes) {
        std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(kConfigStart + at) & 0xFFFF);
        Bytes line(kLineBytes, 0xFF);
        for (std::size_t j = 0; j < kLineBytes && at + j < fromC200.size(); ++j) line[j] = fromC200[at + j];
        contents += "S113";
        contents += address;
        contents += hexText(line);
        contents += "AA\r\n";
    }
    return replaceAtomically(path, contents);
}

MemoryFileResult writeBinaryFile(const fs::path& path, const Bytes& bytes) {
    return replaceAtomically(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace qzt::sim
