#pragma once
// Opens the History window over the working folder's backups and answers
// what it asks: open an entry into the editor, export an entry's plan, the
// editor's image to compare with.
//
//   HistoryCommands history(document, needs, window);
//   history.showWindow();   // loaded at the first showing, refreshed after
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace qzt {

class EditorDocument;

class HistoryCommands {
public:
    struct Needs {
        std::string workingDirectory;
        // Puts a backup into the editor as Open Backup does; whether it did.
        std::function<bool(const std::filesystem::path&)> openBackup;
        // Writes a backup's channel plan where the user chooses.
        std::function<void(const std::filesystem::path&)> exportPlan;
    };

    // The History window is a window of its own that closes with window.
    HistoryCommands(EditorDocument& document, Needs needs, QWidget* window);

    void showWindow();

private:
    EditorDocument& document_;
    Needs needs_;
    QWidget* window_ = nullptr;
};

}  // namespace qzt
