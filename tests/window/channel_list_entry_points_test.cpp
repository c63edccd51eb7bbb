// One attempt to list a channel, made at every entry point of the list: the
// main window's Channel List box, the Channel Table's cells, a paste into the
// table and File > Import Channel Plan. Each gets the same decision; where
// the main window has ways of its own (a channel twice, a full list that
// takes nothing without a word) or an entry point cannot express the
// attempt, the table names it.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/channel_table/channel_table_window.h"
#include "image/channel_numbers.h"
#include "image/editor_document.h"
#include "plan/channel_plan_csv.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

enum class Decision {
    Listed,       // the channel joins the list
    Duplicate,    // another entry has it
    Full,         // the list holds 50
    OffRaster,    // between two channels; the nearest is offered, not taken
    OutsideBand,  // the frequency is not in the band
    NoChannel,    // the number names no channel
    Silent,       // nothing happens and nothing is said
};

const char* nameOf(Decision d) {
    switch (d) {
    case Decision::Listed: return "listed";
    case Decision::Duplicate: return "duplicate";
    case Decision::Full: return "full";
    case Decision::OffRaster: return "off the raster";
    case Decision::OutsideBand: return "outside the band";
    case Decision::NoChannel: return "no channel";
    case Decision::Silent: return "silent";
    }
    return "?";
}

// What the user was told, read back as the decision it stands for.
Decision decisionOf(const std::string& told) {
    const struct {
        const char* words;
        Decision decision;
    } words[] = {
        {"in the list already", Decision::Duplicate},
        {"is already on line", Decision::Duplicate},
        {"is listed with tone", Decision::Duplicate},  // a paste's row for a listed channel sets its tone only
        {"more than 50 channels", Decision::Full},
        {"beyond the scanner's 50 channels", Decision::Full},
        {"is not on the 12.5 kHz raster", Decision::OffRaster},
        {"is outside band", Decision::OutsideBand},
        {"is not a channel number", Decision::NoChannel},
        {"Invalid Entry", Decision::NoChannel},
    };
    for (const auto& w : words)
        if (told.find(w.words) != std::string::npos) return w.decision;
    ADD_FAILURE() << "no decision reads from: " << told;
    return Decision::Silent;
}

// An entry point that cannot make the attempt: why.
struct Cannot {
    const char* why;
};

struct Attempt {
    std::optional<std::string> channel;    // typed as a channel number
    std::optional<std::string> frequency;  // typed as a frequency in MHz
};

struct Case {
    const char* what;
    bool fullList;        // the list holds 50; otherwise 0000 0400 0800 1000 1200
    Attempt attempt;
    Decision decision;    // at every entry point, unless the row names otherwise
    std::string listed;   // Listed: the channel that joins
    std::optional<Decision> mainWindow;  // the main window's own way
    const char* mainWindowWhy = "";
    const char* importRow = nullptr;     // a plan's Frequency field where the import needs another
};

class ChannelListEntryPointsTest : public WindowTest {
protected:
    void SetUp() override { start(); }

    QStringList listed() const {
        QStringList texts;
        auto* list = child<QComboBox>("cmbChannelList");
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }

    void setList(bool full) {
        EditorDocument& document = window->document();
        while (!document.configuration().channels.empty()) document.deleteChannel(0);
        if (full) {
            for (int n = 0; n < kChannelRecords; ++n) document.addChannel(channelNumberText(n));
        } else {
            for (const char* n : {"0000", "0400", "0800", "1000", "1200"}) document.addChannel(n);
        }
        dialogs.messages.clear();
    }

    std::optional<Decision> afterAttempt(const QStringList& before, const std::string& channel) {
        if (!dialogs.messages.empty()) {
            const auto& told = dialogs.messages.back();
            return decisionOf(told.title + ": " + told.lines.front());
        }
        if (listed() == before) return Decision::Silent;
        EXPECT_TRUE(channel.empty() || listed().contains(QString::fromStdString(channel))) << channel;
        return Decision::Listed;
    }

    Decision inMainWindow(const std::string& typed) {
        const QStringList before = listed();
        QApplication::setActiveWindow(window.get());
        auto* list = child<QComboBox>("cmbChannelList");
        focus(list);
        QTest::keyClick(list->lineEdit(), Qt::Key_A, Qt::ControlModifier);  // over what the box shows
        QTest::keyClicks(list->lineEdit(), QString::fromStdString(typed));
        click(child<QPushButton>("cmdAddChannel"));
        QApplication::processEvents();
        return *afterAttempt(before, "");
    }

    ChannelTableWindow* openTable() {
        if (window->channelTableWindow() == nullptr || !window->channelTableWindow()->isVisible()) {
            QApplication::setActiveWindow(window.get());
            QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
            QApplication::processEvents();
        }
        ChannelTableWindow* table = window->channelTableWindow();
        QApplication::setActiveWindow(table);
        table->table()->setFocus();
        return table;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // A new row, the channel or the frequency typed into it; a question about
    // the nearest channel is answered No.
    Decision inTable(const Attempt& attempt) {
        ChannelTableWindow* table = openTable();
        const QStringList before = listed();
        dialogs.answers = {MessageAnswer::No};
        key(Qt::Key_Insert);
        if (attempt.frequency) {
            key(Qt::Key_Tab);
            key(Qt::Key_F2);
        }
        QTest::keyClicks(QApplication::focusWidget(),
                         QString::fromStdString(attempt.frequency ? *attempt.frequency : *attempt.channel));
        key(Qt::Key_Return);
        const Decision decision = *afterAttempt(before, "");
        if (decision != Decision::Listed) {
            QApplication::setActiveWindow(table);
            table->table()->setFocus();
            key(Qt::Key_Escape);  // the new row goes
        }
        return decision;
    }

    // Answers the report of rows left out, when it shows: takes the rows
    // that fit, or nothing when none does. The answer goes with the attempt.
    std::unique_ptr<QTimer> answerReport(QStringList* shown) {
        auto poll = std::make_unique<QTimer>();
        poll->setInterval(10);
        QTimer* timer = poll.get();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, shown] {
            QDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = top->findChild<QDialog*>("frmPlanImport"); found && found->isVisible()) dialog = found;
            if (dialog == nullptr) return;
            timer->stop();
            const auto* rows = dialog->findChild<QListWidget*>("lstPlanRows");
            for (int i = 0; i < rows->count(); ++i) *shown << rows->item(i)->text();
            auto* take = dialog->findChild<QPushButton*>("cmdImportRowsThatFit");
            if (!take->isEnabled()) take = dialog->findChild<QPushButton*>("cmdImportNothing");
            QTest::mouseClick(take, Qt::LeftButton);
        });
        poll->start();
        return poll;
    }

    Decision fromReport(const QStringList& shown, const QStringList& before, const std::string& channel) {
        if (!dialogs.messages.empty()) return *afterAttempt(before, channel);
        if (!shown.isEmpty()) return decisionOf(shown.front().toStdString());
        return *afterAttempt(before, channel);
    }

    Decision inPaste(const Attempt& attempt, const std::string& channel) {
        ChannelTableWindow* table = openTable();
        const QStringList before = listed();
        QApplication::clipboard()->setText(attempt.frequency ? "Frequency\n" + QString::fromStdString(*attempt.frequency) + "\n"
                                                             : "Channel\n" + QString::fromStdString(*attempt.channel) + "\n");
        QStringList shown;
        const auto answer = answerReport(&shown);
        key(Qt::Key_V, Qt::ControlModifier);
        QApplication::setActiveWindow(table);
        return fromReport(shown, before, channel);
    }

    // A plan whose rows before the attempt stand for the list it meets: an
    // import replaces the list.
    Decision inImport(bool fullList, const std::string& frequency, const std::string& channel) {
        const auto csvRow = [](int location, const std::string& megahertz) {
            std::string row;
            for (std::size_t i = 0; i < kChirpColumns.size(); ++i) {
                if (i > 0) row += ",";
                if (kChirpColumns[i] == "Location") row += std::to_string(location);
                if (kChirpColumns[i] == "Frequency") row += megahertz;
            }
            return row + "\r\n";
        };
        std::string csv;
        for (std::size_t i = 0; i < kChirpColumns.size(); ++i) csv += (i ? "," : "") + std::string(kChirpColumns[i]);
        csv += "\r\n";
        int location = 0;
        if (fullList) {
            for (int n = 0; n < kChannelRecords; ++n) csv += csvRow(location++, megahertzOf(n));
        } else {
            for (int n : {0, 400, 800, 1000, 1200}) csv += csvRow(location++, megahertzOf(n));
        }
        csv += csvRow(location, frequency);
        writeFile(folder.file("plan.csv"), csv);
        QApplication::setActiveWindow(window.get());
        const QStringList before = listed();
        QStringList shown;
        const auto answer = answerReport(&shown);
        dialogs.openAnswers = {folder.file("plan.csv").string()};
        chooseFromMenu("mnuFile", "Import Channel Plan...");
        // The rows before the attempt are always imported; only its own row decides.
        if (shown.isEmpty() && dialogs.messages.empty()) {
            EXPECT_TRUE(channel.empty() || listed().contains(QString::fromStdString(channel)));
            return Decision::Listed;
        }
        return fromReport(shown, before, channel);
    }

    static std::string megahertzOf(int channel) {
        const long long hz = 440'000'000LL + 12'500LL * channel;
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1'000'000, hz % 1'000'000);
        return text;
    }
};

TEST_F(ChannelListEntryPointsTest, TheSameAttemptGetsTheSameDecisionAtEveryEntryPoint) {
    ASSERT_EQ(window->document().bandBase(), 440);
    const Case cases[] = {
        {"a new channel", false, {"2000", "465.0000"}, Decision::Listed, "2000", std::nullopt},
        {"a full list", true, {"2000", "465.0000"}, Decision::Full, "",
         Decision::Silent, "a full list takes nothing without a word"},
        {"a duplicate", false, {"1000", "452.5000"}, Decision::Duplicate, "",
         Decision::Listed, "the Channel List box takes a channel twice"},
        {"a half step", false, {std::nullopt, "440.00625"}, Decision::OffRaster, "", std::nullopt},
        {"out of the band", false, {std::nullopt, "480.0000"}, Decision::OutsideBand, "", std::nullopt},
        {"a decimal comma", false, {"1,5", "446,0125"}, Decision::Listed, "0481",
         Decision::NoChannel, "a channel number has no decimals", "\"446,0125\""},
        {"a number past 2399", false, {"2400", std::nullopt}, Decision::NoChannel, "",
         std::nullopt, "", "470.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expect = [&](const char* where, Decision got, Decision wanted, const char* why) {
            EXPECT_EQ(nameOf(got), std::string(nameOf(wanted))) << where << (*why ? std::string(": ") + why : "");
        };

        if (c.attempt.channel) {
            setList(c.fullList);
            expect("main window", inMainWindow(*c.attempt.channel), c.mainWindow.value_or(c.decision),
                   c.mainWindowWhy);
        }

        setList(c.fullList);
        expect("table", inTable(c.attempt), c.decision, "");

        setList(c.fullList);
        dialogs.messages.clear();
        expect("paste", inPaste(c.attempt, c.listed), c.decision, "");

        // A plan names frequencies: a number past 2399 is the frequency above the band's top.
        const std::string planned = c.importRow ? c.importRow : *c.attempt.frequency;
        setList(false);
        dialogs.messages.clear();
        const Decision imported = inImport(c.fullList, planned, c.listed);
        expect("import", imported, c.importRow && !c.attempt.frequency ? Decision::OutsideBand : c.decision,
               c.importRow ? "the plan's row" : "");
    }
}

}  // namespace
}  // namespace qzt::testing
