// The status line below the client area: what the last file or radio
// command did and to which file, and which file the editor holds, since the
// transfer caption shows its success for a moment only. The line names
// files; its tooltip gives their whole paths.
#include <QStatusBar>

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
}

void frmMain::editorHolds(const std::filesystem::path& file, const std::string& source) {
    editorFile_ = file;
    editorSource_ = source;
    editorChange_.clear();
}

void frmMain::reportDone(const std::function<std::string(const FileNaming&)>& done, bool namesEditorFile) {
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
            line += ". The editor holds " + (editorFile_.empty() ? editorSource_ : name(editorFile_)) + editorChange_ + ".";
        if (!backupNote_.empty()) line += " " + backupNote_;
        if (!replacedNote_.empty()) line += " " + replacedNote_;
        return QString::fromStdString(line);
    };
    lblStatus_->setLine(text(false), text(true), text(false, true));
    backupNote_.clear();
    replacedNote_.clear();
}

}  // namespace qzt
