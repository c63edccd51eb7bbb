#pragma once
// The status line below the client area: what the last file or radio command
// did and to which file, and which file the editor holds (as the document
// knows where its configuration came from), since the transfer caption shows
// its success for a moment only. When the frequencies are shown
// for a band the configuration does not store, the line says so, and follows
// the Frequency Band menu.
//
//   EditorStatus status(document, history, window.statusBar());
//   status.reportDone([&](const StatusReport::FileNaming& name) { return "Saved as " + name(file); }, true);
#include <QObject>
#include <QString>
#include <array>
#include <filesystem>
#include <string>

#include "app/main_window/status_report.h"
#include "image/configuration_model.h"

class QStatusBar;

namespace qzt {

class UndoSteps;
class EditorDocument;
class StatusLine;

class EditorStatus : public QObject, public StatusReport, private ConfigurationListener {
    Q_OBJECT
public:
    // Builds the line, "lblStatus", into bar, which it names "sbrStatus".
    EditorStatus(EditorDocument& document, UndoSteps& undo, QStatusBar* bar);
    ~EditorStatus() override;

    void reportDone(const Done& done, bool namesEditorFile = false, bool notesUnsavedChanges = false) override;
    void reportWriting() override;
    void noteBackup(const std::string& note) override;
    void noteReplacedEdits(const std::string& note) override;

private:
    void configurationChanged(const ConfigurationChange& change) override;
    // The line as last reported, with what it says of the band now.
    void show();
    // Which band the frequencies are shown for when the configuration does
    // not store one or its model code is for the other band group; else empty.
    std::string bandNote(bool whole) const;

    EditorDocument& document_;
    StatusLine* line_ = nullptr;
    std::string backupNote_;
    std::string replacedNote_;
    // The line, tooltip and shorter line last reported, without the band note.
    std::array<QString, 3> reported_;
};

}  // namespace qzt
