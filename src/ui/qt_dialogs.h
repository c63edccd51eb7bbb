#pragma once
// The desktop's own dialogs behind qzt::Dialogs.
#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"

class QFileDialog;

namespace qzt {

class QtDialogs : public Dialogs {
public:
    // Boxes and file dialogs are centred on this window once it is set.
    void setParentWindow(QWidget* window) { parent_ = window; }

    MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                          MessageIcon icon, MessageButtons buttons) override;
    std::optional<std::string> openFile(const FileDialogSetup& setup) override;
    std::optional<std::string> saveFile(const FileDialogSetup& setup) override;
    void printPreview(const std::string& title, const std::string& html) override;
    void beep() override;
    void setWaitPointer(bool wait) override;
    void processEvents() override;

private:
    std::optional<std::string> runFileDialog(const FileDialogSetup& setup, bool save);
    static void addWayOut(QFileDialog& dialog, const FileDialogWayOut& wayOut, bool& taken);

    QPointer<QWidget> parent_;
    bool waiting_ = false;
};

}  // namespace qzt
