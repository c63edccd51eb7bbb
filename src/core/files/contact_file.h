#pragma once
// contact.txt: three optional contact lines for the About window. Values are
// separated by commas or line ends, blanks before a value are skipped, and a
// value in double quotes may hold commas. The first two are general values:
// one that reads as a number is shown in plain decimal form ("007" -> "7").
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "files/file_reading.h"
#include "files/result.h"

namespace qzt {

inline constexpr const char* kContactFileName = "contact.txt";
// Three lines for labels of a small window, with room to spare.
inline constexpr FileKind kContactFile{"contact file", 4096};

using ContactLines = std::array<std::string, 3>;

// The three lines; nothing when the file is missing or holds fewer, which is
// no error: the window has its picture. An error says why a file that is
// there was refused.
Result<std::optional<ContactLines>> readContactFile(const std::filesystem::path& file);
std::optional<ContactLines> parseContacts(const std::string& content);

// A number's plain decimal form, or the text unchanged when it is no number.
std::string generalValueText(const std::string& value);

// The designed window keeps its picture when the first line starts "Contact".
bool contactLinesReplacePicture(const ContactLines& lines);

}  // namespace qzt
