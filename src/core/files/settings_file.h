#pragma once
// Config.ini: the serial port, radio type and band of the last run, three
// numbers. Written as one value a line (" 1 ", "-1 ") with CR LF; read
// leniently: commas or line ends separate values, blanks around a value are
// skipped and anything after the third value is ignored.
#include <filesystem>
#include <string>

#include "files/file_reading.h"
#include "files/file_result.h"
#include "files/result.h"

namespace qzt {

inline constexpr const char* kSettingsFileName = "Config.ini";
// Three short numbers fill a few dozen bytes; this leaves room for blanks,
// blank lines and whatever follows the third value, and no more.
inline constexpr FileKind kSettingsFile{"settings file", 1024};

struct Settings {
    int portNumber = 1;
    int radioType = 1;
    int bandIndex = 1;
};

// Reads the file; a missing file, one that is no regular file or holds more
// than kSettingsFile allows, fewer than three values or a value that is not
// a whole number in range is an error, which names Config.ini and what is
// wrong. A leading UTF-8 byte order mark is skipped; line ends may be CR LF,
// LF or CR.
Result<Settings> readSettings(const std::filesystem::path& file);

// Parses the file's content; the same rules as readSettings.
Result<Settings> parseSettings(const std::string& content);

// The written form: three lines, each " n " or "-n ", CR LF after each.
std::string formatSettings(const Settings& settings);

// Replaces the file through replaceFileContents, so a failed write leaves
// the previous settings intact. Returns the reason on failure. A file that
// already holds the written form of these values is left as it is.
FileResult writeSettings(const std::filesystem::path& file, const Settings& settings);

}  // namespace qzt
