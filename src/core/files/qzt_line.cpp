/*
 * Builds a .qzt line and takes a data byte's characters back out of one.
 */
#include "files/qzt_line.h"

#include "image/scanner_image.h"

namespace qzt {

std::string qztLine(int address, std::string_view data) {
    std::string line;
    line.reserve(kQztLineLength);
    line += "S113";
    line += hexWord(address);
    line += data;
    line += "AA";
    return line;
}

std::string qztByteText(std::string_view line, int j) {
    // A line that ends before the column gives an empty text instead of a throw from substr.
    const std::size_t at = qztByteColumn(j);
    return at < line.size() ? std::string(line.substr(at, 2)) : std::string();
}

}  // namespace qzt
