#pragma once
// The channel plan: the editor's channel list with frequencies and tones out
// to CHIRP's CSV or a printable page, and a CSV back into the channel list
// and tones. Everything else of the configuration stays. Each command runs
// as the radio commands do, one at a time, so none starts while the radio
// is busy and no radio command starts while their dialogs are open.
//
//   PlanCommands plans(document, dialogs, status, needs, window);
//   plans.exportChannelPlan();
//   plans.exportBackupPlan(backup);   // the History window's Export
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace qzt {

class Dialogs;
class EditorDocument;
class StatusReport;
struct Band;
struct Configuration;

class PlanCommands {
public:
    struct Needs {
        std::string workingDirectory;
        // Runs a command unless a radio command runs; false when refused.
        std::function<bool(const std::function<void()>& command)> runOneAtATime;
        // A command that replaces the editor, as one step whose replaced edits are kept.
        std::function<bool(const QString& stepName, const std::function<void()>& command)> replaceEditor;
    };

    // window: the import's choices open over it.
    PlanCommands(EditorDocument& document, Dialogs& dialogs, StatusReport& status, Needs needs, QWidget* window);

    void exportChannelPlan();
    void importChannelPlan();
    void printChannelPlan();
    // A backup's plan, from the History window.
    void exportBackupPlan(const std::filesystem::path& file);

private:
    // The editor's channel plan needs a band; nullptr after telling the user.
    const Band* planBand();
    void exportEditorPlan();
    // The plan of fields, named as the printed page names its configuration.
    void exportPlanOf(const Configuration& fields, const Band& band, int radioType, const std::string& name);
    void importIntoEditor();
    void printEditorPlan();

    EditorDocument& document_;
    Dialogs& dialogs_;
    StatusReport& status_;
    Needs needs_;
    QWidget* window_ = nullptr;
};

}  // namespace qzt
