#pragma once
// Fusion, with the pictures the main window needs at start-up read as the
// PNGs they are. Qt otherwise asks every image format plugin whether it
// reads a picture, loading them all to ask, before the window can show.
//
//   QApplication::setStyle(new StartUpStyle);
//   window.setWindowIcon(pngIcon({":/icons/varnell.png"}));
#include <QIcon>
#include <QProxyStyle>
#include <QStringList>

namespace qzt {

// An icon of the given PNG files, one per size; a null icon when one of them
// cannot be read.
QIcon pngIcon(const QStringList& files);

class StartUpStyle : public QProxyStyle {
    Q_OBJECT
public:
    StartUpStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;
};

}  // namespace qzt
