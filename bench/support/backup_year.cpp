/*
 * Builds kYearOfBackups backups in one folder from the two default images. Each backup decodes the
 * current image, makes a small edit, encodes it back into the same image and saves it, so every
 * edit builds on the last one of that model.
 */
#include "support/backup_year.h"

#include <string>

#include "files/backup_sidecars.h"
#include "files/backups.h"
#include "files/image_file.h"
#include "image/channel_numbers.h"
#include "image/configuration.h"

namespace qzt::bench {

namespace fs = std::filesystem;

bool fillWithYearOfBackups(const fs::path& folder) {
    ScannerImage uhf;
    ScannerImage vhf;
    if (!loadImageFile(fs::path(QZT_DATA_DIR) / "default_9160UHF.qzt", uhf).ok) return false;
    if (!loadImageFile(fs::path(QZT_DATA_DIR) / "default_9140VHF.qzt", vhf).ok) return false;
    const BackupKind kinds[] = {BackupKind::Read, BackupKind::Sent, BackupKind::Unsaved};
    for (int i = 0; i < kYearOfBackups; ++i) {
        // The image is taken by reference, so edits persist: i = 9, 19, …, 999 (100 backups) use
        // the VHF image, and the rest use the UHF one.
        ScannerImage& image = i % 10 == 9 ? vhf : uhf;
        Configuration fields = decodeConfiguration(image);
        fields.bandIndex = i % 10 == 9 ? 0 : 1;
        fields.squelchSetting = std::to_string(i % 9);
        fields.tones[static_cast<std::size_t>(i % 2400)] = static_cast<std::uint8_t>(i % 100 + 1);
        // The channel count cycles: i % 3 == 0 adds a channel while fewer than 50, 1 removes the
        // first, 2 leaves them.
        if (i % 3 == 0 && fields.channels.size() < 50) fields.channels.push_back(channelNumberText(i % 2400));
        if (i % 3 == 1 && !fields.channels.empty()) fields.channels.erase(fields.channels.begin());
        encodeConfiguration(fields, image);
        // The month runs 1 to 10 (i = 999 gives 10), the day 1 to 28, and the second 0 to 58.
        const BackupTime time{2025, 1 + i / 100, 1 + i % 28, i % 24, i % 60, i % 59};
        const auto saved = saveBackup(folder, image, kinds[i % 3], time);
        if (!saved.ok) return false;
        // Only Sent backups get an outcome; false for i = 1, 31, …, 991, that is 34 of them.
        if (i % 3 == 1) recordWriteOutcome(saved.value, i % 30 != 1);
        // i = 0, 100, …, 900: ten backups are marked kept.
        if (i % 100 == 0) markBackupKept(saved.value, "before change " + std::to_string(i));
    }
    return true;
}

}  // namespace qzt::bench
