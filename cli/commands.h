#pragma once
// The commands of varnell-cli, one file each (or one file for a close pair).
#include <QStringList>
#include <filesystem>

#include "cli/command_line.h"

namespace qzt::cli {

int runRead(const QStringList& arguments);
int runBackup(const QStringList& arguments);
int runWrite(const QStringList& arguments);
int runVerify(const QStringList& arguments);
int runDiff(const QStringList& arguments);
int runInfo(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runImport(const QStringList& arguments);
int runFlash(const QStringList& arguments);
int runBand(const QStringList& arguments);
int runPorts(const QStringList& arguments);
int runHistory(const QStringList& arguments);

// "backups" in the working folder, as the window keeps them.
std::filesystem::path defaultBackupFolder();

// Reads the radio and saves what it holds as a new backup in folder; file
// receives its path.
RadioResult takeBackup(RadioSession& session, const std::filesystem::path& folder, std::filesystem::path& file,
                       ScannerImage* held = nullptr);

// Keeps image as a sent backup in folder (none when folder is empty), writes
// it, and records beside that backup whether the write completed. A backup
// that cannot be made is told and never stops the write.
RadioResult writeKeepingWhatIsSent(RadioSession& session, const ScannerImage& image,
                                   const std::filesystem::path& folder);

// FILE for one radio, FILE with "-COMn" before its extension for each of several.
std::filesystem::path outputFor(const std::filesystem::path& file, const RadioTarget& target, bool several);

}  // namespace qzt::cli
