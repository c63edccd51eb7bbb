// The print preview, in a module of its own: Qt's print support is loaded
// when the user first prints, not linked into the program, where every start
// would pay to load and bind it. Qt's preview dialog over a rich-text
// document prints to any printer the desktop knows or to a PDF file.
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

#include "ui/print_preview_module.h"

extern "C" Q_DECL_EXPORT void varnellPrintPreview(QWidget* parent, const QString& title, const QString& html) {
    QTextDocument page;
    page.setHtml(html);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(page.metaInformation(QTextDocument::DocumentTitle));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // Large enough to read the page; the dialog's own size shows a thumbnail.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        preview.resize(std::min(900, room.width() * 9 / 10), std::min(1000, room.height() * 9 / 10));
    }
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&page](QPrinter* target) { page.print(target); });
    preview.exec();
}
