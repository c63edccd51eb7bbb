// The status line below the client area: what the last file or radio
// command did and to which file, and which file the editor holds, since the
// transfer caption shows its success for a moment only. The line names
// files; its tooltip gives their whole paths.
#include <QStatusBar>
#include <QUndoStack>

#include "app/main_window.h"
#include "app/status_line.h"
#include "image/configuration.h"
#include "image/radio_models.h"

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
    reported_ = {text(false), text(true), text(false, true)};
    showStatusLine();
    backupNote_.clear();
    replacedNote_.clear();
}

void frmMain::showStatusLine() {
    if (lblStatus_ == nullptr) return;
    const QString whole = QString::fromStdString(bandNote(true));
    // A cut line still shows the band: it goes first there.
    const QString shorter = QString::fromStdString(bandNote(false));
    auto after = [](const QString& line, const QString& note) { return note.isEmpty() ? line : line + " " + note; };
    lblStatus_->setLine(after(reported_[0], whole), after(reported_[1], whole),
                        shorter.isEmpty() ? reported_[2] : shorter + " " + reported_[2]);
}

std::string frmMain::bandNote(bool whole) const {
    const Band* band = bandFor(document_.bandIndex());
    if (band == nullptr || !document_.image().isValid()) return {};
    // Until a Save As or a write stores it, the band is the menu's.
    const bool storesBand = selectionsFromImage(document_.image()).bandIndex.has_value();
    const RadioModel* coded = radioModelForCode(loadedModelCode_);
    const bool otherGroup = coded != nullptr && coded->group != band->group;
    if (storesBand && !otherGroup) return {};
    const std::string menu(band->menuCaption);
    if (!whole) return "Frequencies shown for " + menu + " (Frequency Band menu).";
    std::string why;
    if (!storesBand) why = "the configuration stores no band";
    if (otherGroup)
        why += std::string(why.empty() ? "" : " and ") + "its model code is for " +
               std::string(bandGroupName(coded->group));
    return "Frequencies are shown for " + menu + ", the selected band: " + why +
           ". The Frequency Band menu changes it.";
}

}  // namespace qzt
