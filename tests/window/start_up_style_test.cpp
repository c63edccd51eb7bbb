// The style the program starts with draws what Fusion draws: the pictures it
// reads itself are Fusion's own, pixel for pixel, in every size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

#include "app/start_up_style.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// The same pixels, whatever the format and colour space each was kept in.
bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row)) return false;
    return true;
}

TEST(StartUpStyleTest, TheMenuBarsExtensionArrowIsFusionsInEverySizeAndDirection) {
    ensureApplication();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    StartUpStyle ours;
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QApplication::setLayoutDirection(direction);
        // The menu bar asks with itself as the widget; the application's direction decides.
        QWidget bar;
        bar.setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
        const QIcon expected = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
        const QIcon shown = ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        ASSERT_FALSE(expected.availableSizes().isEmpty());
        EXPECT_EQ(shown.availableSizes(), expected.availableSizes());
        for (const QSize& size : expected.availableSizes())
            EXPECT_TRUE(samePixels(shown.pixmap(size).toImage(), expected.pixmap(size).toImage())) << size.width();
    }
}

TEST(StartUpStyleTest, APngIconIsThePictureAndAnUnreadableOneIsNull) {
    ensureApplication();
    const QIcon icon = pngIcon({QStringLiteral(":/icons/varnell.png")});
    ASSERT_FALSE(icon.isNull());
    const QIcon asQtReadsIt(QStringLiteral(":/icons/varnell.png"));
    ASSERT_EQ(icon.availableSizes(), asQtReadsIt.availableSizes());
    const QSize size = icon.availableSizes().value(0);
    EXPECT_TRUE(samePixels(icon.pixmap(size).toImage(), asQtReadsIt.pixmap(size).toImage()));
    EXPECT_TRUE(pngIcon({QStringLiteral(":/icons/none.png")}).isNull());
}

}  // namespace
}  // namespace qzt::testing
