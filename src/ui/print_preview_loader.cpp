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
        // Never unloaded: the dialog's code must stay while Qt holds its objects.
        auto* library = new QLibrary(QDir(folder).filePath(QString::fromLatin1(kPrintPreviewModule)));
        if (library->load()) {
            loaded.entry = reinterpret_cast<PrintPreviewEntry>(library->resolve(kPrintPreviewEntry));
            if (loaded.entry) return loaded;
            reasons << library->errorString();
            library->unload();
        } else {
            reasons << library->errorString();
        }
        delete library;
    }
    loaded.error = reasons.join(QStringLiteral("; "));
    return loaded;
}

}  // namespace qzt
