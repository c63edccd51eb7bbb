// The print preview of a page: Qt's preview dialog over a rich-text document,
// which prints to any printer the desktop knows or to a PDF file.
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include "ui/qt_dialogs.h"

namespace qzt {

void QtDialogs::printPreview(const std::string& title, const std::string& html) {
    QTextDocument page;
    page.setHtml(QString::fromStdString(html));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(page.metaInformation(QTextDocument::DocumentTitle));
    QPrintPreviewDialog preview(&printer, parent_);
    preview.setWindowTitle(QString::fromStdString(title));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&page](QPrinter* target) { page.print(target); });
    preview.exec();
}

}  // namespace qzt
