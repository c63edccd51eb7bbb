#include "app/main_window/unsaved_edits.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <optional>

#include "app/main_window/status_report.h"
#include "app/main_window/unsaved_backup_bar.h"
#include "files/backup_keeping.h"
#include "image/configuration.h"
#include "image/editor_document.h"
#include "image/number_reading.h"
#include "ui/dialogs.h"

namespace qzt {

UnsavedEdits::UnsavedEdits(EditorDocument& document, UndoSteps& undo, Teller& teller, StatusReport& status,
                           Needs needs, QMainWindow* window, QWidget* firstField, QWidget* lastField)
    : document_(document), undo_(undo), teller_(teller), status_(status), needs_(std::move(needs)),
      window_(window), firstField_(firstField), lastField_(lastField) {}

UnsavedEdits::~UnsavedEdits() = default;

std::filesystem::path UnsavedEdits::folder() const { return backupFolder(needs_.workingDirectory); }

std::string UnsavedEdits::keepAsUnsavedBackup(const ScannerImage& image, Configuration edited,
                                              std::filesystem::path& saved) {
    ScannerImage kept = image;
    // A squelch that is no number cannot be stored: the image's own stays.
    if (!isDecimalText(edited.squelchSetting)) edited.squelchSetting = decodeConfiguration(image).squelchSetting;
    if (encodeConfiguration(edited, kept) != EncodeResult::Ok) return "the changes cannot be encoded.";
    const KeptBackup backup = keepBackup(folder(), kept, BackupKind::Unsaved, backupTimeNow());
    if (backup.file.empty()) return backup.problem;
    saved = backup.file;
    // This session's start, should this backup have made the folder: the next start then knows its last.
    if (startedAt_) noteWindowStartIfNone(folder(), *startedAt_);
    return {};
}

bool UnsavedEdits::replaceEditor(const QString& stepName, const std::function<void()>& command) {
    // Kept before the command runs, so its report can say where; taken
    // back when it replaced nothing.
    std::optional<DocumentState> replaced;
    std::filesystem::path kept;
    std::string problem;
    if (!document_.saved() && document_.image().isValid()) {
        replaced = document_.state();
        problem = keepAsUnsavedBackup(replaced->image, replaced->configuration, kept);
        status_.noteReplacedEdits(problem.empty()
                                      ? "Your unsaved changes before it are kept in " + kept.filename().string() + "."
                                      : "Your unsaved changes before it could not be kept as a backup (" + problem +
                                            ") Edit > Undo brings them back.");
    }
    const bool replacedSomething = undo_.wholeStep(stepName, command);
    if (!replacedSomething) {
        std::error_code ignored;
        if (!kept.empty()) std::filesystem::remove(kept, ignored);
        status_.noteReplacedEdits({});
    } else if (replaced && !problem.empty()) {
        unkeptEdits_.push_back(std::move(*replaced));
    }
    return replacedSomething;
}

void UnsavedEdits::keepEditsBeforeFlash() {
    if (document_.saved() || !document_.image().isValid()) return;
    DocumentState edits = document_.state();
    std::filesystem::path kept;
    const std::string problem = keepAsUnsavedBackup(edits.image, edits.configuration, kept);
    if (problem.empty()) {
        status_.noteReplacedEdits("Your unsaved changes before it are kept in " + kept.filename().string() + ".");
        return;
    }
    // Tried again at exit, as edits a command replaced are.
    status_.noteReplacedEdits("Your unsaved changes before it could not be kept as a backup (" + problem +
                              ") Varnell tries again when it ends.");
    unkeptEdits_.push_back(std::move(edits));
}

std::vector<std::string> UnsavedEdits::keepUnsavedChanges() {
    std::vector<std::string> problems;
    std::filesystem::path saved;
    for (auto it = unkeptEdits_.begin(); it != unkeptEdits_.end();) {
        if (std::string problem = keepAsUnsavedBackup(it->image, it->configuration, saved); problem.empty()) {
            it = unkeptEdits_.erase(it);
        } else {
            problems.push_back("Changes that a later command replaced: " + problem);
            ++it;
        }
    }
    if (!document_.saved() && document_.image().isValid()) {
        if (std::string problem = keepAsUnsavedBackup(document_.image(), document_.snapshot(), saved); problem.empty())
            document_.markSaved();
        else
            problems.push_back("The editor's changes: " + problem);
    }
    return problems;
}

bool UnsavedEdits::mayCloseKeepingChanges() {
    const std::vector<std::string> problems = keepUnsavedChanges();
    if (problems.empty()) return true;
    std::vector<std::string> lines = {"Changes neither saved nor written could not be kept as a backup:"};
    lines.insert(lines.end(), problems.begin(), problems.end());
    if (!unkeptEdits_.empty())
        lines.push_back("Edit > Undo brings back the replaced changes: cancel the Save As to return to them.");
    lines.push_back("Save the editor's configuration in another file before Varnell ends? "
                    "No ends Varnell without them.");
    if (teller_.message("Exit", lines, MessageIcon::Warning, MessageButtons::YesNo) != MessageAnswer::Yes)
        return true;
    needs_.saveAs();
    // A Save As cancelled or failed returns to the window.
    return document_.saved();
}

void UnsavedEdits::noteUnsavedBackup() {
    const std::filesystem::path backups = folder();
    startedAt_ = backupTimeNow();
    // Those of the last session only, when its start is known: a start after them has named them.
    if (const std::optional<UnsavedBackupOffer> offer =
            unsavedBackupToOffer(backups, noteWindowStart(backups, *startedAt_)))
        offerUnsavedBackup(*offer);
}

// The offer stands where the user sees it, below the client area as the
// status line does; the window grows by the bar and shrinks by it again.
void UnsavedEdits::offerUnsavedBackup(const UnsavedBackupOffer& offer) {
    if (!backupOffer_) {
        backupOffer_ = new UnsavedBackupBar(window_);
        window_->addToolBar(Qt::BottomToolBarArea, backupOffer_);
        connect(backupOffer_, &UnsavedBackupBar::openChosen, this,
                [this] { needs_.openBackup(backupOffer_->backup()); });
        connect(backupOffer_, &UnsavedBackupBar::dismissChosen, this, &UnsavedEdits::withdrawBackupOffer);
        connect(backupOffer_, &UnsavedBackupBar::choiceMade, this, &UnsavedEdits::withdrawBackupOffer);
        // Every backup, this one among them, is in the History window.
        if (needs_.history)
            backupOffer_->addChoice(needs_.history, QStringLiteral("H&istory..."))
                ->setObjectName(QStringLiteral("cmdUnsavedBackupHistory"));
        backupOffer_->followInFocusOrder(lastField_);
        // The window grows by the bar's height as laid out, in the window's
        // style and font, and follows it should it change.
        connect(backupOffer_, &UnsavedBackupBar::heightChanged, this, [this](int height) {
            window_->resize(window_->width(), window_->height() + height - backupOfferHeight_);
            backupOfferHeight_ = height;
        });
        backupOffer_->ensurePolished();
        backupOfferHeight_ = backupOffer_->sizeHint().height();
        window_->resize(window_->width(), window_->height() + backupOfferHeight_);
    }
    backupOffer_->offer(offer.backup.path, offer.backup.stamp,
                        offer.ofLastSession ? std::optional<int>(offer.earlier) : std::nullopt);
}

void UnsavedEdits::withdrawBackupOffer() {
    if (!backupOffer_) return;
    const bool hadFocus = backupOffer_->isAncestorOf(QApplication::focusWidget());
    disconnect(backupOffer_, nullptr, this, nullptr);
    window_->removeToolBar(backupOffer_);
    backupOffer_->deleteLater();
    backupOffer_ = nullptr;
    window_->resize(window_->width(), window_->height() - backupOfferHeight_);
    backupOfferHeight_ = 0;
    // Not lost with the buttons: the first field, as at start-up.
    if (hadFocus) firstField_->setFocus(Qt::OtherFocusReason);
}

void UnsavedEdits::backupOpened(const std::filesystem::path& file) {
    if (!backupOffer_) return;
    std::error_code ignored;
    if (file == backupOffer_->backup() || std::filesystem::equivalent(file, backupOffer_->backup(), ignored))
        withdrawBackupOffer();
}

}  // namespace qzt
