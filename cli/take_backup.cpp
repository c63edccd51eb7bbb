// The backup a write takes first, and the backup command's read.
#include <chrono>
#include <ctime>

#include "cli/commands.h"
#include "files/image_file.h"
#include "image/radio_models.h"

namespace qzt::cli {

std::filesystem::path defaultBackupFolder() { return std::filesystem::current_path() / "backups"; }

RadioResult takeBackup(RadioSession& session, const std::filesystem::path& folder, std::filesystem::path& file) {
    ScannerImage image;
    RadioResult read = session.read(image);
    if (read.exitCode != kExitDone) return RadioResult::failed(read.exitCode, "backup: " + read.summary);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const RadioModel* model = radioModelForCode(image[cell::RadioTypeCode]);
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    file = folder / (std::string(model ? model->modelNumber : "unknown") + "-" + stamp + ".qzt");
    if (FileResult saved = saveImageFile(file, image); !saved.ok)
        return RadioResult::failed(kExitContent, "backup not saved: " + saved.error);
    return RadioResult::done("backup in " + file.string());
}

}  // namespace qzt::cli
