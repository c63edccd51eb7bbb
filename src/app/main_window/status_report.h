#pragma once
// What the file and radio commands tell the status line: what was done. The
// line adds which file the editor holds, as the document knows it. A report
// names files through the naming it is given, so the line shows file names
// and its tooltip their whole paths.
//
//   report.reportDone([&](const StatusReport::FileNaming& name) { return "Opened " + name(file); }, true);
#include <filesystem>
#include <functional>
#include <string>

namespace qzt {

class StatusReport {
public:
    using FileNaming = std::function<std::string(const std::filesystem::path&)>;
    // What was done, without a full stop.
    using Done = std::function<std::string(const FileNaming&)>;

    virtual ~StatusReport() = default;

    // namesEditorFile when the last file done names is the one the editor
    // holds; notesUnsavedChanges: the line says when the editor holds changes
    // not saved.
    virtual void reportDone(const Done& done, bool namesEditorFile = false, bool notesUnsavedChanges = false) = 0;
    // While a write runs, the line says what the editor holds.
    virtual void reportWriting() = 0;
    // Said once, at the end of the next report: what became of a backup, and
    // of the edits the last command replaced (empty: nothing to say).
    virtual void noteBackup(const std::string& note) = 0;
    virtual void noteReplacedEdits(const std::string& note) = 0;
};

}  // namespace qzt
