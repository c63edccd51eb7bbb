#pragma once
// A year of backups in one folder, as the history benches list them.
#include <filesystem>

namespace qzt::bench {

constexpr int kYearOfBackups = 1000;

// A year of reads, writes and unsaved edits of two radios: each backup a
// small edit of the one before (a squelch, a channel, a tone), every tenth
// of the other model, a few writes that did not complete and a few kept.
// False when they could not be made.
bool fillWithYearOfBackups(const std::filesystem::path& folder);

}  // namespace qzt::bench
