/*
 * Copies the default files of types 1 to 4 from QZT_DATA_DIR into the fresh folder, then writes
 * its settings file.
 */
#include "support/work_folder.h"

#include <stdexcept>

#include "files/config_file.h"
#include "files/settings_file.h"

namespace qzt::bench {

namespace fs = std::filesystem;

WorkFolder::WorkFolder(int radioType, int bandIndex) {
    for (int type = 1; type <= 4; ++type) {
        const std::string name = defaultFileName(type);
        fs::copy_file(fs::path(QZT_DATA_DIR) / name, path() / name);
    }
    const FileResult written = writeSettings(path() / kSettingsFileName, Settings{1, radioType, bandIndex});
    // A failed settings write becomes an exception carrying its error text.
    if (!written.ok) throw std::runtime_error(written.error);
}

}  // namespace qzt::bench
