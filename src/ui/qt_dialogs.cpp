/*
 * Shows Qt message boxes, file dialogs and the print preview, all over the window kept in parent_.
 * Each entry that opens a window first calls StartUpFont::end, so the dialog does not inherit the
 * window font. message and setWaitPointer share waiting_: a box lifts the wait pointer while it is
 * up and puts it back afterwards. openFile and saveFile both go through runFileDialog. That
 * function may add a way-out button, which raises a local flag and rejects the dialog; the flag's
 * callback runs only after exec has returned. The print module is loaded once per process at the
 * first print.
 */
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "ui/print_preview_module.h"
#include "ui/start_up_font.h"

namespace qzt {

MessageAnswer QtDialogs::message(const std::string& title, const std::vector<std::string>& lines,
                                 MessageIcon icon, MessageButtons buttons) {
    StartUpFont::end();  // a box at start-up still shows in the desktop's font
    QStringList text;
    for (const auto& line : lines) text << QString::fromStdString(line);
    // Any icon other than Error or Information is shown as a warning.
    QMessageBox box(icon == MessageIcon::Error         ? QMessageBox::Critical
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::Warning,
                    QString::fromStdString(title), text.join('\n'),
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok,
                    parent_);
    // A wait pointer left on by a transfer must not hide the box's buttons.
    const bool wasWaiting = waiting_;
    // setWaitPointer updates waiting_, so the saved wasWaiting is what decides whether the pointer
    // comes back after the box.
    if (wasWaiting) setWaitPointer(false);
    const int answer = box.exec();
    if (wasWaiting) setWaitPointer(true);
    // An Ok box answers Ok however it was closed.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    // A Yes/No box closed any way other than Yes counts as No.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> QtDialogs::runFileDialog(const FileDialogSetup& setup, bool save) {
    StartUpFont::end();
    QFileDialog dialog(parent_, QString::fromStdString(setup.title),
                       QString::fromStdString(setup.initialDirectory),
                       QString::fromStdString(setup.filter));
    // The desktop's own dialog takes no buttons of ours, Qt's does; set
    // first, as the other settings go to the dialog in use.
    if (setup.wayOut) dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts names that do not exist yet; opening accepts only existing files.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
    // A wildcard proposed as the name only repeats the filter.
    const QString name = QString::fromStdString(setup.fileName);
    // An empty name or a pattern such as "*.qzt" selects nothing.
    if (!name.isEmpty() && !name.contains('*')) dialog.selectFile(name);
    bool wayOutTaken = false;
    if (setup.wayOut) addWayOut(dialog, *setup.wayOut, wayOutTaken);
    // The way-out button rejects the dialog, so accepted is false in that case.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (wayOutTaken) {
        // The callback runs after the dialog has closed, and the result is the same as Cancel.
        setup.wayOut->taken();
        return std::nullopt;
    }
    if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void QtDialogs::addWayOut(QFileDialog& dialog, const FileDialogWayOut& wayOut, bool& taken) {
    // Only Qt's own dialog has a button box named "buttonBox". When it is not found, no button is
    // added and the dialog works as a plain one.
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr) return;
    QPushButton* button = buttons->addButton(QString::fromStdString(wayOut.caption), QDialogButtonBox::ActionRole);
    button->setObjectName(QStringLiteral("cmdFileDialogWayOut"));
    // This keeps the button from becoming the default when it takes focus.
    button->setAutoDefault(false);
    button->setToolTip(QString::fromStdString(wayOut.toolTip));
    // The lambda holds references to runFileDialog's locals; these outlive exec, which is the only
    // time the button can be clicked.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &taken] {
        taken = true;
        dialog.reject();
    });
}

std::optional<std::string> QtDialogs::openFile(const FileDialogSetup& setup) {
    return runFileDialog(setup, false);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogSetup& setup) {
    return runFileDialog(setup, true);
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::setWaitPointer(bool wait) {
    // Qt stacks override cursors, so setting twice and restoring once would leave the wait pointer
    // on. This guard keeps the pushes and pops paired.
    if (wait == waiting_) return;
    waiting_ = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtDialogs::processEvents() { QApplication::processEvents(); }

void QtDialogs::printPreview(const std::string& title, const std::string& html) {
    StartUpFont::end();
    // The static keeps the first outcome, a failure included, so later prints repeat the same
    // message without trying the load again.
    static const LoadedPrintPreview module = loadPrintPreview(printPreviewFolders());
    if (!module.entry) {
        message(title,
                {std::string("Printing is not available: its module ") + kPrintPreviewModule + " could not be loaded.",
                 module.error.toStdString(), "Reinstall Varnell to print."},
                MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    module.entry(parent_, QString::fromStdString(title), QString::fromStdString(html));
}

}  // namespace qzt
