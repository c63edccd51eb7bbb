#include "support/work_folder.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "files/config_file.h"
#include "files/settings_file.h"

namespace qzt::bench {

namespace fs = std::filesystem;

WorkFolder::WorkFolder(int radioType, int bandIndex) {
    std::string pattern = (fs::temp_directory_path() / "varnell-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    for (int type = 1; type <= 4; ++type) {
        const std::string name = defaultFileName(type);
        fs::copy_file(fs::path(QZT_DATA_DIR) / name, path_ / name);
    }
    if (auto error = writeSettings(path_ / kSettingsFileName, Settings{1, radioType, bandIndex}))
        throw std::runtime_error(*error);
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace qzt::bench
