// The line names files; its tooltip gives their whole paths.
#include "app/main_window/editor_status.h"

#include <QStatusBar>

#include "app/undo_steps.h"
#include "app/main_window/status_line.h"
#include "image/configuration.h"
#include "image/editor_document.h"
#include "image/radio_models.h"

namespace qzt {

// Listens to the document from here on; the destructor removes the listener again.
EditorStatus::EditorStatus(EditorDocument& document, UndoSteps& undo, QStatusBar* bar) : document_(document) {
    bar->setObjectName(QStringLiteral("sbrStatus"));
    bar->setSizeGripEnabled(false);
    line_ = new StatusLine(bar);
    line_->setObjectName(QStringLiteral("lblStatus"));
    bar->addWidget(line_, 1);
    // An undo or redo of New, Open or a read puts back what the editor held
    // then; the line says so instead of naming what it no longer holds.
    connect(&undo, &UndoSteps::putBackWhole, this, [this](const QString& step, bool undone) {
        // false, true: the line names no file as the editor's own, but notes unsaved changes when
        // the document is not saved and no plan was imported.
        reportDone([&](const FileNaming&) { return (undone ? "Undid " : "Redid ") + step.toStdString(); }, false, true);
    });
    document_.addListener(this);
}

EditorStatus::~EditorStatus() { document_.removeListener(this); }

void EditorStatus::configurationChanged(const ConfigurationChange& change) {
    // Only a band change re-shows the line, since only the band note depends on it; the reported
    // text stays as it was.
    if (change.kind == ConfigurationChange::Kind::Band) show();
}

void EditorStatus::reportWriting() {
    reportDone([](const FileNaming&) { return std::string("Writing the editor's configuration to the scanner"); },
               false, true);
}

// Held for the next reportDone only, which appends it and then clears it; the same holds for the
// replaced-edits note.
void EditorStatus::noteBackup(const std::string& note) { backupNote_ = note; }

void EditorStatus::noteReplacedEdits(const std::string& note) { replacedNote_ = note; }

void EditorStatus::reportDone(const Done& done, bool namesEditorFile, bool notesUnsavedChanges) {
    // shorter: what was done only, for a line too long to show whole.
    const auto text = [&](bool whole, bool shorter = false) {
        const FileNaming name = [whole](const std::filesystem::path& file) {
            return whole ? file.string() : file.filename().string();
        };
        const Origin& origin = document_.origin();
        // A read from the scanner has no file and is named as what the scanner held; any other
        // origin without a file leaves holds empty.
        const std::string holds = origin.file.empty() ? (origin.kind == Origin::Kind::Read ? "what the scanner held" : "")
                                                      : name(origin.file);
        const std::string change = origin.importedPlan.empty()
                                       ? std::string()
                                       : ", with the channel plan of " + origin.importedPlan + " (not saved)";
        std::string line;
        line += done(name);
        if (shorter)
            line += ".";
        else if (namesEditorFile)
            line += ", which the editor holds.";
        else
            line += ". The editor holds " + holds + change +
                    (notesUnsavedChanges && change.empty() && !document_.saved() ? ", with changes not saved." : ".");
        // The notes follow each of the three lines, the shorter one included.
        if (!backupNote_.empty()) line += " " + backupNote_;
        if (!replacedNote_.empty()) line += " " + replacedNote_;
        return QString::fromStdString(line);
    };
    // Index 0 is the line, 1 its tooltip with whole paths, 2 the shorter line for when the line is
    // cut.
    reported_ = {text(false), text(true), text(false, true)};
    show();
    // Cleared only after show(), so each note is told by one report; a later show() for a band
    // change reuses reported_, which still holds them.
    backupNote_.clear();
    replacedNote_.clear();
}

void EditorStatus::show() {
    const QString whole = QString::fromStdString(bandNote(true));
    // A cut line still shows the band: it goes first there.
    const QString shorter = QString::fromStdString(bandNote(false));
    auto after = [](const QString& line, const QString& note) { return note.isEmpty() ? line : line + " " + note; };
    // The band note follows the line and the tooltip, but leads the shorter line so that a cut
    // does not hide it.
    line_->setLine(after(reported_[0], whole), after(reported_[1], whole),
                   shorter.isEmpty() ? reported_[2] : shorter + " " + reported_[2]);
}

std::string EditorStatus::bandNote(bool whole) const {
    const Band* band = bandFor(document_.bandIndex());
    // No note when the band index names no band, or while the image is not valid.
    if (band == nullptr || !document_.image().isValid()) return {};
    // Until a Save As or a write stores it, the band is the menu's.
    const bool storesBand = selectionsFromImage(document_.image()).bandIndex.has_value();
    const RadioModel* coded = radioModelForCode(document_.origin().modelCode);
    // Only a model code that names a known model whose band group differs from the selected band's
    // counts as the other group.
    const bool otherGroup = coded != nullptr && coded->group != band->group;
    if (storesBand && !otherGroup) return {};
    const std::string menu(band->menuCaption);
    if (!whole) return "Frequencies shown for " + menu + " (Frequency Band menu).";
    std::string why;
    if (!storesBand) why = "the configuration stores no band";
    // With both reasons, why reads "the configuration stores no band and its model code is for"
    // followed by the group's name.
    if (otherGroup)
        why += std::string(why.empty() ? "" : " and ") + "its model code is for " +
               std::string(bandGroupName(coded->group));
    return "Frequencies are shown for " + menu + ", the selected band: " + why +
           ". The Frequency Band menu changes it.";
}

}  // namespace qzt
