#pragma once
// Changes neither saved nor written are never lost without a word: a command
// that replaces them keeps them first as an "unsaved" backup, and so does
// the exit; the next start offers the newest one the last session left in a
// bar below the client area, until it is opened or dismissed. The window
// grows by the bar while it stands, so every control keeps its place.
//
//   UnsavedEdits edits(document, history, dialogs, status, needs, window, firstField, lastField);
//   edits.replaceEditor("Open", [&] { load(file); });   // one step, the replaced edits kept
//   if (!edits.mayCloseKeepingChanges()) event->ignore();
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/undo_steps.h"
#include "files/backups.h"

class QAction;

class QMainWindow;
class QWidget;

namespace qzt {

class EditorDocument;
class StatusReport;
class Teller;
class UnsavedBackupBar;

class UnsavedEdits : public QObject {
    Q_OBJECT
public:
    struct Needs {
        std::string workingDirectory;
        // Save As, for the changes that could not be kept at exit.
        std::function<void()> saveAs;
        // The offer's Open: puts the backup into the editor as Open Backup does.
        std::function<bool(const std::filesystem::path&)> openBackup;
        // The History window's command, which the offer also gives.
        QAction* history = nullptr;
    };

    // The bar goes below window's client area; its buttons follow lastField in
    // the focus order, and firstField takes the focus they had when it goes.
    UnsavedEdits(EditorDocument& document, UndoSteps& undo, Teller& teller, StatusReport& status, Needs needs,
                 QMainWindow* window, QWidget* firstField, QWidget* lastField);
    ~UnsavedEdits() override;

    // A command that replaces the editor's configuration, as one step whose
    // replaced edits are kept first; false when it replaced nothing.
    bool replaceEditor(const QString& stepName, const std::function<void()>& command);
    // A flash is about to make the image invalid and forget every step: the
    // edits not saved are kept as a backup first, which the next report names.
    void keepEditsBeforeFlash();
    // Keeps what can be kept at exit; why the rest could not be, one line each.
    std::vector<std::string> keepUnsavedChanges();
    // Whether the window may close: everything was kept, or the user, told
    // what could not be, saved elsewhere or chose to end anyway.
    bool mayCloseKeepingChanges();
    // At start-up: offers the newest unsaved backup the last session left.
    void noteUnsavedBackup();
    // A backup was opened: the offer of that one has been taken.
    void backupOpened(const std::filesystem::path& file);

private:
    // Empty when the configuration was kept as an unsaved backup, else why not.
    std::string keepAsUnsavedBackup(const ScannerImage& image, Configuration edited, std::filesystem::path& saved);
    void offerUnsavedBackup(const UnsavedBackupOffer& offer);
    void withdrawBackupOffer();
    std::filesystem::path folder() const;

    EditorDocument& document_;
    UndoSteps& undo_;
    Teller& teller_;
    StatusReport& status_;
    Needs needs_;
    QMainWindow* window_ = nullptr;
    QWidget* firstField_ = nullptr;
    QWidget* lastField_ = nullptr;
    // When this session started, once noteUnsavedBackup has noted it.
    std::optional<BackupTime> startedAt_;
    // Replaced edits whose backup could not be written; tried again at exit.
    std::vector<DocumentState> unkeptEdits_;
    // The offer while it stands, and the height the window grew by for it.
    QPointer<UnsavedBackupBar> backupOffer_;
    int backupOfferHeight_ = 0;
};

}  // namespace qzt
