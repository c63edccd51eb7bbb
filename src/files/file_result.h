#pragma once
// The outcome of reading, unpacking or writing a file: ok, or why not in
// words for the user.
#include <string>
#include <utility>

namespace qzt {

struct FileResult {
    bool ok = true;
    std::string error;  // what went wrong, for the user; empty when ok
    static FileResult failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace qzt
