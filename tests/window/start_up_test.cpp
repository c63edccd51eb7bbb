// Start-up: Config.ini restores port, model and band, the tone list is
// built and New loads the default file of the radio type then in effect.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "../unit/support/file_size_limit.h"
#include "files/config_file.h"
#include "image/channel_math.h"
#include "image/radio_models.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

class StartUpTest : public WindowTest {
protected:
    // Default files that name no model and no band, so the marks after
    // start-up are the ones New started with; cell 6 tells the files apart.
    void writeNeutralDefaultFiles() {
        for (int type = 1; type <= 4; ++type) {
            ScannerImage image = fixtureImage(type);
            image[cell::RadioTypeCode] = "00";
            image[cell::Band] = "FF";
            writeFile(folder.file(defaultFileName(type)), imageFileText(image));
        }
    }
};

struct RestoreCase {
    const char* settings;
    int portMark;  // -1: none
    int modelMark;
    int bandMark;
    int radioType;  // also the default file loaded
    bool fmPresets;  // the preset frame and fields
    bool backlight;  // the backlight pair; as designed (on) until a model is chosen
};

TEST_F(StartUpTest, RestoresSelectionsAndLoadsTheDefaultFileOfTheRadioTypeInEffect) {
    const RestoreCase cases[] = {
        {" 3 \r\n 2 \r\n 0 \r\n", 3, 1, 0, 2, false, false},
        {"1,4,5", 1, 2, 5, 4, true, true},                   // one line with commas
        {" 1 \r\n 1 \r\n 0 \r\n", 1, 1, 0, 2, false, false},  // the band wins over the type
        {" 2 \r\n 0 \r\n 1 \r\n", 2, -1, 1, 3, false, true},  // no model: the FM code
        {"7\n1\n1\n", -1, 1, 1, 1, false, false},           // a port beyond 6 marks nothing
        {"  6 ,  3 , 3 , 99\r\n", 6, 2, 3, 3, true, true},  // blanks skipped, a fourth value ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettingsFile(c.settings);
        writeNeutralDefaultFiles();
        dialogs.messages.clear();
        ASSERT_TRUE(tryStart());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(checkedIndex("mnuSerialConfig", 1, 6), c.portMark);
        EXPECT_EQ(checkedIndex("mnuModelConfig", 1, 2), c.modelMark);
        EXPECT_EQ(checkedIndex("mnuFrequencyRange", 0, 5), c.bandMark);
        EXPECT_EQ(window->document().radioType(), c.radioType);
        EXPECT_EQ(window->document().image()[6], "0" + std::to_string(c.radioType)) << "wrong default file";
        EXPECT_EQ(child<QGroupBox>("frmFMPresetChannels")->isEnabled(), c.fmPresets);
        EXPECT_EQ(child<QLineEdit>("mebFMChannels(0)")->isEnabled(), c.fmPresets);
        EXPECT_EQ(child<QLabel>("lblChannelNumber(5)")->isEnabled(), c.fmPresets);
        EXPECT_EQ(child<QLabel>("lblBacklight")->isEnabled(), c.backlight);
        EXPECT_EQ(child<QLabel>("Label11")->isEnabled(), c.backlight);
        EXPECT_EQ(window->port().portNumber(), std::stoi(c.settings));
        EXPECT_FALSE(window->port().isOpen()) << "start-up neither opens nor tests the port";
        // Config.ini holds what is in effect after start-up.
        const int band = c.bandMark;
        EXPECT_EQ(settingsFileText(), " " + std::to_string(std::stoi(c.settings)) + " \r\n " +
                                          std::to_string(c.radioType) + " \r\n " +
                                          std::to_string(band) + " \r\n");
        window.reset();
    }
}

TEST_F(StartUpTest, TheDecodingSelectsTheModelAndBandStoredInTheDefaultFile) {
    ScannerImage stored = fixtureImage(2);
    stored[cell::Band] = "05";
    writeFile(folder.file("default_9140VHF.qzt"), imageFileText(stored));
    writeSettingsFile(" 4 \r\n 2 \r\n 0 \r\n");
    start();
    EXPECT_TRUE(action("mnuFrequencyRange(5)")->isChecked());
    EXPECT_FALSE(action("mnuFrequencyRange(0)")->isChecked());
    EXPECT_EQ(window->document().bandIndex(), 5);
    EXPECT_EQ(window->document().bandBase(), 210);
    EXPECT_EQ(window->document().image()[cell::RadioTypeCode], "02");
    EXPECT_EQ(settingsFileText(), " 4 \r\n 2 \r\n 5 \r\n");
}

// The shipped default files store no band ("FF"), so New at start-up keeps
// the band restored from Config.ini, and channels are computed in it.
TEST_F(StartUpTest, TheStoredBandSurvivesStartUpWithEveryModel) {
    for (int radioType = 1; radioType <= 4; ++radioType) {
        for (int band = 0; band < kBandCount; ++band) {
            SCOPED_TRACE("radio type " + std::to_string(radioType) + ", band " + std::to_string(band));
            writeSettingsFile(" 1 \r\n " + std::to_string(radioType) + " \r\n " + std::to_string(band) + " \r\n");
            dialogs.messages.clear();
            ASSERT_TRUE(tryStart());
            EXPECT_TRUE(dialogs.messages.empty());

            const bool mini = radioType <= 2;
            const int inEffect = mini ? (isVhfBand(band) ? 2 : 1) : (isVhfBand(band) ? 4 : 3);
            EXPECT_EQ(window->document().bandIndex(), band);
            EXPECT_EQ(checkedIndex("mnuFrequencyRange", 0, 5), band);
            EXPECT_EQ(window->document().bandBase(), kBandBase[band]);
            EXPECT_EQ(checkedIndex("mnuModelConfig", 1, 2), mini ? 1 : 2);
            EXPECT_EQ(window->document().radioType(), inEffect);
            EXPECT_EQ(window->document().image()[cell::Band], "FF") << "the default file of type " << inEffect;
            EXPECT_EQ(settingsFileText(),
                      " 1 \r\n " + std::to_string(inEffect) + " \r\n " + std::to_string(band) + " \r\n");
            window.reset();
        }
    }
}

TEST_F(StartUpTest, TheShippedDefaultFilesFillTheEditor) {
    start();
    EXPECT_TRUE(window->document().image().isValid());
    EXPECT_EQ(window->document().radioType(), 1);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->count(), kChannelNumbers);
    EXPECT_EQ(child<QComboBox>("cmbChannel")->currentIndex(), -1);
    EXPECT_FALSE(child<QLineEdit>("mebScanHoldTime")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>("mebDefaultChannel")->text().size(), 4);
    const ScannerImage file = cellsOfFile(folder.file("default_9140UHF.qzt"));
    for (int k = 0; k < kImageCells && !file[k].empty(); ++k) {
        if (k == cell::RadioTypeCode) continue;
        ASSERT_EQ(window->document().image()[k], file[k]) << "cell " << k;
    }
}

TEST_F(StartUpTest, BuildsTheToneListOfAllTonesInCodeOrder) {
    start();
    auto* tones = child<QComboBox>("cmbCTCSS");
    ASSERT_EQ(tones->count(), 122);
    EXPECT_EQ(tones->itemText(0), "carrier");
    EXPECT_EQ(tones->itemText(1), " 67.0");
    EXPECT_EQ(tones->itemText(0x27), "D-023");
    EXPECT_EQ(tones->itemText(121), "D-754");
    EXPECT_EQ(tones->currentIndex(), -1);
}

TEST_F(StartUpTest, TheFirstKeyGoesToTheScanHoldTimeField) {
    start();
    auto* scanHold = child<QLineEdit>("mebScanHoldTime");
    EXPECT_EQ(QApplication::focusWidget(), scanHold);
    scanHold->clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(QApplication::focusWidget(), &key);
    EXPECT_EQ(scanHold->text(), "7");
}

TEST_F(StartUpTest, CentresTheWindowOnTheScreen) {
    ASSERT_TRUE(tryStart());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = window->frameGeometry();
    EXPECT_LE(std::abs(outer.left() - (screen.width() - outer.width()) / 2), 1);
    EXPECT_LE(std::abs(outer.top() - (screen.height() - outer.height()) / 2), 1);
}

struct FailureCase {
    const char* what;
    const char* settings;  // nullptr: no Config.ini
    const char* removedFile;
    std::vector<std::string> named;  // texts the message must contain
};

TEST_F(StartUpTest, ReportsWhatIsWrongAndDoesNotStart) {
    const FailureCase cases[] = {
        {"missing settings file", nullptr, nullptr, {"Config.ini"}},
        {"two values", " 1 \r\n 1 \r\n", nullptr, {"Config.ini", "three"}},
        {"empty settings file", "", nullptr, {"Config.ini"}},
        {"a value that is no number", "1,x2,1", nullptr, {"Config.ini", "x2"}},
        {"a decimal value", "1,1.5,1", nullptr, {"Config.ini", "1.5"}},
        {"missing default file", " 1 \r\n 2 \r\n 0 \r\n", "default_9140VHF.qzt",
         {"default_9140VHF.qzt"}},
        {"no default file for the radio type", " 1 \r\n 9 \r\n 9 \r\n", nullptr, {"radio type 9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.file("Config.ini"));
        if (c.settings) writeSettingsFile(c.settings);
        const std::string saved = c.removedFile ? readFile(folder.file(c.removedFile)) : "";
        if (c.removedFile) std::filesystem::remove(folder.file(c.removedFile));
        dialogs.messages.clear();

        EXPECT_FALSE(tryStart());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const ShownMessage& shown = dialogs.messages.front();
        EXPECT_EQ(shown.icon, MessageIcon::Error);
        std::string text;
        for (const auto& line : shown.lines) text += line + "\n";
        for (const auto& name : c.named) EXPECT_NE(text.find(name), std::string::npos) << text;
        EXPECT_FALSE(window->isVisible());

        window.reset();
        if (c.removedFile) writeFile(folder.file(c.removedFile), saved);
    }
}

// A FIFO would block start-up until some other program opened it, and a
// link to /dev/zero would be read without end: no window would ever appear.
TEST_F(StartUpTest, AFifoOrAnEndlessFileInPlaceOfItsFilesIsReportedNotWaitedOn) {
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {
        {"Config.ini", "named pipe (FIFO)"},
        {"default_9140UHF.qzt", "character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string saved = readFile(folder.file(c.file));
        std::filesystem::remove(folder.file(c.file));
        if (std::string(c.kind).find("FIFO") != std::string::npos) {
            ASSERT_EQ(::mkfifo(folder.file(c.file).c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", folder.file(c.file));
        }
        dialogs.messages.clear();
        ::alarm(20);  // a start-up that blocks ends the test here instead of hanging it
        tryStart();
        ::alarm(0);
        std::string text;
        for (const auto& message : dialogs.messages)
            for (const auto& line : message.lines) text += line + "\n";
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        EXPECT_NE(text.find(c.kind), std::string::npos) << text;
        window.reset();
        std::filesystem::remove(folder.file(c.file));
        writeFile(folder.file(c.file), saved);
    }
}

// Values that stop start-up: the message names the file, the value and a way
// out, and the file stays as the user wrote it, so mending it is possible.
TEST_F(StartUpTest, SettingsThatStopStartUpAreNamedWithAWayOutAndLeftAlone) {
    const struct {
        const char* settings;  // nullptr: no Config.ini
        std::vector<std::string> named;
    } cases[] = {
        {"1,-5,9", {"radio type -5", "band 9", "delete it"}},
        {"1,0,9", {"radio type 0", "band 9", "delete it"}},
        {"2, 3, 7", {"band 7", "0 to 5", "delete it"}},
        {"1,-1,-1", {"band -1"}},
        {"1,x2,1", {"x2", "delete it"}},
        {nullptr, {"Create", "launcher"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no Config.ini");
        std::filesystem::remove(folder.file("Config.ini"));
        if (c.settings) writeSettingsFile(c.settings);
        for (int run = 0; run < 2; ++run) {
            dialogs.messages.clear();
            EXPECT_FALSE(tryStart());
            ASSERT_EQ(dialogs.messages.size(), 1u);
            std::string text;
            for (const auto& line : dialogs.messages[0].lines) text += line + "\n";
            EXPECT_NE(text.find(folder.file("Config.ini").string()), std::string::npos) << text;
            for (const auto& name : c.named) EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
            EXPECT_NE(text.find("varnell-launch"), std::string::npos) << text;
            if (c.settings) {
                EXPECT_EQ(settingsFileText(), c.settings) << "Config.ini is left as it was";
            } else {
                EXPECT_FALSE(std::filesystem::exists(folder.file("Config.ini")));
            }
            window.reset();
        }
    }
    // Mended as the message says, it starts.
    writeSettingsFile("1,1,1");
    EXPECT_TRUE(tryStart());
}

TEST_F(StartUpTest, AnInvalidDefaultFileStopsStartUp) {
    ScannerImage broken = fixtureImage(1);
    broken[0] = "a5";
    writeFile(folder.file("default_9140UHF.qzt"), imageFileText(broken));
    EXPECT_FALSE(tryStart());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].lines[0].find("default_9140UHF.qzt"), std::string::npos);
}

TEST_F(StartUpTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAndStartUpGoesOn) {
    // The values in another form: the start writes them in its own.
    writeSettingsFile("1,1,1");
    {
        // Every write fails as on a full disk, for root as well.
        const fixtures::FileSizeLimit fullDisk(4);
        ASSERT_TRUE(tryStart());
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].lines[0].find("Config.ini"), std::string::npos);
    EXPECT_EQ(settingsFileText(), "1,1,1");
    EXPECT_TRUE(window->document().image().isValid());
}

TEST_F(StartUpTest, AStartThatKeepsTheSettingsLeavesTheirFileAsItIs) {
    writeSettingsFile(" 1 \r\n 1 \r\n 1 \r\n");
    {
        // A write would fail: none is tried, so nothing is reported.
        const fixtures::FileSizeLimit fullDisk(4);
        ASSERT_TRUE(tryStart());
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(settingsFileText(), " 1 \r\n 1 \r\n 1 \r\n");
}

}  // namespace
}  // namespace qzt::testing
