#pragma once
// One line of a .qzt file, shaped like an S1 record:
//
//   S113 C200 A5 30 ... (sixteen bytes as 32 hex digits) AA
//   1    5    9                                         41   (characters, from 1)
//
// Configuration files, flash files and the simulated radio's memory file all
// use it. Readers take the data characters only; the line's position, not
// its address field, decides where its bytes belong.
#include <cstddef>
#include <string>
#include <string_view>

namespace qzt {

constexpr int kQztLineBytes = 16;
constexpr int kQztLineLength = 42;  // as written, without the line end

// 0-based column of the first character of data byte j.
constexpr std::size_t qztByteColumn(int j) { return 8 + 2 * static_cast<std::size_t>(j); }

// "S113" + the low 16 bits of address as four upper-case hex digits + data + "AA".
// data is the 32 hex digits of the sixteen bytes, written as given.
std::string qztLine(int address, std::string_view data);

// The characters of data byte j that line has: two, one (a short line) or none.
std::string qztByteText(std::string_view line, int j);

}  // namespace qzt
