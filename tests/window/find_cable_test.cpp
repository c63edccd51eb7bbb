// Serial Port > Find Cable...: unplug, plug in, the device that appeared is
// named and made a port number that the window selects; a device that
// vanishes at once is told as such. A fake device tree stands for /dev.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/main_window/find_cable_dialog.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;

// Builds a fake device tree in the work folder and points the three environment variables at its
// folders, so the dialog watches these folders and not the system's. TearDown removes the
// variables again, because setenv changes the whole process and later tests in the same run would
// otherwise still see them.
class FindCableTest : public WindowTest {
protected:
    void SetUp() override {
        // The folders exist before the window starts, and dev starts empty, so no cable is present
        // until plugIn.
        for (const char* sub : {"dev", "proc", "rules"}) fs::create_directories(folder.file(sub));
        // pts9 is the plain file that ttyUSB0 links to. The result text names its canonical path,
        // so the link must resolve to a file that exists.
        writeFile(folder.file("pts9"), "");
        ::setenv("VARNELL_DEVICE_DIR", folder.file("dev").c_str(), 1);
        ::setenv("VARNELL_PROC_DIR", folder.file("proc").c_str(), 1);
        ::setenv("VARNELL_UDEV_RULES_DIR", folder.file("rules").c_str(), 1);
        // start() comes only after the variables name the fake folders.
        start();
    }
    void TearDown() override {
        ::unsetenv("VARNELL_DEVICE_DIR");
        ::unsetenv("VARNELL_PROC_DIR");
        ::unsetenv("VARNELL_UDEV_RULES_DIR");
    }

    // The cable's names, made at once as the system makes them.
    void plugIn(bool withById) {
        // Everything is first built in a staging folder. The rename then puts ttyUSB0 and its
        // by-id link into dev together, so the dialog never sees the device without its by-id
        // name.
        const fs::path staged = folder.file("staged");
        fs::create_directories(staged / "serial/by-id");
        fs::create_symlink(folder.file("pts9"), staged / "ttyUSB0");
        // The link is relative, so it still resolves from dev/serial/by-id to dev/ttyUSB0 after
        // staged is renamed to dev.
        if (withById) fs::create_symlink("../../ttyUSB0", staged / "serial/by-id/usb-Cable_Maker_42-if00-port0");
        fs::remove_all(folder.file("dev"));
        fs::rename(staged, folder.file("dev"));
    }
    // dev is made again after emptying it, so the folder the variable names keeps existing.
    void unplug() {
        fs::remove_all(folder.file("dev"));
        fs::create_directories(folder.file("dev"));
    }

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A missing
    // dialog comes back as null for the caller to ASSERT on.
    QDialog* openDialog() {
        choose("mnuFindCable");
        auto* dialog = window->findChild<QDialog*>("frmFindCable");
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
        }
        return dialog;
    }
    // Assumes the label exists; the result of findChild is used without a check.
    QString text(QDialog* dialog) const { return dialog->findChild<QLabel*>("lblFindCable")->text(); }
    // Polls for up to 5000 ms and returns false on timeout. A part of the text is enough to match.
    bool waitForText(QDialog* dialog, const QString& part) {
        return QTest::qWaitFor([&] { return text(dialog).contains(part); }, 5000);
    }
    // Processing events after the click lets its slots run before the next check reads the dialog.
    void press(QDialog* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(FindCableTest, TheCableThatAppearsBecomesTheLowestFreePortLinkedToItsByIdNameAndIsSelected) {
    writeFile(folder.file("COM1"), "");  // taken, never replaced
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog), "Unplug the programming cable if it is plugged in, then choose Next.");
    press(dialog, "cmdFindCableNext");
    EXPECT_EQ(text(dialog), "Plug in the programming cable now.");

    plugIn(true);
    const std::string byId = folder.file("dev/serial/by-id/usb-Cable_Maker_42-if00-port0").string();
    ASSERT_TRUE(waitForText(dialog, "The cable is ")) << text(dialog).toStdString();
    // ttyUSB0 is port 1 only when no COM1 exists: here no port stands for it.
    EXPECT_EQ(text(dialog).toStdString(),
              "The cable is " + byId + " (" + fs::canonical(folder.file("pts9")).string() + ").\n" +
                  "No port stands for it yet: COM2 in the working folder can be made a link to it.");
    auto* use = dialog->findChild<QPushButton*>("cmdFindCableUse");
    EXPECT_EQ(use->text(), "&Make COM2");
    // Clears what the port recorded so far, just before Use.
    port.numbersSet.clear();
    press(dialog, "cmdFindCableUse");

    // COM2 links to the stable by-id name, not to ttyUSB0, so the link survives a change in plug
    // order.
    EXPECT_EQ(fs::read_symlink(folder.file("COM2")), byId);
    EXPECT_EQ(readFile(folder.file("COM1")), "");
    EXPECT_EQ(window->portNumber(), 2);
    EXPECT_EQ(checkedIndex("mnuSerialConfig", 1, 6), 2);
    // Polls for up to 2000 ms until the dialog is no longer a child of the window, which means Use
    // closed it and it was deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QDialog*>("frmFindCable") == nullptr; }, 2000));
}

TEST_F(FindCableTest, ACableWithoutStableNameIsSaidToMayChangeAndOneThatVanishesNamesTheBrailleRules) {
    // The vanish message must name this rules file by its path.
    writeFile(folder.file("rules/85-brltty.rules"), "ENV{PRODUCT}==\"1a86/7523/*\", GOTO=\"brltty_usb_run\"\n");
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    press(dialog, "cmdFindCableNext");
    // Plugging in without by-id gives only ttyUSB0, so the result has to warn that the name may
    // change.
    plugIn(false);
    ASSERT_TRUE(waitForText(dialog, "The cable is ")) << text(dialog).toStdString();
    EXPECT_TRUE(text(dialog).contains("It has no name under /dev/serial/by-id, so its name may change with the plug "
                                      "order.\nPort 1 stands for it."))
        << text(dialog).toStdString();
    // No COM1 exists here, so the device already counts as port 1 and is offered to be selected
    // rather than made.
    EXPECT_EQ(dialog->findChild<QPushButton*>("cmdFindCableUse")->text(), "&Select COM1");

    // Removing ttyUSB0 right after it was found stands for a device that another program takes
    // away.
    fs::remove(folder.file("dev/ttyUSB0"));
    ASSERT_TRUE(waitForText(dialog, "appeared and was gone again within")) << text(dialog).toStdString();
    const std::string shown = text(dialog).toStdString();
    EXPECT_NE(shown.find(folder.file("dev/ttyUSB0").string() + " appeared and was gone again within 1 second.\n"
                         "Another program took the device away as it appeared.\n"
                         "Note: the braille display daemon brltty has udev rules (" +
                         folder.file("rules/85-brltty.rules").string() + ") that claim USB-serial chips"),
              std::string::npos)
        << shown;
    EXPECT_FALSE(dialog->findChild<QPushButton*>("cmdFindCableUse")->isVisible());
    press(dialog, "cmdFindCableClose");
    // symlink_status also sees a link whose target is missing, so this proves that no COM1 of any
    // kind was made.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("COM1"))));
}

// A result of several wrapped lines (long device paths) is shown whole, in
// the desktop's font and in a larger one: the label gets the height its
// wrapped text needs and the buttons stay below it.
TEST_F(FindCableTest, ASeveralLineResultIsNotCutInTheDesktopsFontOrALargerOne) {
    const QFont base = QApplication::font();
    // The deleter runs when restore goes out of scope, so the desktop font comes back even when an
    // ASSERT leaves the loop early.
    const std::shared_ptr<void> restore(nullptr, [&](void*) { QApplication::setFont(base); });
    // Each pass uses the base size times the scale; for example, a 10 pt font becomes 18 pt at
    // 1.8.
    for (double scale : {1.0, 1.8}) {
        SCOPED_TRACE("font scale " + std::to_string(scale));
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() * scale);
        QApplication::setFont(font);
        QDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        press(dialog, "cmdFindCableNext");
        plugIn(true);
        ASSERT_TRUE(waitForText(dialog, "The cable is ")) << text(dialog).toStdString();
        QApplication::processEvents();

        auto* label = dialog->findChild<QLabel*>("lblFindCable");
        const QFontMetrics metrics(label->font());
        // Needing three line spacings at the label's own width proves that the long paths really
        // wrap, so the checks below test wrapping.
        EXPECT_GE(label->heightForWidth(label->width()), 3 * metrics.lineSpacing());  // it does wrap
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(dialog->rect().contains(label->geometry()));
        // The label's bottom is at or above the top of the Use button, so the buttons stay below
        // the text.
        EXPECT_LE(label->geometry().bottom(), dialog->findChild<QPushButton*>("cmdFindCableUse")->geometry().top());

        press(dialog, "cmdFindCableClose");
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QDialog*>("frmFindCable") == nullptr; }, 2000));
        // Unplugging makes the cable absent when the next pass opens the dialog, so that pass's
        // plugIn makes it appear afresh.
        unplug();
    }
}

}  // namespace
}  // namespace qzt::testing
