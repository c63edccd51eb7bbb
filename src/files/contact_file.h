#pragma once
// contact.txt: three optional contact lines for the About window. Values are
// separated by commas or line ends, blanks before a value are skipped, and a
// value in double quotes may hold commas. The first two are general values:
// one that reads as a number is shown in plain decimal form ("007" -> "7").
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace qzt {

inline constexpr const char* kContactFileName = "contact.txt";

using ContactLines = std::array<std::string, 3>;

// The three lines, or nothing when the file is missing or holds fewer.
std::optional<ContactLines> readContactFile(const std::filesystem::path& file);
std::optional<ContactLines> parseContacts(const std::string& content);

// A number's plain decimal form, or the text unchanged when it is no number.
std::string generalValueText(const std::string& value);

// The designed window keeps its picture when the first line starts "Contact".
bool contactLinesReplacePicture(const ContactLines& lines);

}  // namespace qzt
