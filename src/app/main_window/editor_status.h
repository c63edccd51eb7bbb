#pragma once
// The status line below the client area: what the last file or radio command
// did and to which file, and which file the editor holds, since the transfer
// caption shows its success for a moment only. When the frequencies are shown
// for a band the configuration does not store, the line says so, and follows
// the Frequency Band menu.
//
//   EditorStatus status(document, history, [&] { return loadedModelCode; }, window.statusBar());
//   status.editorHolds(file);
//   status.reportDone([&](const StatusReport::FileNaming& name) { return "Saved as " + name(file); }, true);
#include <QObject>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/main_window/status_report.h"
#include "image/configuration_model.h"

class QStatusBar;

namespace qzt {

class EditHistory;
class EditorDocument;
class StatusLine;
struct WholeState;

class EditorStatus : public QObject, public StatusReport, private ConfigurationListener {
    Q_OBJECT
public:
    // loadedModelCode: cell 4 as the configuration the editor holds was
    // loaded. Builds the line, "lblStatus", into bar, which it names "sbrStatus".
    EditorStatus(EditorDocument& document, EditHistory& history, std::function<std::string()> loadedModelCode,
                 QStatusBar* bar);
    ~EditorStatus() override;

    void editorHolds(const std::filesystem::path& file, const std::string& source = {}) override;
    void editorChanged(const std::string& change) override;
    void reportDone(const Done& done, bool namesEditorFile = false, bool notesUnsavedChanges = false) override;
    void reportWriting() override;
    void noteBackup(const std::string& note) override;
    void noteReplacedEdits(const std::string& note) override;

    // What the editor holds, as an undo step keeps it.
    const std::filesystem::path& editorFile() const { return editorFile_; }
    const std::string& editorSource() const { return editorSource_; }
    const std::string& editorChange() const { return editorChange_; }
    // An undo or redo put state back: the line says so once the step is over.
    void restored(const WholeState& state);

private:
    void configurationChanged(const ConfigurationChange& change) override;
    void followWholeSteps();
    // The line as last reported, with what it says of the band now.
    void show();
    // Which band the frequencies are shown for when the configuration does
    // not store one or its model code is for the other band group; else empty.
    std::string bandNote(bool whole) const;

    EditorDocument& document_;
    EditHistory& history_;
    std::function<std::string()> loadedModelCode_;
    StatusLine* line_ = nullptr;
    // The file the editor's configuration came from, or what it came from
    // when no file holds it, and what has changed it since.
    std::filesystem::path editorFile_;
    std::string editorSource_;
    std::string editorChange_;
    std::string backupNote_;
    std::string replacedNote_;
    // The undo history's position as the line last saw it, and whether the
    // step that moved it put back a whole state.
    int historyIndex_ = 0;
    bool wholeStateRestored_ = false;
    // The line, tooltip and shorter line last reported, without the band note.
    std::array<QString, 3> reported_;
};

}  // namespace qzt
