#pragma once
// A working directory as the program expects it at start-up: the four
// default configuration files and a Config.ini, in a fresh temporary folder
// that is removed again.
#include <filesystem>
#include <string>

#include "shared/temp_folder.h"

namespace qzt::bench {

class WorkFolder {
public:
    // Config.ini holds port 1, radio type radioType and band bandIndex.
    explicit WorkFolder(int radioType = 1, int bandIndex = 1);

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path file(const std::string& name) const { return folder_.file(name); }

private:
    testing::TempFolder folder_{"varnell-bench-"};
};

}  // namespace qzt::bench
