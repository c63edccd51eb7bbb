#pragma once
// A working directory as the program expects it at start-up: the four
// default configuration files and a Config.ini, in a fresh temporary folder
// that is removed again.
#include <filesystem>
#include <string>

namespace qzt::bench {

class WorkFolder {
public:
    // Config.ini holds port 1, radio type radioType and band bandIndex.
    explicit WorkFolder(int radioType = 1, int bandIndex = 1);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace qzt::bench
