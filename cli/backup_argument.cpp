#include "cli/backup_argument.h"

#include "cli/exit_codes.h"
#include "cli/terminal_view.h"
#include "files/backups.h"
#include "files/whole_image.h"
#include "history/history_list.h"

namespace qzt::cli {

namespace {

constexpr std::string_view kPrefix = "backup:";

bool startsWithEntry(std::string_view text, std::size_t& digits) {
    if (text.substr(0, kPrefix.size()) != kPrefix) return false;
    digits = 0;
    while (kPrefix.size() + digits < text.size() && text[kPrefix.size() + digits] >= '0' &&
           text[kPrefix.size() + digits] <= '9')
        ++digits;
    return digits > 0;
}

}  // namespace

bool isBackupArgument(std::string_view text) {
    std::size_t digits = 0;
    return startsWithEntry(text, digits) && kPrefix.size() + digits == text.size();
}

bool looksLikeBackupArgument(std::string_view text) {
    std::size_t digits = 0;
    return startsWithEntry(text, digits);
}

int resolveBackupArgument(QString& argument) {
    const ConfigurationArgument resolved = resolveConfigurationArgument(argument.toLocal8Bit().toStdString());
    if (resolved.exitCode >= 0) return resolved.exitCode;
    argument = QString::fromLocal8Bit(resolved.file.c_str());
    return -1;
}

int entryNumber(std::string_view text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    return std::stoi(std::string(text));
}

std::filesystem::path historyFolder() { return backupFolder(std::filesystem::current_path()); }

ConfigurationArgument resolveConfigurationArgument(const std::string& text) {
    if (!isBackupArgument(text)) return {text, text, -1};
    const int number = entryNumber(text.substr(kPrefix.size()));
    const std::vector<BackupEntry> files = historyFiles(historyFolder());
    if (number < 1 || number > static_cast<int>(files.size())) {
        if (const std::string problem = backupFolderProblem(historyFolder()); !problem.empty()) {
            printError("There is no " + text + ": " + problem);
            return {"", text, kExitUsage};
        }
        const std::string held = files.empty() ? "there are no backups in " + historyFolder().string()
                                               : "the newest is backup:1, the oldest backup:" +
                                                     std::to_string(files.size());
        printError("There is no " + text + ": " + held + ". 'varnell-cli history' lists them.");
        return {"", text, kExitUsage};
    }
    const BackupEntry& entry = files[static_cast<std::size_t>(number) - 1];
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
