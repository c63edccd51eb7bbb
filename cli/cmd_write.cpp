// write and verify: the configuration file to the radio, with a backup of
// what the radio held and a read-back that proves the write.
#include <cstdio>

#include "cli/backup_argument.h"
#include "cli/command_files.h"
#include "cli/commands.h"
#include "cli/image_to_send.h"
#include "files/image_file.h"
#include "image/image_compare.h"
#include "image/model_match.h"
#include "image/send_check.h"

namespace qzt::cli {

namespace {

// Caps only the lines printed for one radio; the failure summary still counts every differing cell
// from comparison.cells.
constexpr std::size_t kMaxListedDifferences = 20;

// The read-back compared with what the write sends, cell by cell, over the
// cells the file holds: counted as diff counts them.
RadioResult verifyRadio(RadioSession& session, const ScannerImage& sent, int mismatchCode) {
    VerifyResult verified;
    // The read-back result tells whether reading worked at all; verified.comparison is used only
    // when it did.
    RadioResult read = session.verify(sent, verified);
    if (read.exitCode != kExitDone) {
        // A failed read-back keeps its own exit code. The new result is built from code and text
        // alone, so stopped is copied across, letting runWrite tell a user's stop from a failure.
        RadioResult failed = RadioResult::failed(read.exitCode, "verify: " + read.summary);
        failed.stopped = read.stopped;
        return failed;
    }
    const ImageComparison& comparison = verified.comparison;
    if (comparison.same()) {
        return RadioResult::done("the scanner holds the file (" + std::to_string(comparison.comparedCells) +
                                 " cells compared)");
    }
    std::vector<std::string> lines;
    // Each differing cell becomes one line, with the radio's side named before the file's.
    for (const CellDifference& difference : comparison.cells)
        lines.push_back(cellDifferenceLine(difference, "radio", "file"));
    for (const std::string& line : limitedLines(lines, kMaxListedDifferences))
        printNote(session.target().name + ": " + line);
    // The caller chooses the code: write passes kExitVerifyMismatch (4) and verify passes
    // kExitContent (1), so a script can tell "written but differs" from "differs".
    return RadioResult::failed(mismatchCode, std::to_string(comparison.cells.size()) +
                                                 " cells differ between the scanner and the file");
}

// For a command the user copies into the shell.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Each embedded quote closes the quoting, adds an escaped quote and reopens, so the text it's
    // becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// "Then" only where a first step was told. A backup is named only when a
// write would take it: an erased radio's holds no configuration.
std::string restoreAdvice(const RadioTarget& target, const std::filesystem::path& backup, const ScannerImage& held,
                          bool afterAStep) {
    // An empty path means no backup was taken (--no-backup), so there is nothing to advise.
    if (backup.empty()) return "";
    // The backup is run through the same check a write applies, so the advice never offers a
    // command that would be refused. NotValid means the radio held no configuration before the
    // write.
    if (const SendCheck check = checkImageToSend(held); !check.ok()) {
        if (check.problem == SendCheck::Problem::NotValid)
            return " The scanner held no configuration before the write (its backup " + backup.string() +
                   " holds none), so there is nothing to restore: write a configuration file to it.";
        return " Its backup " + backup.string() + " cannot be written back: " + check.reason;
    }
    // A numbered port is given by its name as it stands; a device path is quoted since it may hold
    // spaces or shell characters.
    const std::string port = target.portNumber ? target.name : shellQuoted(target.name);
    // afterAStep is true when the message has already told the user to wait or power-cycle the
    // radio.
    return std::string(afterAStep ? " Then restore it with" : " To put back what it held, restore the backup with") +
           ": varnell-cli write -p " + port + " " + shellQuoted(backup.string());
}

}  // namespace

// Each step that can refuse runs before any port opens: arguments, file clashes, loading the
// image, and the model check on the file alone. Then, per radio: backup, model check against the
// backup, write, read-back.
int runWrite(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "write",
                    "Writes exactly the cells of a configuration file to the radio, so that a backup restores "
                    "what was backed up. First reads the radio and keeps what it holds as a backup; afterwards "
                    "reads it back and compares every cell of the file.");
    parser.addPositionalArgument("FILE", "The configuration file (.qzt), or backup:N (an entry of history).");
    addRadioOptions(parser);
    parser.addOption({"no-backup", "Do not read and keep the radio's configuration before writing, nor keep what "
                                   "is sent."});
    parser.addOption({"no-verify", "Do not read the radio back after writing."});
    parser.addOption({"dir", "Folder for the backups (default: backups in the working folder).", "DIR"});
    parser.addOption({"other-model",
                      "Write even when the file is for the other model than the scanner's backup shows, or its "
                      "model code is neither model's."});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    // mid(1) drops the command's own name, which describeCommand registers as the first positional
    // argument.
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("write", "Name exactly one configuration file.");
    if (int code = resolveBackupArgument(positional[0]); code >= 0) return code;
    std::vector<RadioTarget> targets;
    int code = kExitUsage;
    if (!radioTargets(parser, "write", targets, code)) return code;
    // The configuration file and each radio's device are inputs and the traces are outputs, so no
    // trace may replace the file or a port.
    CommandFiles files;
    files.input(toStd(positional[0]), "configuration file");
    files.radios(parser, targets);
    if (int clash = files.check(); clash >= 0) return clash;

    // A file that cannot be written is refused before the port is touched.
    const Result<ScannerImage> prepared = imageToSend(toStd(positional[0]));
    if (!prepared.ok) {
        printError(prepared.error);
        return kExitContent;
    }
    const bool otherModel = parser.isSet("other-model");
    // fileModel refers into prepared, which outlives every radio job because runOnRadios returns
    // before runWrite does.
    const std::string& fileModel = prepared.value[cell::RadioTypeCode];
    // With no radio model known yet, only the file's own model code is judged. The comparison with
    // the radio's model waits for the backup at the later check.
    if (const std::string why = modelMismatch(fileModel, {}); !why.empty() && !otherModel)
        return usageError("write", why + " Add --other-model to write it anyway.");
    const bool backup = !parser.isSet("no-backup");
    const bool verify = !parser.isSet("no-verify");
    const std::filesystem::path backupDir = parser.isSet("dir") ? std::filesystem::path(toStd(parser.value("dir"))) : defaultBackupFolder();

    // With several radios, each job runs on its own thread. The captured settings are only read;
    // backupFile and held belong to one session.
    return runOnRadios(parser, targets, [&](RadioSession& session) {
        std::filesystem::path backupFile;
        ScannerImage held;
        if (backup) {
            // A failed backup stops this radio before any write, so the radio is never written
            // without a backup unless --no-backup was given.
            RadioResult saved = takeBackup(session, backupDir, backupFile, &held);
            if (saved.exitCode != kExitDone)
                return RadioResult::failed(saved.exitCode, endSentence(saved.summary) + " Nothing was written.");
            printNote(session.target().name + ": backup of the scanner in " + backupFile.string());
            // The backup supplies the radio's own model code, so a file for the other model is
            // refused here, with nothing written yet.
            if (const std::string why = modelMismatch(fileModel, held[cell::RadioTypeCode]); !why.empty() && !otherModel)
                return RadioResult::failed(kExitUsage, why + " Add --other-model to write it anyway. Nothing was written.");
        }
        // An empty folder keeps no copy of what is sent, matching --no-backup.
        RadioResult written = writeKeepingWhatIsSent(session, prepared.value, backup ? backupDir : std::filesystem::path());
        if (written.exitCode != kExitDone) {
            // No packet sent means the radio cannot have changed.
            if (session.packetsSent() == 0)
                return RadioResult::failed(written.exitCode, endSentence(written.summary) + " The scanner is unchanged.");
            // packetsAccepted counts acknowledged packets: 1 gives "1 packet took", 5 gives "5
            // packets took", 0 gives the no-acknowledgement sentence.
            const int took = session.packetsAccepted();
            const std::string partly = took > 0 ? " The scanner is partly written (" + std::to_string(took) +
                                                    (took == 1 ? " packet took)." : " packets took).")
                                              : " The scanner acknowledged no packet of the write.";
            return RadioResult::failed(written.exitCode,
                                       endSentence(written.summary) + partly +
                                           " Wait a few seconds (or turn it off and on again in programming mode)." +
                                           restoreAdvice(session.target(), backupFile, held, true));
        }
        // --no-verify succeeds here without any read-back.
        if (!verify) return RadioResult::done("written");
        RadioResult verified = verifyRadio(session, prepared.value, kExitVerifyMismatch);
        // A stopped read-back leaves the write done but unproven, reported as a radio failure (3),
        // with the session's note if the radio is still sending.
        if (verified.stopped) {
            const std::string& sending = session.stillSendingNote();
            return RadioResult::failed(kExitRadio, "written; the read-back was stopped, nothing verified" +
                                                       (sending.empty() ? std::string() : "; the scanner " + sending));
        }
        if (verified.exitCode == kExitDone) return RadioResult::done("written and verified: " + verified.summary);
        // A differing read-back gets restore advice without "Then", since no step came before it.
        return RadioResult::failed(verified.exitCode, endSentence("written, but " + verified.summary) +
                                                          restoreAdvice(session.target(), backupFile, held, false));
    }, RadioReport{verify ? "written and verified" : "written"});
}

// Same argument and file checks as write, but no backup, no model check and no write; a difference
// exits 1.
int runVerify(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "verify",
                    "Reads the radio and compares it with a configuration file over every cell the file holds, "
                    "as diff compares them. Exit 0 when the radio holds the file, 1 when they differ.");
    parser.addPositionalArgument("FILE", "The configuration file (.qzt), or backup:N (an entry of history).");
    addRadioOptions(parser);
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("verify", "Name exactly one configuration file.");
    if (int code = resolveBackupArgument(positional[0]); code >= 0) return code;
    std::vector<RadioTarget> targets;
    int code = kExitUsage;
    if (!radioTargets(parser, "verify", targets, code)) return code;
    CommandFiles files;
    files.input(toStd(positional[0]), "configuration file");
    files.radios(parser, targets);
    if (int clash = files.check(); clash >= 0) return clash;
    const Result<ScannerImage> prepared = imageToSend(toStd(positional[0]));
    if (!prepared.ok) {
        printError(prepared.error);
        return kExitContent;
    }
    return runOnRadios(parser, targets,
                       [&](RadioSession& session) { return verifyRadio(session, prepared.value, kExitContent); },
                       RadioReport{"hold the file"});
}

int runBackup(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "backup",
                    "Reads the radio and saves what it holds in the backups folder as "
                    "<model>-read-<yyyymmdd-hhmmss>.qzt.");
    addRadioOptions(parser);
    parser.addOption({"dir", "Folder for the backups (default: backups in the working folder).", "DIR"});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    // value(1) names the first unexpected argument, since index 0 is the command itself.
    if (!parser.positionalArguments().mid(1).isEmpty())
        return usageError("backup", "Unexpected argument '" + toStd(parser.positionalArguments().value(1)) + "'.");
    std::vector<RadioTarget> targets;
    int code = kExitUsage;
    if (!radioTargets(parser, "backup", targets, code)) return code;
    CommandFiles files;
    files.radios(parser, targets);
    if (int clash = files.check(); clash >= 0) return clash;
    const std::filesystem::path dir = parser.isSet("dir") ? std::filesystem::path(toStd(parser.value("dir"))) : defaultBackupFolder();
    // takeBackup is called without held, so what the radio holds is only saved to the file.
    return runOnRadios(parser, targets, [&](RadioSession& session) {
        std::filesystem::path file;
        RadioResult saved = takeBackup(session, dir, file);
        if (saved.exitCode != kExitDone) return saved;
        return RadioResult::done("backup in " + file.string());
    }, RadioReport{"backed up"});
}

}  // namespace qzt::cli
