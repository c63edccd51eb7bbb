#include "app/start_up_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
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

namespace {

// An icon read from its PNG files when first drawn or measured: the menu bar
// makes its extension button at every start, though the arrow rarely shows.
class LaterPngIconEngine : public QIconEngine {
public:
    explicit LaterPngIconEngine(QStringList files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new LaterPngIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!read_) {
            icon_ = pngIcon(files_);
            // Unreadable as PNGs: the same files, read the way Qt reads any.
            if (icon_.isNull())
                for (const QString& file : files_) icon_.addFile(file);
            read_ = true;
        }
        return icon_;
    }

    QStringList files_;
    QIcon icon_;
    bool read_ = false;
};

}  // namespace

StartUpStyle::StartUpStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

QIcon StartUpStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    // Every menu bar makes its extension button with this arrow, the same
    // pictures the common style takes.
    if (which == SP_ToolBarHorizontalExtensionButton) {
        // Turned as the common style turns it: by the option, else the application.
        const bool rtl = (option ? option->direction : QApplication::layoutDirection()) == Qt::RightToLeft;
        const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-") +
                             (rtl ? QStringLiteral("rtl-") : QString());
        return QIcon(new LaterPngIconEngine({base + "8.png", base + "16.png", base + "32.png"}));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace qzt
