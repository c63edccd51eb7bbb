/*
 * Builds the shared harness for window tests. It starts one QApplication, fills a scratch working
 * folder with the four default configuration files (copied from the source tree's data folder, or
 * generated from fixtureImage) and a Config.ini, and makes that folder current. WindowTest builds
 * frmMain on the scripted dialogs, fake port and fake clock. Its helpers drive the window with
 * mouse events, key events and keyboard menu navigation, each followed by processEvents so queued
 * slots run before the test looks. The window is destroyed before the folder is left.
 */
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "ui/indexed_name.h"
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <fstream>

#include "files/config_file.h"

namespace qzt::testing {
namespace {

// Four upper-case hex digits of the low 16 bits, so 0x12345 gives "2345" and an address past
// 0xFFFF wraps instead of widening the line.
std::string hex4(int value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

// Fills the nine cells of a channel record at `at`: the first two hold the hundreds and the last
// two digits as two decimal digits each (100 gives "01" "00", 1234 gives "12" "34"), and the other
// seven are "00".
void channelRecord(ScannerImage& image, int at, int channel) {
    const int values[9] = {channel / 100, channel % 100, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) {
        // Packed decimal for the channel number; the derived cells stay 00.
        image[at + i] = i < 2 ? std::to_string(values[i] / 10) + std::to_string(values[i] % 10) : "00";
    }
}

// copy_file with default options throws if the target exists, so this expects a fresh folder.
void copyDefaultFiles(const std::filesystem::path& to) {
    const std::filesystem::path data = std::filesystem::path(QZT_SOURCE_DIR) / "data";
    for (int type = 1; type <= 4; ++type) {
        const std::string name = defaultFileName(type);
        if (std::filesystem::exists(data / name)) {
            std::filesystem::copy_file(data / name, to / name);
        } else {
            writeFile(to / name, imageFileText(fixtureImage(type)));
        }
    }
}

}  // namespace

// A process may hold only one QApplication, so later calls return at once. The offscreen platform
// is chosen only when no platform is set. argc and argv are static because QApplication keeps
// references to them for its whole life.
void ensureApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "window-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
}

ScannerImage fixtureImage(int radioType) {
    ScannerImage image;
    // All 201 lines of 16 cells start as "00" before the named cells below are set.
    for (int k = 0; k < 16 * 201; ++k) image[k] = "00";
    image[cell::ValidityMark] = "A5";
    image[cell::ScanHoldTime] = "50";
    image[cell::SquelchSetting] = "05";
    image[cell::BatterySave] = "01";
    image[cell::RadioTypeCode] = "0" + std::to_string(radioType);
    image[cell::LedBacklight] = "00";
    image[6] = "0" + std::to_string(radioType);  // carried: tells the files apart
    channelRecord(image, cell::DefaultChannel, 10);
    // The priority slot through the end of the channel table is first marked FF, then channels
    // 100, 200 and 300 go into the first three table records, nine cells apart.
    for (int k = cell::PriorityChannel; k <= cell::ChannelTableLast; ++k) image[k] = "FF";
    channelRecord(image, cell::ChannelTable, 100);
    channelRecord(image, cell::ChannelTable + 9, 200);
    channelRecord(image, cell::ChannelTable + 18, 300);
    for (int k = cell::FmPresets; k < cell::FmPresets + 18; ++k) image[k] = "FF";
    // Only types 3 and 4 get a preset in the first three FM cells; types 1 and 2 keep all 18 at
    // FF.
    if (radioType >= 3) {
        image[cell::FmPresets] = "BB";
        image[cell::FmPresets + 1] = "88";
        image[cell::FmPresets + 2] = "5B";
    }
    const bool vhf = radioType == 2 || radioType == 4;
    image[cell::Band] = vhf ? "00" : "01";
    // Every tone map entry is FF except the one for channel 5.
    for (int n = 0; n < kChannelNumbers; ++n) image[cell::ToneMap + n] = "FF";
    image[cell::ToneMap + 5] = "01";
    return image;
}

std::string imageFileText(const ScannerImage& image, int lineCount) {
    std::string text;
    for (int line = 0; line < lineCount; ++line) {
        text += "S113" + hex4(kConfigBaseAddress + 16 * line);
        for (int j = 0; j < 16; ++j) text += image[16 * line + j];
        text += "AA\r\n";
    }
    return text;
}

// Cell text starts at column 8, after "S113" and the four address digits, two characters per cell.
// Columns past a short line's end give empty cells. Reading stops at the first empty line or when
// 16 more cells would pass kImageCells. The trailing CR is dropped so CR LF lines parse like LF
// lines.
ScannerImage cellsOfFile(const std::filesystem::path& file) {
    ScannerImage image;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int c = 0;
    while (std::getline(in, line) && c + 16 <= kImageCells) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        for (int j = 0; j < 16; ++j) {
            const size_t at = 8 + 2 * static_cast<size_t>(j);
            image[c++] = at < line.size() ? line.substr(at, 2) : std::string();
        }
    }
    return image;
}

std::string readFile(const std::filesystem::path& file) { return fixtures::readBytes(file); }

void writeFile(const std::filesystem::path& file, const std::string& content) {
    fixtures::writeBytes(file, content);
}

WorkFolder::WorkFolder() : scratch_("varnell-window-") {
    copyDefaultFiles(path());
    // Three lines of " 1 ", the settings a started window reads by default.
    writeFile(file("Config.ini"), " 1 \r\n 1 \r\n 1 \r\n");
    // The old directory is saved before the change so the destructor can return to it.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path());
}

// The scratch folder removes itself afterwards: leave it first, and make it
// removable again where a test took rights away.
WorkFolder::~WorkFolder() {
    // Errors are ignored so the destructor never throws while a test is unwinding.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
}

WindowTest::WindowTest() { ensureApplication(); }

WindowTest::~WindowTest() {
    // The window goes first, while the folder is still current and the dialogs, port and clock it
    // was built on still live; the queued events then run before the next test.
    window.reset();
    QApplication::processEvents();
}

void WindowTest::writeSettingsFile(const std::string& content) {
    writeFile(folder.file("Config.ini"), content);
}

bool WindowTest::tryStart() {
    window = std::make_unique<frmMain>(dialogs, port, clock);
    return window->Form_Load();
}

frmMain& WindowTest::start() {
    EXPECT_TRUE(tryStart()) << (dialogs.messages.empty() ? std::string()
                                                         : dialogs.messages.front().lines.front());
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    return *window;
}

// Scans every entry of the group; a second checked entry adds a failure, and the last one found is
// returned.
int WindowTest::checkedIndex(const char* group, int first, int last) const {
    int found = -1;
    for (int i = first; i <= last; ++i) {
        if (action(indexedName(group, i))->isChecked()) {
            EXPECT_EQ(found, -1) << group << " carries two marks";
            found = i;
        }
    }
    return found;
}

void WindowTest::focus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Press and release go straight to the widget at its centre, so no real cursor or window system is
// needed offscreen.
void WindowTest::click(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

void WindowTest::chooseFromMenu(const char* menuName, const QString& caption) {
    auto* wanted = child<QMenu>(menuName);
    ASSERT_NE(wanted, nullptr);
    const QString title = wanted->title();
    // The letter after the title's first '&', so "&File" gives F, pressed with Alt on the window.
    const QChar letter = title.at(title.indexOf('&') + 1).toUpper();
    // The offscreen platform leaves a closed menu the active window,
    // where a desktop gives the activation back to the main window.
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // When another menu shares the letter and opened instead, Left moves the popup to the
    // neighbouring menu, at most six times.
    for (int step = 0; menu && menu != wanted && step < 6; ++step) {
        QTest::keyClick(menu, Qt::Key_Left);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    ASSERT_EQ(menu, wanted) << "the menu did not open";
    // One Down more than the entry count lets the walk start with no active entry and still reach
    // the last one.
    for (int step = 0; step < menu->actions().size() + 1; ++step) {
        if (menu->activeAction() && menu->activeAction()->text() == caption) break;
        QTest::keyClick(menu, Qt::Key_Down);
    }
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), caption);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    // A desktop gives the activation back once the menu closes; offscreen the
    // window would get no focus changes until something activates it.
    if (window && window->isVisible()) QApplication::setActiveWindow(window.get());
}

void WindowTest::choose(const QString& actionName) {
    QAction* entry = action(actionName);
    ASSERT_NE(entry, nullptr);
    // The action's parent must be a QMenu; its object name is what chooseFromMenu opens.
    auto* menu = qobject_cast<QMenu*>(entry->parent());
    ASSERT_NE(menu, nullptr) << actionName.toStdString() << " is in no menu";
    chooseFromMenu(menu->objectName().toUtf8().constData(), entry->text());
}

void WindowTest::type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 with text: the widget receives only the character, as typed input with no
        // named key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
    QApplication::processEvents();
}

void WindowTest::pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which only a user's choice fires, so it is emitted
    // here to reach slots connected to it.
    emit box->activated(index);
    QApplication::processEvents();
}

std::string WindowTest::settingsFileText() const { return readFile(folder.file("Config.ini")); }

}  // namespace qzt::testing
