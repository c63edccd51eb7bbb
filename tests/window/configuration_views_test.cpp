// The editor's controls, varnell-cli info, the exported CSV and the printed
// plan as views of one configuration: a change made to it shows in all of
// them, and what the user does in the controls changes it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "files/image_file.h"
#include "image/configuration_model.h"
#include "image/info_page.h"
#include "image/tone_table.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Fixture that reads the channel list and the other combo boxes as text lists for comparison.
class ConfigurationViewsTest : public WindowTest {
protected:
    void SetUp() override { start(); }

    QStringList items(const char* box) const {
        QStringList texts;
        const auto* combo = child<QComboBox>(box);
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }

    bool contains(const std::string& text, const std::string& piece) const {
        return text.find(piece) != std::string::npos;
    }
};

// The change is made through the model alone, then each view is read back: the controls at once,
// info's page from the file Save As writes, the exported CSV and the HTML of the print preview.
TEST_F(ConfigurationViewsTest, AChangeToTheConfigurationReachesEveryView) {
    ConfigurationModel& model = window->document();
    // toneCodeFor is given the tone text with its leading space, the form used for tones in the
    // lists.
    const int code885 = toneCodeFor(" 88.5");
    const std::size_t listed = model.configuration().channels.size();
    // One free channel record must remain so that addChannel can append 2399.
    ASSERT_LT(listed, static_cast<std::size_t>(kChannelRecords));

    model.setText(Field::SquelchSetting, "3");
    model.setSwitch(Field::BatterySave, false);
    model.addChannel("2399");
    model.setTone(2399, code885);

    // The controls.
    EXPECT_EQ(child<QLineEdit>("mebSquelchSetting")->text(), "3");
    EXPECT_EQ(child<QLabel>("lblBatterySave")->text(), "NO");
    EXPECT_EQ(items("cmbChannelList").size(), static_cast<int>(listed) + 1);
    EXPECT_EQ(items("cmbChannelList").back(), "2399");
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(2399), "2399    88.5");

    // info's page of what Save As stores.
    dialogs.saveAnswers = {folder.file("mine.qzt").string()};
    chooseFromMenu("mnuFile", "Save As...");
    // If a message appeared, the first line of the first message is printed with the failure.
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    ScannerImage saved;
    ASSERT_TRUE(loadImageFile(folder.file("mine.qzt"), saved).ok);
    const std::string info = configurationInfoPage(saved, "mine.qzt");
    EXPECT_TRUE(contains(info, "\nSquelch Setting:    3\n")) << info;
    EXPECT_TRUE(contains(info, "\nBattery Save:       NO\n")) << info;
    EXPECT_TRUE(contains(info, "     2399     ")) << info;
    EXPECT_TRUE(contains(info, "     88.5\n")) << info;

    // The exported CSV.
    dialogs.saveAnswers = {folder.file("plan.csv").string()};
    chooseFromMenu("mnuFile", "Export Channel Plan...");
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    const std::string csv = readFile(folder.file("plan.csv"));
    // The new channel is the last row, numbered listed + 1, so its row starts right after a CR LF
    // with that number and 2399.
    EXPECT_TRUE(contains(csv, "\r\n" + std::to_string(listed + 1) + ",2399,")) << csv;
    EXPECT_TRUE(contains(csv, ",TSQL,88.5,88.5,")) << csv;

    // The printed plan.
    chooseFromMenu("mnuFile", "Print Channel Plan...");
    ASSERT_EQ(dialogs.previews.size(), 1u);
    const std::string& page = dialogs.previews[0].html;
    EXPECT_TRUE(contains(page, "<tr><th>Squelch Setting</th><td>3</td></tr>")) << page;
    EXPECT_TRUE(contains(page, "<tr><th>Battery Save</th><td>NO</td></tr>")) << page;
    EXPECT_TRUE(contains(page, "<td>2399</td>")) << page;
    EXPECT_TRUE(contains(page, "<td>88.5</td>")) << page;
}

// Each control is driven as a user would, by typing, clicking and picking, and every change is
// read through c, a reference to the model's live Configuration.
TEST_F(ConfigurationViewsTest, WhatTheUserDoesInTheControlsChangesTheConfiguration) {
    const Configuration& c = window->document().configuration();
    const std::vector<std::string> before = c.channels;
    ASSERT_FALSE(before.empty());

    auto* squelch = child<QLineEdit>("mebSquelchSetting");
    focus(squelch);
    squelch->selectAll();
    type(squelch, "7");
    EXPECT_EQ(c.squelchSetting, "7");

    const bool batterySave = c.batterySave;
    click(child<QLabel>("lblBatterySave"));
    EXPECT_EQ(c.batterySave, !batterySave);

    pick(child<QComboBox>("cmbChannel"), 1000);
    auto* tones = child<QComboBox>("cmbCTCSS");
    pick(tones, tones->findText("D-023"));
    EXPECT_EQ(toneText(c, 1000), "D-023");

    auto* list = child<QComboBox>("cmbChannelList");
    focus(list);
    type(list->lineEdit(), "0042");
    click(child<QPushButton>("cmdAddChannel"));
    ASSERT_EQ(c.channels.size(), before.size() + 1);
    EXPECT_EQ(c.channels.back(), "0042");

    pick(list, 0);
    click(child<QPushButton>("cmdDeleteChannel"));
    // Deleting item 0 removed the first original channel, so every entry but the last equals
    // before without its first, and the last is the added "0042".
    EXPECT_EQ(std::vector<std::string>(c.channels.begin(), c.channels.end() - 1),
              std::vector<std::string>(before.begin() + 1, before.end()));

    // Write Scanner and Save As store exactly this configuration.
    ASSERT_EQ(window->UpdateDatafile(), EncodeResult::Ok);
    // radioType and bandIndex are copied from c, so the comparison covers only what decoding the
    // encoded image yields.
    Configuration stored = decodeConfiguration(window->document().image());
    stored.radioType = c.radioType;
    stored.bandIndex = c.bandIndex;
    EXPECT_EQ(stored, c);
}

}  // namespace
}  // namespace qzt::testing
