// The status line below the client area: what the last file or radio
// command did and to which file, and which file the editor holds, since the
// transfer caption shows its success for a moment only. The line names
// files; its tooltip gives their whole paths.
#include <QStatusBar>
#include <QUndoStack>

#include "app/main_window.h"
#include "app/status_line.h"

namespace qzt {

void frmMain::buildStatusLine() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbrStatus"));
    bar->setSizeGripEnabled(false);
    lblStatus_ = new StatusLine(bar);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    bar->addWidget(lblStatus_, 1);
    followWholeStepsInStatusLine();
}

void frmMain::followWholeStepsInStatusLine() {
    // An undo or redo of New, Open or a read puts back what the editor held
    // then; the line says so instead of naming what it no longer holds.
    connect(&history_->stack(), &QUndoStack::indexChanged, this, [this](int index) {
        const int before = historyIndex_;
        historyIndex_ = index;
        if (!wholeStateRestored_) return;
        wholeStateRestored_ = false;
        const bool undone = index < before;
        const std::string step = history_->stack().text(undone ? index : index - 1).toStdString();
        reportDone([&](const FileNaming&) { return (undone ? "Undid " : "Redid ") + step; }, false, true);
    });
}

void frmMain::reportWriting() {
    reportDone([](const FileNaming&) { return std::string("Writing the editor's configuration to the scanner"); },
               false, true);
}

void frmMain::editorHolds(const std::filesystem::path& file, const std::string& source) {
    editorFile_ = file;
    editorSource_ = source;
    editorChange_.clear();
}

void frmMain::reportDone(const std::function<std::string(const FileNaming&)>& done, bool namesEditorFile,
                         bool notesUnsavedChanges) {
    // shorter: what was done only, for a line too long to show whole.
    const auto text = [&](bool whole, bool shorter = false) {
        const FileNaming name = [whole](const std::filesystem::path& file) {
            return whole ? file.string() : file.filename().string();
        };
        std::string line;
        line += done(name);
        if (shorter)
            line += ".";
        else if (namesEditorFile)
            line += ", which the editor holds.";
        else
            line += ". The editor holds " + (editorFile_.empty() ? editorSource_ : name(editorFile_)) + editorChange_ +
                    (notesUnsavedChanges && editorChange_.empty() && history_->hasUnsavedChanges()
                         ? ", with changes not saved."
                         : ".");
        if (!backupNote_.empty()) line += " " + backupNote_;
        if (!replacedNote_.empty()) line += " " + replacedNote_;
        return QString::fromStdString(line);
    };
    lblStatus_->setLine(text(false), text(true), text(false, true));
    backupNote_.clear();
    replacedNote_.clear();
}

}  // namespace qzt
