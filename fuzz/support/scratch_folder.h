#pragma once
// A folder of this fuzzing process for the files the readers and writers
// need; made on first use and removed when the process ends normally.
#include <filesystem>
#include <string>

namespace qzt::fuzz {

const std::filesystem::path& scratchFolder();

// Replaces the file name in the scratch folder with bytes.
std::filesystem::path writeScratchFile(const std::string& name, const unsigned char* data, std::size_t size);

// The file's whole content; empty when it cannot be read.
std::string readScratchFile(const std::filesystem::path& path);

}  // namespace qzt::fuzz
