// While the main window is built, the application's font is the window's;
// menus and boxes still show in the desktop's font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "support/window_fixture.h"
#include "ui/qt_dialogs.h"
#include "ui/start_up_font.h"
#include "ui/window_font.h"

namespace qzt::testing {
namespace {

// A desktop font the window's font is not, so a mix-up shows.
class StartUpFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        before_ = QApplication::font();
        QFont desktop(QStringLiteral("DejaVu Serif"));
        desktop.setPointSize(13);
        QApplication::setFont(desktop);
        desktop_ = QApplication::font();
        ASSERT_NE(desktop_, windowFont());
    }
    void TearDown() override { QApplication::setFont(before_); }

    QFont before_;
    QFont desktop_;
};

TEST_F(StartUpFontTest, TheDesktopsFontComesBackAndTheWindowsMenusShowInIt) {
    // Built as the main window is: its own font, menus on its menu bar.
    auto window = std::make_unique<QMainWindow>();
    QMenu* menu = nullptr;
    {
        StartUpFont scope;
        EXPECT_EQ(QApplication::font(), windowFont());
        window->setFont(windowFont());
        window->setCentralWidget(new QLineEdit);
        menu = window->menuBar()->addMenu(QStringLiteral("&Model"));
        menu->addAction(QStringLiteral("Mini Scanner"));
        window->show();
    }
    EXPECT_EQ(QApplication::font(), desktop_);
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(menu->font(), desktop_);
    EXPECT_EQ(window->centralWidget()->font(), windowFont());
    menu->hide();

    // Ended early, as a dialog ends it, the scope's end changes nothing more.
    {
        StartUpFont scope;
        StartUpFont::end();
        EXPECT_EQ(QApplication::font(), desktop_);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    }
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(StartUpFontTest, AMessageBoxDuringStartUpShowsInTheDesktopsFont) {
    StartUpFont scope;
    QtDialogs dialogs;
    QFont shown;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->font();
        QTest::keyClick(box, Qt::Key_Return);
    });
    dialogs.message("Error Message", {"Config.ini is missing."}, MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(shown, desktop_);
    EXPECT_EQ(QApplication::font(), desktop_);
}

}  // namespace
}  // namespace qzt::testing
