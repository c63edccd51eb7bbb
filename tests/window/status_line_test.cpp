// The status line below the client area: after each file and radio command
// it says what was done, to which file, and which file the editor holds.
// The client area above it is as drawn; the window is taller by the line.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <functional>
#include <optional>

#include "app/channel_table/channel_table_model.h"
#include "app/channel_table/channel_table_window.h"

#include "files/backup_sidecars.h"
#include "files/backups.h"
#include "firmware/flash_file.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

class StatusLineTest : public RadioWindowTest {
protected:
    QLabel* line() const { return child<QLabel>("lblStatus"); }
    // What the line says, with whole paths (its tooltip; the line itself names files).
    std::string said() const { return line()->toolTip().toStdString(); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    std::filesystem::path newestBackup() const { return listBackups(backupFolder(folder.path())).at(0).path; }
};

TEST_F(StatusLineTest, LiesBelowTheClientAreaWhichStaysAsDrawn) {
    auto* client = window->centralWidget();
    auto* bar = child<QStatusBar>("sbrStatus");
    EXPECT_EQ(client->size(), QSize(490, 464));
    EXPECT_EQ(client->geometry().top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(bar->geometry().top(), client->geometry().bottom() + 1);
    EXPECT_EQ(bar->width(), 490);
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(window->size(), QSize(490, window->menuBar()->height() + 464 + bar->height()));
    EXPECT_FALSE(line()->focusPolicy() & Qt::TabFocus) << "the line takes no place in the focus order";

    // A long line is cut to the window's width rather than widen it.
    const QSize before = window->size();
    dialogs.saveAnswers = {path(std::string(150, 'x') + ".qzt")};
    choose("mnuSaveAs");
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    QApplication::processEvents();
    EXPECT_EQ(window->size(), before);
    EXPECT_EQ(client->size(), QSize(490, 464));
    EXPECT_LE(line()->fontMetrics().horizontalAdvance(line()->text()), line()->width());
    EXPECT_NE(said().find(std::string(150, 'x')), std::string::npos) << "the tooltip keeps it whole";
    // What was done comes first and stays readable; the cut is at the end.
    const QString shown = line()->text();
    EXPECT_TRUE(shown.startsWith("Saved the editor's configuration as xxxxxxxxxx")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
}

TEST_F(StatusLineTest, SaysWhatEachCommandDidAndWhatTheEditorHolds) {
    // The default files store no band: the line says which one the frequencies are shown for.
    EXPECT_EQ(said(), "Loaded the default configuration default_9140UHF.qzt, which the editor holds. Frequencies are "
                      "shown for 440-470 mHz, the selected band: the configuration stores no band. The Frequency "
                      "Band menu changes it.");

    readScanner();
    const std::string read = newestBackup().string();
    ASSERT_NE(read.find("-read-"), std::string::npos);
    EXPECT_EQ(said(), "Read the scanner, kept as " + read + ", which the editor holds.");

    dialogs.saveAnswers = {path("mine")};
    choose("mnuSaveAs");
    EXPECT_EQ(said(), "Saved the editor's configuration as " + path("mine.qzt") + ", which the editor holds.");
    EXPECT_EQ(line()->text().toStdString(), "Saved the editor's configuration as mine.qzt, which the editor holds.")
        << "the line names the files";

    writeScanner();
    ASSERT_EQ(radio.completedWrites(), 1);
    const std::string sent = newestBackup().string();
    ASSERT_NE(sent.find("-sent-"), std::string::npos);
    EXPECT_EQ(said(), "Wrote the editor's configuration to the scanner, kept as " + sent + ". The editor holds " +
                          path("mine.qzt") + ".");

    dialogs.saveAnswers = {path("plan.csv")};
    chooseFromMenu("mnuFile", "Export Channel Plan...");
    EXPECT_EQ(said(), "Exported the channel plan to " + path("plan.csv") + ". The editor holds " + path("mine.qzt") + ".");

    dialogs.openAnswers = {path("plan.csv")};
    chooseFromMenu("mnuFile", "Import Channel Plan...");
    EXPECT_EQ(said(), "Imported the channel plan " + path("plan.csv") + ". The editor holds " + path("mine.qzt") +
                          ", with the channel plan of plan.csv (not saved).");

    dialogs.openAnswers = {path("default_9160UHF.qzt")};
    chooseFromMenu("mnuFile", "Open File...");
    EXPECT_EQ(said(), "Opened " + path("default_9160UHF.qzt") + ", which the editor holds. Frequencies are shown for "
                      "140-170 mHz, the selected band: the configuration stores no band and its model code is for "
                      "UHF. The Frequency Band menu changes it.");

    dialogs.openAnswers = {read};
    chooseFromMenu("mnuFile", "Open Backup...");
    EXPECT_EQ(said(), "Opened the backup " + read + ", which the editor holds.");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
}

TEST_F(StatusLineTest, AWriteThatDidNotCompleteSaysSoAndACancelChangesNothing) {
    radio.addFault(sim::Fault::abortAt(3));
    // While the write is under way, its backup already reads as unfinished:
    // a program killed there leaves no "sent" that never was.
    std::optional<SentOutcome> duringTheWrite;
    dialogs.onMessage = [&](const ShownMessage&) { duringTheWrite = sentOutcomeOf(newestBackup()); };
    writeScanner();
    EXPECT_EQ(duringTheWrite, SentOutcome::Incomplete);
    const std::string sent = newestBackup().string();
    EXPECT_EQ(said(), "The write to the scanner did not complete (the scanner aborted the transfer at packet 3 "
                      "(address C2C0)); it may hold part of the configuration. What was sent is kept as " + sent +
                      ". The editor holds " + path("default_9140UHF.qzt") + ".");

    const std::string before = said();
    chooseFromMenu("mnuFile", "Open File...");  // cancelled
    dialogs.openAnswers = {path("missing.qzt")};
    chooseFromMenu("mnuFile", "Open File...");  // fails with its box
    EXPECT_EQ(said(), before);
}

// A radio command that fails says so on the line, with why, in place of the
// success before it, which would otherwise stand there after the caption went.
struct FailedCommand {
    const char* name;
    std::function<void(sim::SimulatedRadio&, sim::MemoryPort&)> breakIt;
    const char* command;  // "read", "write", "verify", "flash"
    std::string says;     // the line's start
};

void PrintTo(const FailedCommand& c, std::ostream* out) { *out << c.name; }

class FailedCommandTest : public StatusLineTest, public ::testing::WithParamInterface<FailedCommand> {};

TEST_P(FailedCommandTest, TheLineSaysWhatFailedAndWhyInPlaceOfTheLastSuccess) {
    const FailedCommand& c = GetParam();
    readScanner();
    ASSERT_EQ(said().rfind("Read the scanner, kept as ", 0), 0u) << said();
    ASSERT_TRUE(writeFlashFile(folder.file(kFlashFileName), Bytes(640, 0x3C), "1.09 ").ok);
    c.breakIt(radio, radioPort);
    const std::string command = c.command;
    if (command == "read") readScanner();
    if (command == "write") writeScanner();
    if (command == "verify") verifyScanner();
    if (command == "flash") {
        dialogs.answers = {MessageAnswer::Yes};
        chooseFromMenu("mnuOperations", "Flash Firmware");
    }
    EXPECT_EQ(said().rfind(c.says, 0), 0u) << said();
    EXPECT_EQ(said().find("Read the scanner"), std::string::npos) << said();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailedCommandTest,
    ::testing::Values(
        FailedCommand{"ReadCutShort", [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::silentFrom(3)); },
                      "read", "Read Scanner failed: packet 3 did not arrive whole; the editor is unchanged. The scanner may "
                              "go on sending the rest of its memory for about "},
        FailedCommand{"ReadUnanswered",
                      [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::silentAfter(sim::Command::Handshake)); },
                      "read", "Read Scanner failed: the scanner did not answer (check the cable"},
        // The device goes away after the handshake's "Z".
        FailedCommand{"ReadDeviceGone",
                      [](sim::SimulatedRadio&, sim::MemoryPort& p) {
                          p.failWritesAfter(static_cast<int>(p.writes().size()) + 1, "Input/output error");
                      },
                      "read", "Read Scanner failed: Serial port COM1 (memory port) cannot be used: Input/output error. "},
        FailedCommand{"WriteUnanswered",
                      [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::silentAfter(sim::Command::Handshake)); },
                      "write", "Write Scanner failed: the scanner did not answer"},
        FailedCommand{"WriteAborted", [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::abortAt(3)); },
                      "write", "The write to the scanner did not complete (the scanner aborted the transfer at packet 3 "},
        FailedCommand{"WriteDeviceGoneMidTransfer",
                      [](sim::SimulatedRadio&, sim::MemoryPort& p) {
                          // ... after "Z", "0", "3", CR and two packets.
                          p.failWritesAfter(static_cast<int>(p.writes().size()) + 6, "Input/output error");
                      },
                      "write", "The write to the scanner did not complete (Serial port COM1 ("},
        FailedCommand{"VerifyCutShort", [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::silentFrom(3)); },
                      "verify", "Verify Scanner failed: packet 3 did not arrive whole; nothing was compared"},
        FailedCommand{"FlashAborted", [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::abortAt(1)); },
                      "flash", "Flash Firmware failed: the scanner aborted the transfer at packet 1 "},
        FailedCommand{"FlashRefused",
                      [](sim::SimulatedRadio& r, sim::MemoryPort&) { r.addFault(sim::Fault::reply(sim::Command::Flash, {0x15})); },
                      "flash", "Flash Firmware failed: the scanner did not accept the flash command"}),
    [](const auto& info) { return std::string(info.param.name); });

// Undo and redo of a read or an open put back what the editor held then; the
// line names that, never what the editor no longer holds.
TEST_F(StatusLineTest, AfterUndoOrRedoOfAReadOrAnOpenItNamesWhatTheEditorHoldsNow) {
    const std::string start = path("default_9140UHF.qzt");
    readScanner();
    const std::string read = newestBackup().string();
    const std::string opened = path("default_9160UHF.qzt");
    dialogs.openAnswers = {opened};
    chooseFromMenu("mnuFile", "Open File...");
    ASSERT_NE(said().find(opened), std::string::npos);

    struct Step {
        const char* action;
        std::string holds;
        std::vector<std::string> notNamed;
    };
    const Step steps[] = {
        {"mnuUndo", read, {opened, start}},
        {"mnuUndo", start, {opened, read}},
        {"mnuRedo", read, {opened, start}},
        {"mnuRedo", opened, {read, start}},
    };
    for (const Step& step : steps) {
        chooseFromMenu("mnuEdit", action(step.action)->text());
        SCOPED_TRACE(std::string(step.action) + " -> " + said());
        EXPECT_NE(said().find(step.holds), std::string::npos);
        for (const std::string& other : step.notNamed) EXPECT_EQ(said().find(other), std::string::npos) << other;
    }
    EXPECT_EQ(line()->text().toStdString().find('/'), std::string::npos) << "the line names files, not paths";
}

// Each command that replaces the whole editor is one step. Ctrl+Z puts back
// the document as it was before it: its configuration and cells, where it
// came from and that it held changes not saved; Ctrl+Y the one the command
// brought, saved (an import is not). The line says which step and what the
// editor holds then.
TEST_F(StatusLineTest, UndoAndRedoOfEachWholeStepPutBackTheDocumentWhereItCameFromAndWhetherItIsSaved) {
    readScanner();
    const std::filesystem::path firstRead = window->document().origin().file;
    ASSERT_NE(firstRead.string().find("-read-"), std::string::npos);
    dialogs.saveAnswers = {path("plan.csv")};
    chooseFromMenu("mnuFile", "Export Channel Plan...");

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"New", [&] { choose("mnuFileNew"); }},
        {"Import Channel Plan",
         [&] {
             dialogs.openAnswers = {path("plan.csv")};  // the scanner's channels, which New replaced
             chooseFromMenu("mnuFile", "Import Channel Plan...");
         }},
        {"Open",
         [&] {
             dialogs.openAnswers = {path("default_9160UHF.qzt")};
             chooseFromMenu("mnuFile", "Open File...");
         }},
        {"Open Backup",
         [&] {
             dialogs.openAnswers = {firstRead.string()};
             chooseFromMenu("mnuFile", "Open Backup...");
         }},
        {"Read Scanner", [&] { readScanner(); }},
    };
    auto expectHolds = [&](const DocumentState& expected) {
        const DocumentState now = window->document().state();
        EXPECT_EQ(now.configuration, expected.configuration);
        EXPECT_EQ(now.image.cells, expected.image.cells);
        EXPECT_EQ(now.selections, expected.selections);
        EXPECT_EQ(now.origin, expected.origin);
        EXPECT_EQ(now.saved, expected.saved);
    };
    auto key = [&](Qt::Key k) {
        focus(child<QComboBox>("cmbChannel"));  // away from a text field, whose Ctrl+Z is its own
        QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier);
        QApplication::processEvents();
    };
    auto holds = [&](const DocumentState& state) {
        const std::string imported = state.origin.importedPlan.empty()
                                         ? std::string()
                                         : ", with the channel plan of " + state.origin.importedPlan + " (not saved)";
        return "The editor holds " + state.origin.file.string() + imported;
    };
    int hold = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        retype("mebScanHoldTime", QString::number(6 + hold++ % 4));  // none the scanner holds
        const DocumentState before = window->document().state();
        ASSERT_FALSE(before.saved);
        step.run();
        ASSERT_EQ(action("mnuUndo")->text().toStdString(), std::string("Undo ") + step.name) << said();
        const DocumentState after = window->document().state();
        ASSERT_NE(after.origin, before.origin);
        EXPECT_EQ(after.saved, std::string(step.name) != "Import Channel Plan");

        key(Qt::Key_Z);
        expectHolds(before);
        // An imported plan already says it is not saved.
        const std::string unsaved = before.origin.importedPlan.empty() ? ", with changes not saved." : ".";
        EXPECT_EQ(said().rfind(std::string("Undid ") + step.name + ". " + holds(before) + unsaved, 0), 0u) << said();
        EXPECT_EQ(child<QLineEdit>("mebScanHoldTime")->text().toStdString(), before.configuration.scanHoldTime);

        key(Qt::Key_Y);
        expectHolds(after);
        EXPECT_EQ(said().rfind(std::string("Redid ") + step.name + ". " + holds(after) + ".", 0), 0u) << said();
    }
}

TEST_F(StatusLineTest, DuringAWriteItNamesWhatTheEditorHoldsNow) {
    const std::string opened = path("default_9160UHF.qzt");
    dialogs.openAnswers = {opened};
    chooseFromMenu("mnuFile", "Open File...");
    chooseFromMenu("mnuEdit", action("mnuUndo")->text());
    retype("mebScanHoldTime", "8");

    std::vector<std::string> duringWrite;
    dialogs.onEvents = [&] {
        if (duringWrite.empty()) duringWrite.push_back(said());
    };
    writeScanner();
    dialogs.onEvents = nullptr;
    ASSERT_EQ(radio.completedWrites(), 1);
    ASSERT_FALSE(duringWrite.empty());
    EXPECT_NE(duringWrite[0].find(path("default_9140UHF.qzt")), std::string::npos) << duringWrite[0];
    EXPECT_EQ(duringWrite[0].find(opened), std::string::npos) << duringWrite[0];
    EXPECT_NE(duringWrite[0].find("not saved"), std::string::npos) << "the 8 typed is not in that file: " << duringWrite[0];
}

// A file that stores no band, or whose model code is for the other band
// group, is shown in the selected band: the line says which one and where it
// is changed, and the Channel Table's Frequency header names it.
TEST_F(StatusLineTest, AFileWithoutItsBandSaysWhichBandItsFrequenciesAreShownFor) {
    choose("mnuFrequencyRange(1)");
    const QString uhf = action("mnuFrequencyRange(1)")->text();
    const QString vhf = action("mnuFrequencyRange(0)")->text();
    dialogs.openAnswers = {path("default_9160VHF.qzt")};
    chooseFromMenu("mnuFile", "Open File...");
    ASSERT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(line()->text().contains(uhf)) << "in the line as shown, not only its tooltip: " << line()->text().toStdString();
    EXPECT_TRUE(line()->text().contains(action("mnuFrequencyBand")->text().remove('&').trimmed()))
        << line()->text().toStdString();
    EXPECT_LE(line()->fontMetrics().horizontalAdvance(line()->text()), line()->width());

    chooseFromMenu("mnuEdit", "Channel Table...");
    auto* table = window->channelTableWindow()->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    auto header = [&] { return table->model()->headerData(ChannelTableModel::FrequencyColumn, Qt::Horizontal).toString(); };
    EXPECT_TRUE(header().contains(uhf)) << header().toStdString();

    // Another band chosen: the line and the header follow it.
    choose("mnuFrequencyRange(0)");
    EXPECT_TRUE(line()->text().contains(vhf)) << line()->text().toStdString();
    EXPECT_FALSE(line()->text().contains(uhf)) << line()->text().toStdString();
    EXPECT_TRUE(header().contains(vhf)) << header().toStdString();

    // Saved, the configuration stores its band: nothing more to say.
    dialogs.saveAnswers = {path("vhf")};
    choose("mnuSaveAs");
    EXPECT_FALSE(line()->text().contains(vhf)) << line()->text().toStdString();
    EXPECT_EQ(said().find("Frequency Band"), std::string::npos) << said();
}

}  // namespace
}  // namespace qzt::testing
