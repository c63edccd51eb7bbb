// The same rows through every entry point that reads free text: a cell of
// the Channel Table, Paste, File > Import Channel Plan and varnell-cli
// import. Each takes the same channels and tones, or leaves a row out for
// the same reason. On 440-470 MHz, starting from an empty channel list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/channel_table/channel_table_window.h"
#include "files/image_file.h"
#include "image/configuration.h"
#include "image/radio_models.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;

// The four routes a case is run through; entryName gives each the name used in the test's name.
enum class Entry { TableCell, Paste, Import, Cli };

struct Row {
    std::string frequency;
    std::string tone;
};

// One set of rows and what every entry point must produce from it: listed holds channel numbers as
// four-digit text, tones holds the matching tone texts, and reason need only appear somewhere in
// what was said.
struct ReadingCase {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::string> listed;  // the channels taken, in order
    std::vector<std::string> tones;   // the tone of each, as the tone list shows it
    std::string reason;               // every entry point names it for the row left out; empty: none is
    // The table places a row's channel before its tone cell is read, so a
    // refused tone leaves the channel listed there, with carrier.
    bool toneRefusedAfterPlacing = false;
};

// Makes count rows without a tone, the nth at 440 MHz plus n channel steps, so each lands on its
// own channel; 51 rows is one more than the scanner holds, as in FiftyFirst.
std::vector<Row> rowsFrom440(int count) {
    std::vector<Row> rows;
    for (int n = 1; n <= count; ++n) rows.push_back({megahertzText(440'000'000 + n * kChannelStepHz), ""});
    return rows;
}

// Gives the numbers first to first+count-1 as zero-padded text, e.g. channels(1, 3) is 0001, 0002,
// 0003; with each set, every entry is that text instead, as in fifty "carrier" tones.
std::vector<std::string> channels(int first, int count, const std::string& each = "") {
    std::vector<std::string> list;
    for (int n = first; n < first + count; ++n) {
        std::string digits = std::to_string(n);
        list.push_back(each.empty() ? std::string(4 - digits.size(), '0') + digits : each);
    }
    return list;
}

// Every case runs through all four entry points. Duplicate's reason is only the channel number,
// since the wording differs by entry point; the test body checks each wording.
const ReadingCase kCases[] = {
    {"DecimalComma", {{"462,5625", ""}}, {"1805"}, {"carrier"}, ""},
    {"Dot", {{"462.5625", ""}}, {"1805"}, {"carrier"}, ""},
    {"EmptyTone", {{"446.0", ""}}, {"0480"}, {"carrier"}, ""},
    {"ToneOurs", {{"446.0", "67.0"}}, {"0480"}, {"67.0"}, ""},
    {"ToneWholeHertz", {{"446.0", "67"}}, {"0480"}, {"67.0"}, ""},
    {"ToneWithHz", {{"446.0", "67.0 Hz"}}, {"0480"}, {"67.0"}, ""},
    {"ToneDecimalComma", {{"446.0", "67,0"}}, {"0480"}, {"67.0"}, ""},
    {"DcsOurs", {{"446.0", "D-023"}}, {"0480"}, {"D-023"}, ""},
    {"DcsNormalPolarity", {{"446.0", "D023N"}}, {"0480"}, {"D-023"}, ""},
    {"DcsWithoutPolarity", {{"446.0", "D023"}}, {"0480"}, {"D-023"}, ""},
    {"Off", {{"446.0", "Off"}}, {"0480"}, {"carrier"}, ""},
    {"None", {{"446.0", "none"}}, {"0480"}, {"carrier"}, ""},
    {"OffRaster", {{"446.006", ""}}, {}, {},
     "446.006000 MHz is not on the 12.5 kHz raster; the nearest channel is 0480 (446.000000 MHz)"},
    {"OutOfBand", {{"162.55", ""}}, {}, {}, "Frequency: 162.550000 MHz is outside band 440-470 MHz"},
    {"Duplicate", {{"446.0", ""}, {"446,0", ""}}, {"0480"}, {"carrier"}, "0480"},
    {"FiftyFirst", rowsFrom440(51), channels(1, 50), channels(1, 50, "carrier"),
     "more than 50 channels; the scanner holds at most 50"},
    {"InvertedDcs", {{"446.0", "D023I"}}, {}, {},
     "Tone: D023I is an inverted DCS code; the scanner decodes normal polarity only (D-023)", true},
};

// The outcome of any entry point in one shape, so that all four compare alike.
struct Answer {
    std::vector<std::string> listed;
    std::vector<std::string> tones;
    std::vector<std::string> said;  // boxes' lines, the report's rows, the command's lines
};

struct EntryCase {
    ReadingCase reading;
    Entry entry;
};

const char* entryName(Entry entry) {
    switch (entry) {
    case Entry::TableCell: return "TableCell";
    case Entry::Paste: return "Paste";
    case Entry::Import: return "Import";
    case Entry::Cli: return "Cli";
    }
    return "";
}

// gtest prints a parameter through this in failure messages, instead of its raw bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.reading.name << " " << entryName(c.entry); }

class ReadingEntryPoints : public WindowTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    // Ctrl+T opens the Channel Table, whose window is fetched from the main window afterwards.
    void SetUp() override {
        start();
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        table = window->channelTableWindow();
        ASSERT_NE(table, nullptr);
        // The cases' numbers and reasons assume the 440-470 MHz band.
        ASSERT_EQ(window->document().bandBase(), 440);
        toTable();
        // An empty list, so that an import, which replaces it, and the others start alike.
        keyInTable(Qt::Key_A, Qt::ControlModifier);
        keyInTable(Qt::Key_Delete);
        ASSERT_EQ(listBox()->count(), 0);
    }

    QComboBox* listBox() const { return child<QComboBox>("cmbChannelList"); }

    void toTable() {
        QApplication::setActiveWindow(table);
        table->table()->setFocus();
    }
    // Keys go to whichever widget has focus, the table or its open cell editor. Events are
    // processed twice so that events posted while the first pass runs are also handled before the
    // next key.
    void keyInTable(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // For each listed channel, the tone comes from the cmbChannel item at the channel's own
    // number, with its first four characters dropped and the rest trimmed; this relies on that box
    // holding one item per channel number.
    Answer editorAnswer() const {
        Answer answer;
        const auto* tones = child<QComboBox>("cmbChannel");
        for (int i = 0; i < listBox()->count(); ++i) {
            const QString number = listBox()->itemText(i);
            answer.listed.push_back(number.toStdString());
            answer.tones.push_back(tones->itemText(number.toInt()).mid(4).trimmed().toStdString());
        }
        for (const ShownMessage& message : dialogs.messages)
            answer.said.insert(answer.said.end(), message.lines.begin(), message.lines.end());
        return answer;
    }

    // Per row: Insert adds a row, Tab moves to its frequency cell, F2 opens the editor, and Return
    // commits the typed text. A new message means the frequency was refused, so two Escapes back
    // out of that row before the next one.
    Answer throughTableCells(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            const std::size_t before = dialogs.messages.size();
            keyInTable(Qt::Key_Insert);
            keyInTable(Qt::Key_Tab);  // the frequency cell
            keyInTable(Qt::Key_F2);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(row.frequency));
            keyInTable(Qt::Key_Return);
            if (dialogs.messages.size() > before) {
                toTable();
                keyInTable(Qt::Key_Escape);
                keyInTable(Qt::Key_Escape);
                continue;
            }
            // A row without a tone leaves its channel on carrier, so its tone cell is not touched.
            if (row.tone.empty()) continue;
            toTable();
            keyInTable(Qt::Key_End, Qt::ControlModifier);  // the last row's last cell
            keyInTable(Qt::Key_Left);
            keyInTable(Qt::Key_Left);  // its tone
            keyInTable(Qt::Key_F2);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(row.tone));
            keyInTable(Qt::Key_Return);
            toTable();
        }
        return editorAnswer();
    }

    // Takes the rows that fit when the report of rows left out shows, as a user who wants them would.
    void answerReport(std::vector<std::string>* shown) {
        // The report is modal, so the key or menu choice that opens it blocks in the dialog's own
        // event loop; a timer parented to the window polls every 10 ms from inside that loop. It
        // copies the lstPlanRows texts into shown, then clicks cmdImportRowsThatFit, or
        // cmdImportNothing when no row fits and that button is disabled.
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, shown] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != "frmPlanImport" || !dialog->isVisible()) return;
            // Stopping before answering means the dialog is answered once, even if it stays
            // visible for another tick.
            poll->stop();
            poll->deleteLater();
            const auto* rows = dialog->findChild<QListWidget*>("lstPlanRows");
            for (int i = 0; i < rows->count(); ++i) shown->push_back(rows->item(i)->text().toStdString());
            auto* take = dialog->findChild<QPushButton*>("cmdImportRowsThatFit");
            QTest::mouseClick(take->isEnabled() ? take : dialog->findChild<QPushButton*>("cmdImportNothing"),
                              Qt::LeftButton);
        });
        poll->start();
    }

    Answer throughPaste(const std::vector<Row>& rows) {
        // Tab-separated with a header line, the way a spreadsheet copies cells.
        std::string text = "Frequency\tTone\n";
        for (const Row& row : rows) text += row.frequency + "\t" + row.tone + "\n";
        QApplication::clipboard()->setText(QString::fromStdString(text));
        std::vector<std::string> shown;
        answerReport(&shown);
        keyInTable(Qt::Key_V, Qt::ControlModifier);
        Answer answer = editorAnswer();
        answer.said.insert(answer.said.end(), shown.begin(), shown.end());
        return answer;
    }

    static std::string csvOf(const std::vector<Row>& rows) {
        // Quoted, as spreadsheets write a field with a comma.
        std::string text = "Location,Frequency,Tone\r\n";
        int location = 0;
        for (const Row& row : rows)
            text += std::to_string(++location) + ",\"" + row.frequency + "\",\"" + row.tone + "\"\r\n";
        return text;
    }

    // The file dialog takes its answer from openAnswers, so choosing the menu item opens plan.csv
    // without a dialog shown.
    Answer throughImport(const std::vector<Row>& rows) {
        writeFile(folder.file("plan.csv"), csvOf(rows));
        std::vector<std::string> shown;
        answerReport(&shown);
        dialogs.openAnswers = {folder.file("plan.csv").string()};
        QApplication::setActiveWindow(window.get());
        chooseFromMenu("mnuFile", "Import Channel Plan...");
        Answer answer = editorAnswer();
        answer.said.insert(answer.said.end(), shown.begin(), shown.end());
        return answer;
    }

    // The command imports the plan into a copy of the default UHF image and writes out.qzt, which
    // is then decoded the same way for every case. Only the standard error lines, with empty ones
    // dropped, count as said.
    Answer throughCli(const std::vector<Row>& rows) {
        writeFile(folder.file("plan.csv"), csvOf(rows));
        fs::copy_file(fs::path(QZT_SOURCE_DIR) / "data" / "default_9140UHF.qzt", folder.file("base.qzt"));
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process.start(VARNELL_CLI, {"import", "-k", "plan.csv", "--into", "base.qzt", "-o", "out.qzt"});
        EXPECT_TRUE(process.waitForFinished(60000));
        Answer answer;
        for (const QByteArray& line : process.readAllStandardError().split('\n'))
            if (!line.isEmpty()) answer.said.push_back(line.toStdString());
        // No out.qzt means nothing was imported: the answer lists no channels and holds only what
        // the command printed.
        if (!fs::exists(folder.file("out.qzt"))) return answer;
        ScannerImage image;
        EXPECT_TRUE(loadImageFile(folder.file("out.qzt"), image).ok);
        const Configuration taken = decodeConfiguration(image);
        for (const std::string& number : taken.channels) {
            answer.listed.push_back(number);
            answer.tones.push_back(toneText(taken, std::stoi(number)));
        }
        return answer;
    }

    ChannelTableWindow* table = nullptr;
};

TEST_P(ReadingEntryPoints, TakeTheSameChannelsAndTonesOrGiveTheSameReason) {
    const ReadingCase& c = GetParam().reading;
    const Entry entry = GetParam().entry;
    // What a user of an English desktop has: no decimal comma of its own.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    Answer answer;
    switch (entry) {
    case Entry::TableCell: answer = throughTableCells(c.rows); break;
    case Entry::Paste: answer = throughPaste(c.rows); break;
    case Entry::Import: answer = throughImport(c.rows); break;
    case Entry::Cli: answer = throughCli(c.rows); break;
    }
    QLocale::setDefault(before);

    std::vector<std::string> listed = c.listed;
    std::vector<std::string> tones = c.tones;
    // The table places the channel before it reads a refused tone, so for it the row stays listed
    // on carrier, while the other routes leave it out.
    if (entry == Entry::TableCell && c.toneRefusedAfterPlacing) {
        listed = {"0480"};
        tones = {"carrier"};
    }
    EXPECT_EQ(answer.listed, listed);
    EXPECT_EQ(answer.tones, tones);
    std::string said;
    for (const std::string& line : answer.said) said += line + "\n";
    if (c.reason.empty()) {
        // With no reason expected, nothing may point at a line. The command may still print other
        // lines, so only the window's routes must say nothing at all.
        EXPECT_EQ(said.find("line"), std::string::npos) << said;
        if (entry != Entry::Cli) {
            EXPECT_TRUE(answer.said.empty()) << said;
        }
    } else {
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
    if (std::string(c.name) == "Duplicate") {
        // The table has no lines; a row that has the channel again is the reason there as well.
        EXPECT_NE(said.find(entry == Entry::TableCell ? "Channel 0480 is in the list already."
                                                      : "Frequency: channel 0480 (446.000000 MHz) is already on line 2"),
                  std::string::npos)
            << said;
    }
}

// 17 cases times 4 entry points gives 68 tests.
std::vector<EntryCase> everyEntryOfEveryCase() {
    std::vector<EntryCase> all;
    for (const ReadingCase& c : kCases)
        for (const Entry entry : {Entry::TableCell, Entry::Paste, Entry::Import, Entry::Cli}) all.push_back({c, entry});
    return all;
}

// Names each test after its case and route, e.g. Dot_Paste, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingEntryPoints, ::testing::ValuesIn(everyEntryOfEveryCase()),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                             return std::string(info.param.reading.name) + "_" + entryName(info.param.entry);
                         });

}  // namespace
}  // namespace qzt::testing
