#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "ui/print_preview_module.h"

namespace qzt {

QStringList printPreviewFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.path(), QDir::cleanPath(program.filePath(QStringLiteral(VARNELL_MODULE_FOLDER)))};
}

LoadedPrintPreview loadPrintPreview(const QStringList& folders) {
    LoadedPrintPreview loaded;
    QStringList reasons;
    for (const QString& folder : folders) {
        // A QLibrary going out of scope leaves its module loaded, as the
        // entry needs it to be.
        QLibrary library(QDir(folder).filePath(QString::fromLatin1(kPrintPreviewModule)));
        if (library.load())
            loaded.entry = reinterpret_cast<PrintPreviewEntry>(library.resolve(kPrintPreviewEntry));
        if (loaded.entry) return loaded;
        reasons << library.errorString();
        if (library.isLoaded()) library.unload();
    }
    loaded.error = reasons.join(QStringLiteral("; "));
    return loaded;
}

}  // namespace qzt
