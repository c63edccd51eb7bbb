#pragma once
// The ground every window test stands on: a QApplication, a fresh working
// directory (the four default files and a Config.ini, made the current
// directory for the test), scripted dialogs, a fake port and clock, and the
// main window built on them.
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QString>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "../../unit/support/scratch_folder.h"
#include "app/main_window/main_window.h"
#include "ui/indexed_name.h"
#include "image/scanner_image.h"
#include "support/fake_port.h"
#include "support/scripted_dialogs.h"

// Failing comparisons of texts, lists of texts and colours print them readably.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QColor& colour, std::ostream* out) { *out << colour.name().toStdString(); }

namespace qzt::testing {

void ensureApplication();

// A valid image for a radio type with a few channels, presets, a tone and
// the type in carried cell 6, so a test can tell which file was loaded.
ScannerImage fixtureImage(int radioType);
// Configuration file text of the image's first lineCount lines, CR LF ended.
std::string imageFileText(const ScannerImage& image, int lineCount = 201);
// The cells a configuration file carries, by line position; others empty.
ScannerImage cellsOfFile(const std::filesystem::path& file);

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& content);

// A temporary directory made the current directory while it lives.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return scratch_.path(); }
    std::filesystem::path file(const std::string& name) const { return scratch_.file(name); }

private:
    fixtures::ScratchFolder scratch_;
    std::filesystem::path previous_;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Config.ini as given.
    void writeSettingsFile(const std::string& content);
    // Builds the window and runs Form_Load; the result is Form_Load's.
    bool tryStart();
    // Starts, expects success and shows the window with the focus in it.
    frmMain& start();

    template <typename T>
    T* child(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAction* action(const QString& name) const { return child<QAction>(name); }
    // The one checked entry of group(first..last), -1 for none; two fail the test.
    int checkedIndex(const char* group, int first, int last) const;
    // Moves the keyboard focus as the Tab key would and lets queued checks run.
    void focus(QWidget* widget);
    // A left click in the middle of the widget.
    void click(QWidget* widget);
    // Types the characters into the widget as key presses.
    void type(QWidget* widget, const QString& text);
    // The user picks an item of a combo box from its list.
    void pick(QComboBox* box, int index);
    // Chooses a menu entry with the keyboard: Alt and the menu's letter open
    // the menu, Left walks to the one wanted (File and Frequency Band share
    // their letter), Down to the entry, and Return chooses it.
    void chooseFromMenu(const char* menuName, const QString& caption);
    // The same for the entry of this object name, in the menu that holds it.
    void choose(const QString& actionName);
    // The three numbers of Config.ini as written.
    std::string settingsFileText() const;

    WorkFolder folder;
    ScriptedDialogs dialogs;
    FakePort port;
    FakeClock clock;
    std::unique_ptr<frmMain> window;
};

}  // namespace qzt::testing
