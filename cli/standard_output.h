#pragma once
// "-" as an output file: standard output, as other command-line tools take it.
#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_result.h"

namespace qzt::cli {

bool isStandardOutput(const std::filesystem::path& file);

// Writes every byte to standard output, or says why they did not all go.
FileResult writeStandardOutput(std::string_view bytes);

// The text with each line ended by CR LF, as the plan and configuration files are written.
std::string withCrLf(std::string_view text);

}  // namespace qzt::cli
