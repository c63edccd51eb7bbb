#pragma once
// "backup:N" wherever a command reads a configuration: the N-th newest entry
// of the history in the working folder's backups (backup:1 the newest), as
// varnell-cli history numbers them, or the entry of a stamp, the name that
// stays (history/entry_names.h). Resolved once, when the command starts, so
// a backup the command makes itself never shifts it. Never an output.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace qzt::cli {

// "backup:" and a number or a stamp.
bool isBackupArgument(std::string_view text);

// An output name that would read as an entry: "backup:1", and the
// "backup:1-COM2" a run on several radios makes of it.
bool looksLikeBackupArgument(std::string_view text);

struct ConfigurationArgument {
    std::string file;  // the file to read: the text itself, or the entry's backup
    std::string name;  // how messages and pages name it: the text, or "backup:2"
    int exitCode = -1; // after a printed error: kExitUsage (no such entry), kExitContent (no plain file); else -1
};

// backup:N (or backup:STAMP) becomes its entry's file (with a note on
// standard error saying which); any other text stays as it is.
ConfigurationArgument resolveConfigurationArgument(const std::string& text);

// The same for a command's positional argument, replaced in place: -1, or
// the exit code after the printed error.
int resolveBackupArgument(QString& argument);

// The working folder's backups.
std::filesystem::path historyFolder();

}  // namespace qzt::cli
