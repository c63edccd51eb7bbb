// Help > Contents, On the Web, About with contact.txt, and Exit.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>

#include "app/about_window.h"
#include "app/external_launch.h"
#include "support/url_recorder.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Each test opens the main window in SetUp; the helpers open About through the menu handler, read
// what it shows and unload it.
class AboutAndHelpTest : public WindowTest {
protected:
    void SetUp() override { start(); }

    // Events are processed so the window is really shown before the test looks; the pointer is
    // null once the window has been unloaded.
    frmAbout* showAbout() {
        window->mnuAbout_Click();
        QApplication::processEvents();
        return window->aboutWindow();
    }
    // Hidden lines are left out, so an empty list means no contact line is shown.
    QStringList contactsShown(frmAbout* about) {
        QStringList shown;
        for (const char* name : {"lblContact1", "lblContact2", "lblContact3"}) {
            auto* line = about->findChild<QLabel*>(name);
            if (line->isVisible()) shown << line->text();
        }
        return shown;
    }
    bool pictureShown(frmAbout* about) { return about->findChild<QLabel*>("Image1")->isVisible(); }
    // Closing alone can leave a deletion pending in the event queue; delivering DeferredDelete
    // events makes it happen before the next check.
    void unload(frmAbout* about) {
        about->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Checks the window as drawn: title, size, application modality without minimise or maximise
// buttons, and each label's place and text.
TEST_F(AboutAndHelpTest, TheAboutWindowAsDrawn) {
    frmAbout* about = showAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About this Software");
    EXPECT_EQ(about->size(), QSize(321, 273));
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
    const struct {
        const char* name;
        QRect place;
        const char* text;  // nullptr: not checked
    } controls[] = {
        {"Image1", {72, 24, 169, 41}, nullptr},
        {"lblContact1", {32, 16, 257, 17}, "Contact1"},
        {"lblContact2", {32, 34, 257, 17}, "Contact2"},
        {"lblContact3", {32, 52, 257, 17}, "Contact3"},
        {"Label3", {32, 96, 249, 17}, "Varnell"},
        {"Label4", {96, 116, 121, 17}, "Version 1.2"},
        {"Label6", {32, 136, 249, 17}, "Products: QZT-9140, QZT-9160"},
        {"Label1", {16, 168, 281, 17}, "Click to download the latest version of this software:"},
        {"Label5", {16, 184, 289, 17}, "www.varnell-radio.example/download.htm"},
        {"Label2", {16, 224, 190, 31}, nullptr},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* label = about->findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), c.place);
        if (c.text) {
            EXPECT_EQ(label->text(), c.text);
        }
        // A single-line text label must be at least as wide as its text in its own font, so none
        // is cut off; wrapped labels and picture labels are exempt.
        if (!label->wordWrap() && label->pixmap().isNull()) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
        }
    }
    auto* link = about->findChild<QLabel*>("Label5");
    EXPECT_TRUE(link->font().bold());
    EXPECT_TRUE(link->font().underline());
    // The picture's label holds a pixmap, and its text is not checked.
    EXPECT_FALSE(about->findChild<QLabel*>("Image1")->pixmap().isNull());
    auto* ok = about->findChild<QPushButton*>("Command1");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(232, 224, 57, 31));
    EXPECT_TRUE(pictureShown(about));
    // Without contact.txt the picture shows and all three contact lines stay hidden.
    EXPECT_TRUE(contactsShown(about).isEmpty());
}

// A file shows contact lines only when it yields three values and the first does not begin with
// "Contact". Unquoted commas split values, and a quoted comma stays in its value. The first two
// values lose leading zeros as numbers do, so "007" becomes "7" and "0.50" becomes "0.5", while
// the third keeps "007".
TEST_F(AboutAndHelpTest, ContactFileDecidesBetweenPictureAndContactLines) {
    const struct {
        const char* what;
        const char* content;  // nullptr: no contact.txt
        QStringList lines;    // empty: the picture is shown
    } cases[] = {
        {"no file", nullptr, {}},
        {"first value begins with Contact", "Contact us at\r\nAcme Radio\r\nhelp@acme.example\r\n", {}},
        {"three plain lines", "Acme Radio\r\n12 Harbour Road\r\nhelp@acme.example\r\n",
         {"Acme Radio", "12 Harbour Road", "help@acme.example"}},
        {"a comma without quotes splits", "Acme, Inc\r\n12 Harbour Road\r\nhelp\r\n",
         {"Acme", "Inc", "12 Harbour Road"}},
        {"a quoted comma stays", "\"Acme, Inc\"\r\n12 Harbour Road\r\nhelp\r\n",
         {"Acme, Inc", "12 Harbour Road", "help"}},
        {"numbers in the first two lines lose leading zeros", "007\r\n0.50\r\n007\r\n",
         {"7", "0.5", "007"}},
        {"the test is case-sensitive", "contact us\r\nb\r\nc\r\n", {"contact us", "b", "c"}},
        {"two values only", "Acme Radio\r\nhelp@acme.example\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so a case without a file does not see the previous case's
        // file; a missing file is no error here.
        std::filesystem::remove(folder.file("contact.txt"));
        if (c.content) writeFile(folder.file("contact.txt"), c.content);
        frmAbout* about = showAbout();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(pictureShown(about), c.lines.isEmpty());
        EXPECT_EQ(contactsShown(about), c.lines);
        // Each case unloads the window, because a window that stays loaded keeps what it read (see
        // the OK test below).
        unload(about);
        ASSERT_EQ(window->aboutWindow(), nullptr) << "closing unloads the window";
    }
    // None of the cases, not even the ones that fall back to the picture, shows a message.
    EXPECT_TRUE(dialogs.messages.empty());
}

// A named pipe under the file's name is not read: the window shows the picture and one message
// naming the file and its kind.
TEST_F(AboutAndHelpTest, AContactFileThatIsNoRegularFileIsNamedAndThePictureShown) {
    // A FIFO would block the window until another program wrote to it.
    ASSERT_EQ(::mkfifo(folder.file("contact.txt").c_str(), 0600), 0);
    frmAbout* about = showAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(pictureShown(about));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].lines[0].find("contact.txt"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].lines[0].find("named pipe (FIFO)"), std::string::npos);
}

// OK only hides the window. Reopening it gives back the same object with the contact lines it
// first read, even after the file has changed.
TEST_F(AboutAndHelpTest, OkHidesTheWindowAndTheNextAboutDoesNotReadTheFileAgain) {
    writeFile(folder.file("contact.txt"), "Acme Radio\r\nb\r\nc\r\n");
    frmAbout* about = showAbout();
    QTest::mouseClick(about->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(window->aboutWindow(), about) << "hidden, still loaded";

    writeFile(folder.file("contact.txt"), "Other Shop\r\nb\r\nc\r\n");
    EXPECT_EQ(showAbout(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(contactsShown(about).front(), "Acme Radio");

    // Closed, it is loaded again and reads the file again.
    unload(about);
    // A fresh load after unloading reads the changed file.
    frmAbout* again = showAbout();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(contactsShown(again).front(), "Other Shop");
}

TEST_F(AboutAndHelpTest, TheDownloadAddressOpensInTheBrowser) {
    UrlRecorder urls;
    frmAbout* about = showAbout();
    click(about->findChild<QLabel*>("Label5"));
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened[0], QUrl("http://www.varnell-radio.example/download.htm"));
}

TEST_F(AboutAndHelpTest, OnTheWebOpensTheMakersSite) {
    UrlRecorder urls;
    window->mnuOntheWeb_Click();
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened[0], QUrl("http://www.varnell-radio.example"));
}

// Without a help folder, Contents does nothing at all. With help/index.html it opens that file's
// local URL, and a .chm beside it takes precedence.
TEST_F(AboutAndHelpTest, ContentsOpensTheHelpOfTheWorkingDirectory) {
    UrlRecorder urls;
    choose("mnuContents");
    EXPECT_TRUE(urls.opened.empty()) << "no help file: nothing happens, nothing is shown";

    std::filesystem::create_directory(folder.file("help"));
    writeFile(folder.file("help") / "index.html", "<html></html>");
    choose("mnuContents");
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened.back(), QUrl::fromLocalFile(QString::fromStdString(
                                      (folder.file("help") / "index.html").string())));

    // The compiled help file, where there is one, comes first.
    writeFile(folder.file("QZT Scanner.chm"), "");
    // The .chm case is checked through helpLaunch alone, so no second launch is recorded.
    const Launch launch = helpLaunch(QString::fromStdString(folder.path().string()));
    EXPECT_EQ(launch.url, QUrl::fromLocalFile(QString::fromStdString(
                              folder.file("QZT Scanner.chm").string())));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Focus is first left in a field, so Exit must also show nothing and save nothing while a field
// holds the focus; the settings text must stay byte for byte the same.
TEST_F(AboutAndHelpTest, ExitClosesTheWindowWithoutAQuestionOrSaving) {
    const std::string settings = settingsFileText();
    child<QWidget>("mebScanHoldTime")->setFocus();
    choose("mnuExit");
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(settingsFileText(), settings);
}

}  // namespace
}  // namespace qzt::testing
