#pragma once
// The transfer area: the caption and bar that follow a radio operation, and
// the Read Scanner and Write Scanner buttons below them. It is the scanner
// link's display; a transfer also takes the whole window out of the user's
// hands and shows the wait pointer while it runs.
#include <QObject>

#include "link/transfer_view.h"

class QProgressBar;
class QWidget;

namespace qzt {

class AnnouncedLabel;
class CaptionButton;
class Clock;
class Dialogs;

class TransferPanel : public QObject, public TransferView {
    Q_OBJECT
public:
    // Builds its controls into client, the caption and the bar hidden.
    TransferPanel(Dialogs& dialogs, Clock& clock, QWidget* client);

    CaptionButton* readButton() const { return read_; }
    CaptionButton* writeButton() const { return write_; }

    void setWaitPointer(bool wait) override;
    void setCaption(const std::string& text) override;
    void setCaptionRed(bool red) override;
    void setCaptionVisible(bool visible) override;
    void setBarRange(int minimum, int maximum) override;
    void setBarValue(int value) override;
    int barValue() const override;
    int barMaximum() const override;
    void setBarVisible(bool visible) override;
    void setWindowEnabled(bool enabled) override;
    void processEvents() override;
    void completeBar() override;
    // The closing caption stays as long as the user needs to read it.
    void finalCaptionShown(FinalCaption caption) override;

protected:
    // The caption's colour follows the window's palette.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dialogs& dialogs_;
    Clock& clock_;
    QWidget* window_ = nullptr;
    AnnouncedLabel* caption_ = nullptr;
    bool captionRed_ = false;
    QProgressBar* bar_ = nullptr;
    CaptionButton* read_ = nullptr;
    CaptionButton* write_ = nullptr;
};

}  // namespace qzt
