/*
 * Turns a backup:N or backup:STAMP argument into the path of its history entry's file, and leaves
 * any other text as it is. resolveConfigurationArgument looks the text up in the working folder's
 * backups. When several entries share the name, the entry is missing, the backups folder has a
 * problem, or the file is not plain or not whole, it prints why and returns an exit code with an
 * empty file. resolveBackupArgument wraps it for a QString, converting through the local 8-bit
 * encoding.
 */
#include "cli/backup_argument.h"

#include "cli/exit_codes.h"
#include "cli/terminal_view.h"
#include "files/backups.h"
#include "files/whole_image.h"
#include "history/entry_names.h"
#include "image/number_reading.h"

namespace qzt::cli {

bool isBackupArgument(std::string_view text) { return isEntryName(text); }

// "backup:" and a digit: an entry's name, or the start of one.
bool looksLikeBackupArgument(std::string_view text) {
    constexpr std::string_view prefix = "backup:";
    // Example: "backup:3" passes, being longer than the prefix and with '3' a digit after it;
    // "backup:" alone and "backup:x" do not.
    return text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix && isDecimalDigit(text[prefix.size()]);
}

int resolveBackupArgument(QString& argument) {
    const ConfigurationArgument resolved = resolveConfigurationArgument(argument.toLocal8Bit().toStdString());
    // After an error that has already been printed, the argument is left unchanged.
    if (resolved.exitCode >= 0) return resolved.exitCode;
    argument = QString::fromLocal8Bit(resolved.file.c_str());
    return -1;
}

std::filesystem::path historyFolder() { return backupFolder(std::filesystem::current_path()); }

ConfigurationArgument resolveConfigurationArgument(const std::string& text) {
    const EntryLookup found = findEntry(historyFolder(), text);
    // Text that names no entry serves as both file and name, so plain paths and radio:PORT pass
    // through.
    if (!found.named) return {text, text, -1};
    if (!found.alike.empty()) {
        std::string numbers;
        // Lists each candidate, as in "backup:2, backup:5", so the user can pick one by number.
        for (const int number : found.alike) numbers += (numbers.empty() ? "backup:" : ", backup:") + std::to_string(number);
        printError(text + " names " + std::to_string(found.alike.size()) + " entries (" + numbers +
                   "): name one of them by its number. 'varnell-cli history' lists them.");
        return {"", text, kExitUsage};
    }
    if (!found.entry) {
        // A backups folder with a problem is reported before any claim that the entry is absent.
        if (const std::string problem = backupFolderProblem(historyFolder()); !problem.empty()) {
            printError("There is no " + text + ": " + problem);
            return {"", text, kExitUsage};
        }
        // With 4 entries this reads "the newest is backup:1, the oldest backup:4".
        const std::string held = found.entries == 0 ? "there are no backups in " + historyFolder().string()
                                                    : "the newest is backup:1, the oldest backup:" +
                                                          std::to_string(found.entries);
        printError("There is no " + text + ": " + held + ". 'varnell-cli history' lists them.");
        return {"", text, kExitUsage};
    }
    const BackupEntry& entry = *found.entry;
    const std::filesystem::path& file = entry.path;
    // The history lists such an entry as damaged; reading through it would show something else.
    if (!entry.regularFile) {
        printError(text + " (\"" + file.string() + "\") is not a plain file, so it cannot be read as a backup. "
                   "'varnell-cli history --all' lists it.");
        return {"", text, kExitContent};
    }
    // The history's rule: a backup cut short or damaged is no configuration to read.
    if (std::string damage; !isWholeConfigurationFile(file, damage)) {
        printError(text + " is a damaged entry: " + endSentence(damage) +
                   " 'varnell-cli history --all' lists the entries, damaged ones with what is wrong.");
        return {"", text, kExitContent};
    }
    printNote(text + " is " + file.string());
    return {file.string(), text, -1};
}

}  // namespace qzt::cli
