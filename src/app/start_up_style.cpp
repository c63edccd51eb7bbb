#include "app/start_up_style.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace qzt {

QIcon pngIcon(const QStringList& files) {
    QIcon icon;
    for (const QString& file : files) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

StartUpStyle::StartUpStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

QIcon StartUpStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    // Every menu bar makes its extension button with this arrow, the same
    // pictures the common style takes.
    if (which == SP_ToolBarHorizontalExtensionButton) {
        // Turned as the common style turns it: by the option, else the application.
        const bool rtl = (option ? option->direction : QApplication::layoutDirection()) == Qt::RightToLeft;
        const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-") +
                             (rtl ? QStringLiteral("rtl-") : QString());
        const QIcon arrow = pngIcon({base + "8.png", base + "16.png", base + "32.png"});
        if (!arrow.isNull()) return arrow;
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace qzt
