#pragma once
// "History": every backup of the working folder as an entry of the radio's
// history, newest first, with what changed since the entry before it. One
// entry selected shows its configuration by field, two their comparison;
// from here an entry goes back into the editor, out as a channel plan, or is
// kept from pruning with a note.
//
// The window knows the backups folder and what its host lets it do, nothing
// of the main window itself:
//   HistoryWindow::Actions actions;
//   actions.open = [&](const std::filesystem::path& file) { return openBackupFile(file); };
//   actions.exportPlan = ...; actions.editorImage = ...;
//   auto* window = new HistoryWindow(backupFolder(workingDirectory), actions, parent);
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "history/history_list.h"
#include "image/scanner_image.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace qzt {

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Puts the file into the editor; whether it did.
        std::function<bool(const std::filesystem::path&)> open;
        // Writes the file's channel plan where the user chooses.
        std::function<void(const std::filesystem::path&)> exportPlan;
        // The editor's configuration as a write would send it; none when it cannot be encoded.
        std::function<std::optional<ScannerImage>()> editorImage;
    };

    enum Column { TimeColumn, KindColumn, ModelColumn, ChannelsColumn, ChangesColumn, KeptColumn, ColumnCount };

    HistoryWindow(std::filesystem::path folder, Actions actions, QWidget* parent);

    // Reads the folder again; the entry of keepSelected stays selected when it is still there.
    void refresh(const std::filesystem::path& keepSelected = {});

    const std::vector<HistoryEntry>& entries() const { return entries_; }
    QTreeView* list() const { return list_; }
    QPlainTextEdit* details() const { return details_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Backups made while it was open (a read, a write) are listed when the user comes back.
    void changeEvent(QEvent* event) override;

private:
    // Indexes into entries_ of the selected rows, newest first.
    std::vector<int> selectedEntries() const;
    void showDetails();
    void openSelected();
    void exportSelected();
    void keepSelected();
    void showChangesSinceSelected();
    void updateButtons();
    // Each column as wide as its widest text, found without laying out a thousand rows.
    void fitColumns();

    std::filesystem::path folder_;
    Actions actions_;
    std::vector<HistoryEntry> entries_;
    // The folder's time of change when it was read, to see that it changed since.
    std::filesystem::file_time_type folderChanged_{};
    class Rows;
    Rows* model_ = nullptr;
    QTreeView* list_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QLineEdit* txtNote_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdExport_ = nullptr;
    QPushButton* cmdChanges_ = nullptr;
    QPushButton* cmdKeep_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace qzt
