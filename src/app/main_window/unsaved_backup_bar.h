#pragma once
// The offer of the unsaved backup the last session left (or, when the last
// start is not known, of the newest one, by its date): a bar below the
// client area that says when the changes were kept, with a row of buttons
// under it: one that opens them, further ways in, one that dismisses the offer. The window decides what opening
// means and takes the bar away; the bar only offers.
//
//   auto* bar = new UnsavedBackupBar(window);
//   bar->offer(entry.path, entry.stamp, earlier);   // std::nullopt: the last start is not known
//   connect(bar, &UnsavedBackupBar::openChosen, window, [..] { open(bar->backup()); });
//   bar->addChoice(historyAction, "H&istory...");  // a further way in, before Dismiss
#include <QString>
#include <QToolBar>
#include <filesystem>
#include <optional>
#include <string>

class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace qzt {

class UnsavedBackupBar : public QToolBar {
    Q_OBJECT
public:
    explicit UnsavedBackupBar(QWidget* parent = nullptr);

    // backup was kept at stamp ("20240131-235959"). earlierOfLastSession: it
    // is of the last session, which left that many older unsaved backups;
    // none when the last start is not known, so only its date is said.
    void offer(const std::filesystem::path& backup, const std::string& stamp,
               std::optional<int> earlierOfLastSession);
    const std::filesystem::path& backup() const { return backup_; }
    // A button for action, between Open and Dismiss, captioned as the action
    // or as given (a mnemonic of its own); choosing it ends the offer as Open
    // does.
    QPushButton* addChoice(QAction* action, const QString& caption = {});
    // Its buttons follow last in the keyboard's focus order.
    void followInFocusOrder(QWidget* last);

signals:
    void openChosen();
    void dismissChosen();
    // After a choice added by addChoice ran.
    void choiceMade();
    // Laid out at another height than before.
    void heightChanged(int height);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* dismiss_ = nullptr;
    std::filesystem::path backup_;
};

}  // namespace qzt
