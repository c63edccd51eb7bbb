#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace qzt {

MessageAnswer QtDialogs::message(const std::string& title, const std::vector<std::string>& lines,
                                 MessageIcon icon, MessageButtons buttons) {
    QStringList text;
    for (const auto& line : lines) text << QString::fromStdString(line);
    QMessageBox box(icon == MessageIcon::Error         ? QMessageBox::Critical
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::Warning,
                    QString::fromStdString(title), text.join('\n'),
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok,
                    parent_);
    // A wait pointer left on by a transfer must not hide the box's buttons.
    const bool wasWaiting = waiting_;
    if (wasWaiting) setWaitPointer(false);
    const int answer = box.exec();
    if (wasWaiting) setWaitPointer(true);
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> QtDialogs::runFileDialog(const FileDialogSetup& setup, bool save) {
    QFileDialog dialog(parent_, QString::fromStdString(setup.title),
                       QString::fromStdString(setup.initialDirectory),
                       QString::fromStdString(setup.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
    // A wildcard proposed as the name only repeats the filter.
    const QString name = QString::fromStdString(setup.fileName);
    if (!name.isEmpty() && !name.contains('*')) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtDialogs::openFile(const FileDialogSetup& setup) {
    return runFileDialog(setup, false);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogSetup& setup) {
    return runFileDialog(setup, true);
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::setWaitPointer(bool wait) {
    if (wait == waiting_) return;
    waiting_ = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtDialogs::processEvents() { QApplication::processEvents(); }

}  // namespace qzt
