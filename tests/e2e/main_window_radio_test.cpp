// The main window against varnell-radio-sim on a pseudo-terminal linked as
// COM1 in the working directory, through the real Qt serial port and real
// sleeps: the Serial Port command's test of the device, and a read, an edit
// and a write that the simulated radio saves. These run in real time (a read
// and a write of the paced radio take about 40 s).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <set>

#include "files/config_file.h"
#include "link/hex_text.h"
#include "serial/qt_serial_port.h"
#include "link/system_clock.h"
#include "sim/memory_file.h"
#include "support/sim_process.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;
using e2e::waitFor;

constexpr const char* kRadioFile = "default_9160UHF.qzt";  // FM Scanner, 440-470 mHz

// The application object has to exist before the serial port does.
struct Application {
    Application() { ensureApplication(); }
};

class MainWindowRadioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio.start({"--pace", "--load", QString::fromStdString(folder.file(kRadioFile).string()),
                                 "--save", QString::fromStdString(folder.file("saved.qzt").string())}));
    }

    void TearDown() override {
        window.reset();
        port.close();
        radio.stop();
    }

    void startWindow() {
        window = std::make_unique<frmMain>(dialogs, port, clock);
        ASSERT_TRUE(window->Form_Load()) << dialogs.messages.front().lines.front();
        window->show();
        QApplication::processEvents();
    }

    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::string output() { return radio.output(); }
    std::string firstMessage() const {
        return dialogs.messages.empty() ? std::string() : dialogs.messages.front().lines.front();
    }

    Application application;
    WorkFolder folder;  // the four default files and Config.ini, the current directory
    e2e::SimProcess radio{folder.path()};
    ScriptedDialogs dialogs;
    QtSerialPort port{folder.path()};
    SystemClock clock;
    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowRadioTest, SerialPortCommandTestsTheDeviceEachPortStandsFor) {
    writeFile(folder.file("Config.ini"), " 3 \r\n 1 \r\n 1 \r\n");
    fs::create_symlink(folder.file("gone"), folder.file("COM2"));  // a radio that has stopped
    startWindow();

    emit child<QAction>("mnuSerialPort")->menu()->aboutToShow();
    const QString com1 = child<QAction>("mnuSerialConfig(1)")->statusTip();
    EXPECT_TRUE(com1.contains(QString::fromStdString(folder.file("COM1").string()))) << com1.toStdString();
    EXPECT_TRUE(com1.endsWith("(present)")) << com1.toStdString();
    EXPECT_TRUE(child<QAction>("mnuSerialConfig(2)")->statusTip().endsWith("(not present)"));

    child<QAction>("mnuSerialConfig(2)")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Communications Error");
    ASSERT_EQ(dialogs.messages[0].lines.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].lines[2],
              "Serial port COM2 (" + folder.file("COM2").string() + ") cannot be used: no such device");
    EXPECT_EQ(readFile(folder.file("Config.ini")).substr(0, 5), " 3 \r\n");

    // The pseudo-terminal opens, waits and closes like a serial device.
    child<QAction>("mnuSerialConfig(1)")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().lines.back();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(readFile(folder.file("Config.ini")).substr(0, 5), " 1 \r\n");
    // ... and the radio behind it still answers afterwards.
    EXPECT_EQ(window->link().PingRadio(), "06") << output();
}

TEST_F(MainWindowRadioTest, ReadEditAndWriteBackReachTheRadiosMemory) {
    startWindow();  // Config.ini: port 1, Mini Scanner UHF
    ASSERT_EQ(window->document().radioType(), 1);

    QTest::mouseClick(child<QPushButton>("cmdRead"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.messages.empty()) << firstMessage() << output();
    EXPECT_EQ(child<QLabel>("lblProgressBar")->text(), "Read Complete");
    const ScannerImage radioFile = cellsOfFile(folder.file(kRadioFile));
    for (int k = 0; k < 201 * 16; ++k) ASSERT_EQ(window->document().image()[k], radioFile[k]) << "cell " << k;
    EXPECT_EQ(window->document().radioType(), 3) << "the editor follows the radio's model";
    EXPECT_EQ(window->document().bandIndex(), 1);
    const ScannerImage asRead = window->document().image();

    // Add channel 0321 and give it the tone of code 10.
    auto* list = child<QComboBox>("cmbChannelList");
    list->setFocus(Qt::TabFocusReason);
    list->lineEdit()->setText("0321");
    QTest::mouseClick(child<QPushButton>("cmdAddChannel"), Qt::LeftButton);
    ASSERT_EQ(list->itemText(list->count() - 1), "0321") << firstMessage();
    auto* toneItems = child<QComboBox>("cmbChannel");
    auto* tones = child<QComboBox>("cmbCTCSS");
    toneItems->setCurrentIndex(321);
    emit toneItems->activated(321);
    tones->setCurrentIndex(10);
    emit tones->activated(10);
    QApplication::processEvents();

    QTest::mouseClick(child<QPushButton>("cmdWrite"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.messages.empty()) << firstMessage() << output();
    EXPECT_EQ(child<QLabel>("lblProgressBar")->text(), "Write Complete");
    EXPECT_TRUE(window->isEnabled());

    ASSERT_TRUE(waitFor([&] { return fs::exists(folder.file("saved.qzt")); }, 5000)) << output();
    const Result<Bytes> saved = sim::readConfigurationFile(folder.file("saved.qzt"), 0xE00);
    ASSERT_TRUE(saved.ok) << saved.error;
    const Bytes& memory = saved.value;

    // 0321 on 440-470 mHz: 444.0125 MHz, synthesizer word 82B8 + 321 = 83F9.
    const int record = cell::ChannelTable + 9 * (list->count() - 1);
    EXPECT_EQ(hexText(Bytes(memory.begin() + record, memory.begin() + record + 9)), "032104440125" "0083F9");
    EXPECT_EQ(memory[cell::ToneMap + 321], 0x0A);

    // Nothing else of what was read has changed on its way back.
    std::set<int> changed;
    for (int k = 0; k < 201 * 16; ++k)
        if (hexText({memory[static_cast<size_t>(k)]}) != asRead[k]) changed.insert(k);
    // The radio's default configuration stores no band (FF); a write stores the selected one.
    std::set<int> expected = {cell::ToneMap + 321, cell::Band};
    for (int k = record; k < record + 9; ++k) expected.insert(k);
    EXPECT_EQ(changed, expected);
}

}  // namespace
}  // namespace qzt::testing
