// The desktop's file dialog behind the window's dialogs, as the user meets
// it: a way out to another window is a button of its own that closes the
// dialog and leads on, by click or by its key; Cancel does not lead on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/window_fixture.h"
#include "ui/qt_dialogs.h"

namespace qzt::testing {
namespace {

enum class Way { Click, AltH, Escape };

struct WayCase {
    Way way;
    const char* name;
    bool leadsOn;
};

class FileDialogWayOutTest : public ::testing::TestWithParam<WayCase> {
protected:
    void SetUp() override { ensureApplication(); }
    WorkFolder folder;
};

TEST_P(FileDialogWayOutTest, TheWayOutClosesTheDialogAndLeadsOnCancelDoesNot) {
    writeFile(folder.file("QZT-9160-read-20260101-120000.qzt"), "");
    int ledOn = 0;
    FileDialogSetup setup{"Open Backup...", folder.path().string(), "qzt", "*.qzt", "*.qzt"};
    setup.wayOut = FileDialogWayOut{"&History...", "Every backup", [&] { ++ledOn; }};

    // What the user sees and does while the dialog is up.
    QString caption;
    bool buttonShown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* button = dialog->findChild<QPushButton*>("cmdFileDialogWayOut");
        if (button == nullptr) {
            dialog->reject();
            return;
        }
        caption = button->text();
        buttonShown = button->isVisible();
        switch (GetParam().way) {
        case Way::Click: QTest::mouseClick(button, Qt::LeftButton); break;
        case Way::AltH: QTest::keyClick(dialog, Qt::Key_H, Qt::AltModifier); break;
        case Way::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
        }
        // A mnemonic clicks the button a moment later.
        if (dialog->isVisible()) QTest::qWait(300);
        if (dialog->isVisible()) dialog->reject();
    });

    QtDialogs dialogs;
    const std::optional<std::string> chosen = dialogs.openFile(setup);
    EXPECT_EQ(caption, "&History...");
    EXPECT_TRUE(buttonShown);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(ledOn, GetParam().leadsOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EachWay, FileDialogWayOutTest,
                         ::testing::Values(WayCase{Way::Click, "Click", true}, WayCase{Way::AltH, "AltH", true},
                                           WayCase{Way::Escape, "Escape", false}),
                         [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qzt::testing
