#pragma once
// "backup:N" wherever a command reads a configuration: the N-th newest entry
// of the history in the working folder's backups (backup:1 the newest), as
// varnell-cli history numbers them. Resolved once, when the command starts,
// so a backup the command makes itself never shifts it. Never an output.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace qzt::cli {

// "backup:" and a number.
bool isBackupArgument(std::string_view text);

// An output name that would read as an entry: "backup:1", and the
// "backup:1-COM2" a run on several radios makes of it.
bool looksLikeBackupArgument(std::string_view text);

struct ConfigurationArgument {
    std::string file;  // the file to read: the text itself, or the entry's backup
    std::string name;  // how messages and pages name it: the text, or "backup:2"
    int exitCode = -1; // after a printed error: kExitUsage (no such entry), kExitContent (no plain file); else -1
};

// backup:N becomes its entry's file (with a note on standard error saying
// which); any other text stays as it is.
ConfigurationArgument resolveConfigurationArgument(const std::string& text);

// The same for a command's positional argument, replaced in place: -1, or
// the exit code after the printed error.
int resolveBackupArgument(QString& argument);

// N of backup:N, for history --keep; 0 when the text is no number of an entry.
int entryNumber(std::string_view text);

// The working folder's backups.
std::filesystem::path historyFolder();

}  // namespace qzt::cli
