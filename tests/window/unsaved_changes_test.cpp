// Changes neither saved nor written are never lost without a word: a read,
// an open or New that replaces them keeps them as an unsaved backup at once,
// and an exit that cannot keep them asks before they go.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "files/backups.h"
#include "files/image_file.h"
#include "firmware/flash_file.h"
#include "support/radio_window.h"

namespace qzt::testing {
namespace {

class UnsavedChangesTest : public RadioWindowTest {
protected:
    // Scan Hold Time typed and confirmed by leaving the field, as a user does.
    void editScanHoldTime(const QString& value) {
        retype("mebScanHoldTime", value);
        focus(child<QLineEdit>("mebSquelchSetting"));
    }
    std::vector<std::filesystem::path> backupsOfKind(const std::string& kind) const {
        std::vector<std::filesystem::path> found;
        for (const BackupEntry& entry : listBackups(folder.file("backups")))
            if (entry.path.filename().string().find("-" + kind + "-") != std::string::npos)
                found.push_back(entry.path);
        return found;
    }
    std::string scanHoldTimeIn(const std::filesystem::path& file) const {
        return decodeConfiguration(cellsOfFile(file)).scanHoldTime;
    }
    QString statusLine() const {
        const auto* status = child<QLabel>("lblStatus");
        return status->toolTip() + "\n" + status->text();
    }
    void restart() {
        window.reset();
        window = std::make_unique<frmMain>(dialogs, radioPort, radioClock);
        ASSERT_TRUE(window->Form_Load());
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    // The backups folder cannot be made: a file has its name.
    void blockBackups() { writeFile(folder.file("backups"), "not a folder"); }
};

TEST_F(UnsavedChangesTest, ReadScannerKeepsTheEditsItReplacesAndTheNextStartNamesThem) {
    editScanHoldTime("9");
    readScanner();

    const auto unsaved = backupsOfKind("unsaved");
    ASSERT_EQ(unsaved.size(), 1u) << "kept when the read replaced them, not only at exit";
    EXPECT_EQ(scanHoldTimeIn(unsaved[0]), "9");
    ASSERT_EQ(backupsOfKind("read").size(), 1u);
    EXPECT_TRUE(statusLine().contains(QString::fromStdString(unsaved[0].filename().string())))
        << statusLine().toStdString();

    choose("mnuExit");
    EXPECT_EQ(backupsOfKind("unsaved").size(), 1u) << "the editor held what was read: nothing more to keep";
    EXPECT_TRUE(dialogs.messages.empty());

    // The read's backup is newer; the unsaved one is still the one offered.
    restart();
    auto* open = window->findChild<QPushButton*>("cmdOpenUnsavedBackup");
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("mebScanHoldTime")->text(), "9");
}

TEST_F(UnsavedChangesTest, AReadThatFailsKeepsNoBackupOfEditsItDidNotReplace) {
    editScanHoldTime("9");
    radio.addFault(sim::Fault::silentFrom(0));
    readScanner();
    EXPECT_TRUE(backupsOfKind("unsaved").empty());
    EXPECT_EQ(child<QLineEdit>("mebScanHoldTime")->text(), "9");
}

TEST_F(UnsavedChangesTest, OpenAndNewKeepTheEditsTheyReplace) {
    const std::filesystem::path file = folder.file("other.qzt");
    writeFile(file, imageFileText(fixtureImage(3)));
    editScanHoldTime("8");
    dialogs.openAnswers.push_back(file.string());
    choose("mnuOpenFile");
    ASSERT_EQ(backupsOfKind("unsaved").size(), 1u);
    EXPECT_EQ(scanHoldTimeIn(backupsOfKind("unsaved")[0]), "8");

    editScanHoldTime("6");
    choose("mnuFileNew");
    ASSERT_EQ(backupsOfKind("unsaved").size(), 2u);
    EXPECT_EQ(scanHoldTimeIn(backupsOfKind("unsaved")[0]), "6");
}

// Exit when the backup cannot be written: the user is asked, once, and
// decides; Save As cancelled keeps the window open.
TEST_F(UnsavedChangesTest, AnExitThatCannotKeepTheChangesAsksFirst) {
    struct Case {
        const char* what;
        std::optional<MessageAnswer> answer;  // nothing: the box must not come
        std::optional<std::string> saveAs;    // the Save As dialog's answer
        bool edited;
        bool closes;
    };
    const Case cases[] = {
        {"nothing to keep", std::nullopt, std::nullopt, false, true},
        {"end anyway", MessageAnswer::No, std::nullopt, true, true},
        {"saved elsewhere", MessageAnswer::Yes, std::string("elsewhere.qzt"), true, true},
        {"Save As cancelled", MessageAnswer::Yes, std::nullopt, true, false},
    };
    blockBackups();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        dialogs.messages.clear();
        if (c.edited) editScanHoldTime("9");
        if (c.answer) dialogs.answers.push_back(*c.answer);
        if (c.saveAs) dialogs.saveAnswers.push_back(folder.file(*c.saveAs).string());
        choose("mnuExit");
        if (!c.answer) {
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].title, "Exit");
            EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
        }
        EXPECT_EQ(!window->isVisible(), c.closes);
        if (c.saveAs) {
            EXPECT_EQ(scanHoldTimeIn(folder.file(*c.saveAs)), "9");
        }
        dialogs.answers.clear();
        dialogs.saveAnswers.clear();
    }
}

TEST_F(UnsavedChangesTest, ReplacedEditsThatCannotBeKeptAreSaidAndAskedForAtExit) {
    blockBackups();
    editScanHoldTime("9");
    readScanner();
    EXPECT_TRUE(statusLine().contains("could not be kept")) << statusLine().toStdString();

    choose("mnuExit");
    ASSERT_EQ(dialogs.messages.size(), 1u) << "the read's changes would be lost";
    const std::vector<std::string>& lines = dialogs.messages[0].lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Undo") != std::string::npos; }));
    EXPECT_FALSE(window->isVisible()) << "an empty queue answers No: end anyway";
}

// A flash makes the image invalid and forgets every step once it has
// started (the handshake done, before "04" CR); the edits not saved are kept
// as a backup first. A flash that stops before that changes nothing.
TEST_F(UnsavedChangesTest, AFlashKeepsTheEditsItMakesUnusableAndOneThatDoesNotStartChangesNothing) {
    struct Case {
        const char* what;
        bool goodFile;
        MessageAnswer answer;
        std::optional<sim::Fault> fault;
        bool started;
    };
    const Case cases[] = {
        {"completed", true, MessageAnswer::Yes, std::nullopt, true},
        {"flash command refused", true, MessageAnswer::Yes, sim::Fault::reply(sim::Command::Flash, {0x15}), true},
        {"transfer aborted", true, MessageAnswer::Yes, sim::Fault::abortAt(1), true},
        {"declined", true, MessageAnswer::No, std::nullopt, false},
        {"no flash file", false, MessageAnswer::Yes, std::nullopt, false},
        {"no handshake", true, MessageAnswer::Yes, sim::Fault::silentAfter(sim::Command::Handshake), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.file("backups"));
        std::filesystem::remove(folder.file(kFlashFileName));
        if (c.goodFile) {
            ASSERT_TRUE(writeFlashFile(folder.file(kFlashFileName), Bytes(640, 0x3C), "1.09 ").ok);
        }
        restart();
        radio = sim::SimulatedRadio();  // no fault, no transfer half done
        if (c.fault) radio.addFault(*c.fault);
        dialogs.messages.clear();
        editScanHoldTime("9");
        dialogs.answers = {c.answer};
        chooseFromMenu("mnuOperations", "Flash Firmware");

        auto* undo = window->findChild<QAction*>("mnuUndo");
        ASSERT_NE(undo, nullptr);
        if (c.started) {
            const auto unsaved = backupsOfKind("unsaved");
            ASSERT_EQ(unsaved.size(), 1u) << "kept before the flash made them unusable";
            EXPECT_EQ(scanHoldTimeIn(unsaved[0]), "9");
            EXPECT_TRUE(statusLine().contains(QString::fromStdString(unsaved[0].filename().string())))
                << statusLine().toStdString();
            EXPECT_FALSE(undo->isEnabled()) << "the invalid image must not be undone into a valid one";
            EXPECT_FALSE(window->document().image().isValid());
        } else {
            EXPECT_TRUE(backupsOfKind("unsaved").empty());
            EXPECT_TRUE(undo->isEnabled()) << "the undo history stays";
            EXPECT_TRUE(window->document().image().isValid());
            EXPECT_EQ(child<QLineEdit>("mebScanHoldTime")->text(), "9");
        }

        // Exit asks nothing either way: the edits are kept, now or at exit.
        dialogs.messages.clear();
        choose("mnuExit");
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
        EXPECT_FALSE(window->isVisible());
        const auto unsaved = backupsOfKind("unsaved");
        ASSERT_EQ(unsaved.size(), 1u);
        EXPECT_EQ(scanHoldTimeIn(unsaved[0]), "9");
    }
}

}  // namespace
}  // namespace qzt::testing
