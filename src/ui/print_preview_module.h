#pragma once
// The print preview module: built as its own loadable file, found beside the
// program or in the program's library folder, and loaded on first use.
#include <QString>
#include <QStringList>

class QWidget;

namespace qzt {

// The module's one entry: shows html as a page in a modal preview.
using PrintPreviewEntry = void (*)(QWidget* parent, const QString& title, const QString& html);
inline constexpr const char* kPrintPreviewEntry = "varnellPrintPreview";
inline constexpr const char* kPrintPreviewModule = "varnell_print";

// The folders the module is looked for in, in order: the program's own
// folder, then the library folder the package installs it in. Only these;
// never the working folder nor a search path, which the user's files or
// environment could point elsewhere.
QStringList printPreviewFolders();

struct LoadedPrintPreview {
    PrintPreviewEntry entry = nullptr;
    QString error;  // why it could not be loaded, when entry is null
};

// The entry of the first module found in folders, which stays loaded.
LoadedPrintPreview loadPrintPreview(const QStringList& folders);

}  // namespace qzt
