#pragma once
// Texts cut to a limit in bytes end at a character boundary, so a note or a
// quoted value never ends in half a UTF-8 character (shown as "?").
#include <cstddef>
#include <string>

namespace qzt {

// The longest start of text of at most maxBytes bytes that splits no UTF-8
// character; bytes that are no UTF-8 are cut where they stand.
std::string utf8Prefix(const std::string& text, std::size_t maxBytes);

}  // namespace qzt
