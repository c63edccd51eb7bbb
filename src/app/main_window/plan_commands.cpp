/*
 * Turns the editor's channel list, or a backup's, into a CHIRP CSV file or an HTML page, prints
 * that page, and reads a CSV back into the editor. Each public command hands a private worker to
 * needs_.runOneAtATime, which can refuse it while a radio command runs. Every worker first needs a
 * band, from planBand or from the backup itself, then asks for a file, reads or writes it, and
 * ends with status_.reportDone and sometimes a box listing entries left out. Import reads the file
 * once and can parse it twice, without and with nearest matching, before the result goes into the
 * editor as one undo step.
 */
#include "app/main_window/plan_commands.h"

#include <QDateTime>
#include <QDialog>

#include "app/main_window/status_report.h"
#include "app/plan_import_dialog.h"
#include "files/image_file.h"
#include "image/configuration.h"
#include "image/editor_document.h"
#include "image/radio_models.h"
#include "plan/channel_plan_csv.h"
#include "plan/channel_plan_file.h"
#include "plan/channel_plan_html.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

constexpr const char* kCsvExtension = "csv";
// The placeholder name the file dialogs start with; an answer that is still this placeholder
// counts as a cancel.
constexpr const char* kNoName = "*.csv";
// A box taller than the screen hides its own OK button.
constexpr std::size_t kMostLinesShown = 40;

// No answer, an empty answer or the untouched placeholder all mean the user chose no file.
bool cancelled(const std::optional<std::string>& chosen) {
    return !chosen || chosen->empty() || *chosen == kNoName;
}

// The comparison ignores case, so "plan.HTM" and "plan.Html" both give a page; any other
// extension, ".txt" included, is written as CSV.
bool isPage(const std::filesystem::path& file) {
    const QString extension = QString::fromStdString(file.extension().string());
    return extension.compare(QStringLiteral(".html"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QStringLiteral(".htm"), Qt::CaseInsensitive) == 0;
}

// With 40 lines or fewer the list comes back unchanged. With 45 lines, for example, the first 40
// are kept and "and 5 " plus the text in more is added, so the box stays below the screen's
// height.
std::vector<std::string> limited(const std::vector<std::string>& lines, const char* more) {
    if (lines.size() <= kMostLinesShown) return lines;
    std::vector<std::string> shown(lines.begin(), lines.begin() + kMostLinesShown);
    shown.push_back("and " + std::to_string(lines.size() - kMostLinesShown) + " " + more);
    return shown;
}

// The time is taken when the page is built, so an export or a print shows its own time in local
// yyyy-MM-dd HH:mm form.
PlanPageFacts pageFacts(int radioType, const std::string& configurationName) {
    return {radioModelFor(radioType), configurationName,
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString()};
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace

// Needs is moved in. The window is used only as the parent of the import's choice dialog.
PlanCommands::PlanCommands(EditorDocument& document, Dialogs& dialogs, StatusReport& status, Needs needs,
                           QWidget* window)
    : document_(document), dialogs_(dialogs), status_(status), needs_(std::move(needs)), window_(window) {}

// bandFor is looked up with the editor's band index. With no band, the user is told once, and each
// caller simply returns.
const Band* PlanCommands::planBand() {
    if (const Band* band = bandFor(document_.bandIndex())) return band;
    dialogs_.message("Error Message",
                     {"No frequency band is selected, so the channels have no frequencies.",
                      "Select the scanner's band in the Frequency Band menu."},
                     MessageIcon::Error, MessageButtons::Ok);
    return nullptr;
}

// runOneAtATime's result is not used, so an export asked for during a radio command does nothing
// and says nothing.
void PlanCommands::exportChannelPlan() {
    needs_.runOneAtATime([this] { exportEditorPlan(); });
}

void PlanCommands::exportEditorPlan() {
    const Band* band = planBand();
    if (band == nullptr) return;
    exportPlanOf(document_.configuration(), *band, document_.radioType(), document_.origin().name());
}

void PlanCommands::exportPlanOf(const Configuration& fields, const Band& band, int radioType,
                                const std::string& name) {
    const auto chosen = dialogs_.saveFile(FileDialogSetup{"Export Channel Plan...", needs_.workingDirectory,
                                                          kCsvExtension, kNoName,
                                                          "Channel plans (*.csv *.html)"});
    if (cancelled(chosen)) return;
    std::filesystem::path file(*chosen);
    // A name without an extension gets ".csv", so "plan" becomes "plan.csv" and is written as CSV.
    if (!file.has_extension()) file += std::string(".") + kCsvExtension;

    std::string text;
    std::vector<std::string> skipped;
    // Only the CSV export can leave entries out; the HTML page has no skipped list.
    if (isPage(file)) {
        text = channelPlanHtml(fields, band, pageFacts(radioType, name));
    } else {
        PlanExport plan = exportChirpCsv(fields, band);
        text = std::move(plan.text);
        skipped = std::move(plan.skipped);
    }
    const FileResult written = writeChannelPlanFile(file, text);
    // A failed write shows the path and the writer's error, and then returns before any status
    // report.
    if (!written.ok) {
        dialogs_.message("Error Message",
                         {"The channel plan could not be saved to " + file.string() + ".", written.error},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The status line is updated first. The warning about skipped entries follows it, and it also
    // says where the plan was saved.
    status_.reportDone([&file](const StatusReport::FileNaming& name) { return "Exported the channel plan to " + name(file); });
    if (!skipped.empty()) {
        std::vector<std::string> lines = {"The channel plan was saved to " + file.string() + ".",
                                          "These channel list entries are no channel numbers and were left out:"};
        append(lines, skipped);
        dialogs_.message("Export Channel Plan", lines, MessageIcon::Warning, MessageButtons::Ok);
    }
}

// The backup is loaded and checked outside runOneAtATime, so these error boxes can appear even
// when the export itself would be refused. The band and the radio type come from the backup's own
// fields, not from the editor's.
void PlanCommands::exportBackupPlan(const std::filesystem::path& file) {
    ScannerImage image;
    const FileResult loaded = loadImageFile(file, image);
    if (!loaded.ok) {
        dialogs_.message("Error Message", {"The backup " + file.string() + " cannot be read.", loaded.error},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const Configuration fields = decodeConfiguration(image);
    const Band* band = bandFor(fields.bandIndex);
    if (band == nullptr) {
        dialogs_.message("Error Message",
                         {"The backup " + file.filename().string() +
                              " stores no frequency band, so its channels have no frequencies.",
                          "Open it, select the scanner's band in the Frequency Band menu, then export the plan."},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The backup's file name stands in as the configuration name on an HTML page.
    needs_.runOneAtATime([&] { exportPlanOf(fields, *band, fields.radioType, file.filename().string()); });
}

void PlanCommands::importChannelPlan() {
    needs_.runOneAtATime([this] { importIntoEditor(); });
}

// The band is checked before the file dialog, so without a band the user is never asked for a
// file.
void PlanCommands::importIntoEditor() {
    const Band* band = planBand();
    if (band == nullptr) return;
    const auto chosen = dialogs_.openFile(FileDialogSetup{"Import Channel Plan...", needs_.workingDirectory,
                                                          kCsvExtension, kNoName, "CHIRP CSV files (*.csv)"});
    if (cancelled(chosen)) return;
    const std::filesystem::path file(*chosen);

    // The file is read once. readPlan parses that same text again each time it is called, with the
    // nearest flag as given, and the choice dialog uses it to parse again when the user chooses.
    const Result<std::string> read = readChannelPlanFile(file);
    if (!read.ok) {
        dialogs_.message("Error Message", {"The channel plan cannot be imported.", read.error},
                         MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const std::string name = file.filename().string();
    auto readPlan = [&](bool nearest) { return importChirpCsv(read.value, name, *band, {true, nearest}); };
    PlanImport plan = readPlan(false);
    // Entries that were left out always go to the choice dialog, even when the plan also has
    // errors. Cancelling the dialog leaves the editor untouched.
    if (!plan.leftOut.empty()) {
        PlanImportDialog choice(name, readPlan, window_);
        if (choice.exec() != QDialog::Accepted) return;
        plan = choice.plan();
    } else if (!plan.ok()) {
        std::vector<std::string> lines = {"Nothing was imported: the channel plan has problems.",
                                          "Correct these lines and import it again:"};
        append(lines, limited(plan.errors, "more problems"));
        dialogs_.message("Import Channel Plan", lines, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The plan is applied to a snapshot of the whole configuration, so every field the plan does
    // not cover keeps its value. The replacement runs as one undo step named "Import Channel
    // Plan". Its result is not checked before the status report below.
    needs_.replaceEditor(QStringLiteral("Import Channel Plan"), [&] {
        Configuration imported = document_.snapshot();
        applyChannelPlan(plan, imported);
        document_.importPlan(imported, file.filename().string());
    });
    status_.reportDone([&file](const StatusReport::FileNaming& name) { return "Imported the channel plan " + name(file); });
    // Notes name what the scanner had no room for; they are shown as information after the import
    // has gone through.
    if (!plan.notes.empty()) {
        std::vector<std::string> lines = {"The channel plan was imported. The scanner has no place for:"};
        append(lines, limited(plan.notes, "more notes"));
        dialogs_.message("Import Channel Plan", lines, MessageIcon::Information, MessageButtons::Ok);
    }
}

void PlanCommands::printChannelPlan() {
    needs_.runOneAtATime([this] { printEditorPlan(); });
}

// The same page that the HTML export writes, built from the editor and shown in a print preview
// with no file written.
void PlanCommands::printEditorPlan() {
    const Band* band = planBand();
    if (band == nullptr) return;
    dialogs_.printPreview("Print Channel Plan", channelPlanHtml(document_.configuration(), *band,
                                                                pageFacts(document_.radioType(), document_.origin().name())));
}

}  // namespace qzt
