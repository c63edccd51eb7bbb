// The channel plan from the File menu: the editor's channels and tones out to
// CHIRP's CSV or a printable page and back, and a print preview of the page.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <QTimer>

#include "plan/channel_plan_csv.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

// The CSV header: every CHIRP column name joined by commas, built once by a lambda that is called
// where it is defined.
const std::string kHeader = std::string(kChirpColumns[0]) + [] {
    std::string rest;
    for (std::size_t i = 1; i < kChirpColumns.size(); ++i) rest += "," + std::string(kChirpColumns[i]);
    return rest;
}();

// A CHIRP row with a frequency and a CTCSS tone (TSQL) or none.
std::string row(int location, const std::string& megahertz, const std::string& tone = "") {
    // With no tone, the tone-mode field stays empty and the tone field repeats 88.5; with one, the
    // mode is TSQL and the tone replaces it. For example, row(3, "440.025000", "69.3") begins
    // "3,,440.025000,,0.000000,TSQL,88.5,69.3,".
    return std::to_string(location) + ",," + megahertz + ",,0.000000," + (tone.empty() ? "" : "TSQL") +
           ",88.5," + (tone.empty() ? "88.5" : tone) + ",023,NN,023,Tone->Tone,NFM,12.50,,5.0W,,,,,\r\n";
}

class ChannelPlanTest : public RadioWindowTest {
protected:
    // The text of every item in a combo box, in order, so whole lists can be compared.
    QStringList items(const char* box) const {
        QStringList texts;
        const auto* combo = child<QComboBox>(box);
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }

    // The user picks a channel and gives it a tone, with the mouse.
    void giveTone(int channel, const QString& tone) {
        // The cmbChannel index is the channel number itself, which is why the tests below read
        // imported[2000] as channel 2000.
        pick(child<QComboBox>("cmbChannel"), channel);
        auto* tones = child<QComboBox>("cmbCTCSS");
        pick(tones, tones->findText(tone));
    }

    // Answers the plan dialog, which is modal, once it shows.
    void answerPlanDialog(std::function<void(QDialog*)> answer) {
        // chooseFromMenu blocks inside the modal dialog's event loop, so a timer parented to the
        // window polls every 10 ms, answers once the dialog shows, and then removes itself. If the
        // dialog never shows, the timer polls until the window is destroyed.
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, answer] {
            auto* dialog = window->findChild<QDialog*>("frmPlanImport");
            if (dialog == nullptr || !dialog->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            QApplication::setActiveWindow(dialog);
            answer(dialog);
        });
        poll->start();
    }

    static QStringList rowsShown(QDialog* dialog) {
        QStringList rows;
        const auto* list = dialog->findChild<QListWidget*>("lstPlanRows");
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }

    // Types into the editable Channel List box and presses Add, as a user would, so the window's
    // own checks run.
    void addChannel(const QString& number) {
        auto* list = child<QComboBox>("cmbChannelList");
        focus(list);
        QTest::keyClicks(list->lineEdit(), number);
        clickButton("cmdAddChannel");
    }
};

TEST_F(ChannelPlanTest, ExportThenImportGivesBackTheChannelListAndTones) {
    readScanner();  // 140-170 mHz: channels 0100 0200 0300, a tone on 0005
    addChannel("2399");
    giveTone(2399, "D-754");
    giveTone(200, "123.0");
    const QStringList channels = items("cmbChannelList");
    const QStringList tones = items("cmbChannel");
    ASSERT_EQ(channels, QStringList({"0100", "0200", "0300", "2399"}));

    const std::string csv = folder.file("plan.csv").string();
    // The scripted save dialog answers with "plan" alone; the test reads the file from plan.csv.
    dialogs.saveAnswers = {folder.file("plan").string()};  // the dialog adds .csv to a name without one
    chooseFromMenu("mnuFile", "Export Channel Plan...");
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(dialogs.saveSetups.at(0).title, "Export Channel Plan...");
    EXPECT_EQ(readFile(csv).substr(0, kHeader.size() + 2), kHeader + "\r\n");
    // 2399 is the fourth listed channel, and 140 MHz + 2399 × 12.5 kHz = 169.9875 MHz; its D-754
    // tone is exported as DTCS.
    EXPECT_NE(readFile(csv).find("4,2399,169.987500,,0.000000,DTCS,"), std::string::npos) << readFile(csv);

    // Another list and other tones; the settings are what the import must keep.
    pick(child<QComboBox>("cmbChannelList"), 0);
    clickButton("cmdDeleteChannel");
    addChannel("0042");
    giveTone(100, "D-023");
    giveTone(2000, "D-023");
    retype("mebSquelchSetting", "4");
    ASSERT_NE(items("cmbChannelList"), channels);
    const std::vector<std::string> before = editorState();

    dialogs.openAnswers = {csv};
    chooseFromMenu("mnuFile", "Import Channel Plan...");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(items("cmbChannelList"), channels);
    const QStringList imported = items("cmbChannel");
    for (const QString& number : channels)
        EXPECT_EQ(imported[number.toInt()], tones[number.toInt()]) << number.toStdString();
    // The plan names no channel 2000, so the D-023 given after the export stays.
    EXPECT_EQ(imported[2000], "2000   D-023") << "a channel the plan does not name keeps its tone";
    // Everything but the list and the tones is as it was.
    const std::vector<std::string> after = editorState();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The prefix skips both cmbChannelList and cmbChannel, the two entries an import may
        // change.
        if (before[i].rfind("cmbChannel", 0) == 0) continue;
        EXPECT_EQ(after[i], before[i]);
    }
}

TEST_F(ChannelPlanTest, AnImportWithErrorsListsEveryRowLeftOutAndImportNothingChangesNothing) {
    const std::string csv = kHeader + "\r\n" + row(1, "440.012500") + row(2, "162.550000") +
                            row(3, "440.025000", "69.3") + row(4, "abc") + row(5, "445.000000", "88.5");
    writeFile(folder.file("plan.csv"), csv);
    const std::vector<std::string> before = editorState();

    QStringList shown;
    QString import;
    answerPlanDialog([&](QDialog* dialog) {
        shown = rowsShown(dialog);
        import = dialog->findChild<QPushButton*>("cmdImportRowsThatFit")->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    dialogs.openAnswers = {folder.file("plan.csv").string()};
    chooseFromMenu("mnuFile", "Import Channel Plan...");

    EXPECT_EQ(shown, QStringList({"plan.csv:3: Frequency: 162.550000 MHz is outside band 440-470 MHz",
                                  "plan.csv:4: cToneFreq: 69.3 Hz is not a CTCSS tone the scanner knows",
                                  "plan.csv:5: Frequency: \"abc\" is not a frequency in MHz"}));
    // The & marks the button's keyboard mnemonic.
    EXPECT_EQ(import, "&Import the 2 Rows That Fit");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(editorState(), before);
}

// 440.020 MHz lies between 0001 (440.0125) and 0002 (440.025); the nearest-channel box rewords its
// row as taken. 445 MHz is 5 MHz / 12.5 kHz = 400 channels up, so the list becomes 0001, 0002 and
// 0400, and the 2000 added first is gone.
TEST_F(ChannelPlanTest, ThePlanDialogImportsTheRowsThatFitWithTheNearestChannelWhenAsked) {
    addChannel("2000");
    writeFile(folder.file("plan.csv"), kHeader + "\r\n" + row(1, "440.012500") + row(2, "440.020000") +
                                           row(3, "162.550000") + row(4, "445.000000", "88.5"));
    QStringList before;
    QStringList after;
    answerPlanDialog([&](QDialog* dialog) {
        before = rowsShown(dialog);
        auto* nearest = dialog->findChild<QCheckBox*>("chkNearestChannel");
        // The click lands 8 px from the left edge, on the check box's indicator.
        QTest::mouseClick(nearest, Qt::LeftButton, {}, QPoint(8, nearest->height() / 2));
        after = rowsShown(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdImportRowsThatFit"), Qt::LeftButton);
    });
    dialogs.openAnswers = {folder.file("plan.csv").string()};
    chooseFromMenu("mnuFile", "Import Channel Plan...");

    EXPECT_EQ(before, QStringList({"plan.csv:3: Frequency: 440.020000 MHz is not on the 12.5 kHz raster; the nearest "
                                   "channel is 0002 (440.025000 MHz)",
                                   "plan.csv:4: Frequency: 162.550000 MHz is outside band 440-470 MHz"}));
    EXPECT_EQ(after, QStringList({"plan.csv:3: Frequency: 440.020000 MHz is not on the 12.5 kHz raster; put on the "
                                  "nearest channel 0002 (440.025000 MHz)",
                                  "plan.csv:4: Frequency: 162.550000 MHz is outside band 440-470 MHz"}));
    EXPECT_EQ(items("cmbChannelList"), QStringList({"0001", "0002", "0400"})) << "an import replaces the list";
    EXPECT_TRUE(items("cmbChannel")[400].endsWith(" 88.5")) << items("cmbChannel")[400].toStdString();

    // A file that is no plan at all has no rows to choose from.
    writeFile(folder.file("names.csv"), "Location,Name\r\n1,x\r\n");
    dialogs.openAnswers = {folder.file("names.csv").string()};
    chooseFromMenu("mnuFile", "Import Channel Plan...");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].lines.front(), "Nothing was imported: the channel plan has problems.");
    EXPECT_EQ(items("cmbChannelList"), QStringList({"0001", "0002", "0400"}));
}

// The .html name picks the page format; Print Channel Plan puts the same page into the scripted
// preview rather than onto a printer.
TEST_F(ChannelPlanTest, ExportToAPageAndPrintShowTheSamePlan) {
    readScanner();
    giveTone(300, "D-023");
    dialogs.saveAnswers = {folder.file("plan.html").string()};
    chooseFromMenu("mnuFile", "Export Channel Plan...");
    const std::string page = readFile(folder.file("plan.html"));
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<td>0200</td>"), std::string::npos);
    EXPECT_NE(page.find("FM Scanner VHF"), std::string::npos);
    EXPECT_NE(page.find("QZT-9160-read-"), std::string::npos) << "the page names the backup the editor holds";

    chooseFromMenu("mnuFile", "Print Channel Plan...");
    ASSERT_EQ(dialogs.previews.size(), 1u);
    EXPECT_EQ(dialogs.previews[0].title, "Print Channel Plan");
    const std::string& printed = dialogs.previews[0].html;
    EXPECT_NE(printed.find("<td>0200</td>"), std::string::npos);
    EXPECT_NE(printed.find("<td>D-023</td>"), std::string::npos);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A save dialog of the desktop's kind, with a list of file types that opens
// as a popup window of its own: the user picks the page with the keyboard.
class DialogsWithAPopup : public ScriptedDialogs {
public:
    // Runs a real modal dialog whose type box opens a popup window of its own, to show that keys
    // reach the popup while a plan command waits on the dialog.
    explicit DialogsWithAPopup(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::string> saveFile(const FileDialogSetup& setup) override {
        saveSetups.push_back(setup);
        QDialog dialog(QApplication::activeWindow());
        auto* types = new QComboBox(&dialog);
        types->addItems({"plan.csv", "plan.html"});
        // A zero-delay single shot runs inside exec(): the click opens the popup, Down and Return
        // pick plan.html, and the dialog is accepted. If no popup opens, plan.csv stays chosen and
        // the test's checks fail.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(types, Qt::LeftButton);
            if (QWidget* popup = QApplication::activePopupWidget()) {
                auto* list = popup->findChild<QAbstractItemView*>();
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            }
            dialog.accept();
        });
        dialog.exec();
        return (folder_ / types->currentText().toStdString()).string();
    }

private:
    std::filesystem::path folder_;
};

TEST_F(ChannelPlanTest, TheDialogsOfAPlanCommandTakeInputThroughTheirPopups) {
    DialogsWithAPopup desktop(folder.path());
    // The window is rebuilt on these dialogs and must load before the menu is used.
    window = std::make_unique<frmMain>(desktop, radioPort, radioClock);
    ASSERT_TRUE(window->Form_Load());
    window->show();
    QApplication::setActiveWindow(window.get());

    chooseFromMenu("mnuFile", "Export Channel Plan...");

    ASSERT_EQ(desktop.saveSetups.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.file("plan.html"))) << "the pick in the list of types was dropped";
    EXPECT_FALSE(std::filesystem::exists(folder.file("plan.csv")));
}

}  // namespace
}  // namespace qzt::testing
