// The print preview of a page: Qt's preview dialog over a rich-text document,
// which prints to any printer the desktop knows or to a PDF file.
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>

#include "ui/qt_dialogs.h"
#include "ui/start_up_font.h"

namespace qzt {

void QtDialogs::printPreview(const std::string& title, const std::string& html) {
    StartUpFont::end();
    QTextDocument page;
    page.setHtml(QString::fromStdString(html));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(page.metaInformation(QTextDocument::DocumentTitle));
    QPrintPreviewDialog preview(&printer, parent_);
    preview.setWindowTitle(QString::fromStdString(title));
    // Large enough to read the page; the dialog's own size shows a thumbnail.
    if (const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        preview.resize(std::min(900, room.width() * 9 / 10), std::min(1000, room.height() * 9 / 10));
    }
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&page](QPrinter* target) { page.print(target); });
    preview.exec();
}

}  // namespace qzt
