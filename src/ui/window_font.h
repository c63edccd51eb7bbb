#pragma once
// The font the windows were drawn for: 8 point captions at 96 dpi, narrow
// enough for "Frequency (mHz)" in 89 pixels. A pixel size keeps every caption
// inside its box whatever the screen's dpi setting; DejaVu Sans is on every
// machine the install script prepares, and the narrowed width comes from
// DejaVu Sans Condensed where installed or is drawn narrower otherwise.
#include <QFont>

namespace qzt {

inline QFont windowFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

}  // namespace qzt
