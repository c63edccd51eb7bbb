// Read Scanner and Write Scanner from the main window, against the simulated
// radio on a virtual clock: what reaches the image, the editor and the radio's
// memory, and what the user is told when the radio or the port fails. The
// bytes and the timing of the exchanges belong to the link's own tests.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

#include "app/entry_field.h"
#include "image/sent_cells.h"
#include "link/hex_text.h"
#include "sim/memory_port.h"
#include "sim/simulated_radio.h"
#include "sim/virtual_clock.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

using sim::Command;
using sim::Fault;

// The size of the radio's configuration memory, from its start address to its end address.
constexpr std::size_t kRadioConfigBytes = sim::kConfigEnd - sim::kConfigStart;

// The radio's configuration memory holding an image; cells nothing filled
// stay erased.
Bytes memoryOf(const ScannerImage& image) {
    // Filled with 0xFF as erased memory. Each cell the image holds goes to the same index as a
    // byte, which assumes the image has no more cells than this memory has bytes.
    Bytes memory(kRadioConfigBytes, 0xFF);
    for (int k = 0; k < kImageCells; ++k)
        if (!image[k].empty()) memory[static_cast<size_t>(k)] = cellByte(image[k]);
    return memory;
}

// A configuration unlike the default file the window starts with: the FM
// model on the 140-170 mHz band, squelch 7, three channels, a tone on 0005.
ScannerImage radioImage() {
    // Model 4, the FM Scanner that the read later reports as radio type 4, with squelch 7.
    ScannerImage image = fixtureImage(4);
    image[cell::SquelchSetting] = "07";
    for (int k = 3216; k < kImageCells; ++k) image[k] = "3C";  // the radio's own cells
    return image;
}

class LinkCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        // The radio's memory is filled before the window exists, so the first read returns this
        // configuration.
        radio.setBytes(sim::kConfigStart, memoryOf(radioImage()));
        // The window talks to the simulated radio through the memory port on the virtual clock,
        // instead of through a real serial device.
        window = std::make_unique<frmMain>(dialogs, radioPort, radioClock);
        ASSERT_TRUE(window->Form_Load());
        window->show();
        QApplication::processEvents();
        label = child<QLabel>("lblProgressBar");
        bar = child<QProgressBar>("ProgressBar1");
        squelch = child<EntryField>("mebSquelchSetting");
        list = child<QComboBox>("cmbChannelList");
        // A snapshot of the image at start, which failure tests compare against to show that
        // nothing changed.
        startImage = window->document().image();
    }

    // Reading goes by the menu and writing by the button. The test of each button and menu entry
    // shows that both ways start the same command.
    void read() { choose("mnuReadScanner"); }
    void write() { QTest::mouseClick(child<QPushButton>("cmdWrite"), Qt::LeftButton); }

    QStringList listItems() const {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }
    // A readable record of what crossed the wire, streamed into failure output.
    std::string wire() const { return sim::transcript(radio.wire()); }

    // After any command the window takes input again with nothing of a
    // transfer left on show.
    void expectIdleWindow() const {
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(label->isVisible());
        EXPECT_FALSE(bar->isVisible());
        // The wait pointer is checked only when one was set; the last change must turn it off
        // again.
        if (!dialogs.waitPointer.empty()) {
            EXPECT_FALSE(dialogs.waitPointer.back());
        }
    }

    // Members are built in the order they are declared, and radioPort is built from radio and
    // radioClock, so both must be declared before it.
    sim::SimulatedRadio radio;
    sim::VirtualClock radioClock;
    sim::MemoryPort radioPort{radio, radioClock};
    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    EntryField* squelch = nullptr;
    QComboBox* list = nullptr;
    ScannerImage startImage;
};

TEST_F(LinkCommandsTest, AReadReplacesTheImageAndTheEditor) {
    // The default file starts with squelch 5, so a change to 7 shows the read reached the editor.
    ASSERT_EQ(squelch->text(), "5");
    read();

    // The streamed title is built only when the check fails, that is, only when a message exists
    // to read.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().title;
    const Bytes memory = memoryOf(radioImage());
    // Cells left empty in radioImage read back as FF, since memoryOf filled them that way.
    for (int k = 0; k < kImageCells; ++k)
        ASSERT_EQ(window->document().image()[k], hexText({memory[static_cast<size_t>(k)]})) << "cell " << k;

    // The editor and the selections follow the radio's configuration.
    EXPECT_EQ(squelch->text(), "7");
    EXPECT_EQ(listItems(), QStringList({"0100", "0200", "0300"}));
    EXPECT_EQ(child<QComboBox>("cmbChannel")->itemText(5), "0005    67.0");
    EXPECT_EQ(child<QLineEdit>("mebFMChannels(0)")->text(), "88.5");
    EXPECT_EQ(window->document().radioType(), 4);
    EXPECT_EQ(window->document().bandIndex(), 0);
    EXPECT_EQ(settingsFileText(), " 1 \r\n 4 \r\n 0 \r\n");

    EXPECT_EQ(label->text(), "Read Complete");
    expectIdleWindow();
}

struct IncompleteRead {
    // Each case names a fault and says whether it must end in a read error with a beep.
    const char* name;
    Fault fault;
    bool readErrorShown;
};

// gtest prints a failing case by this name instead of as raw bytes.
void PrintTo(const IncompleteRead& c, std::ostream* out) { *out << c.name; }

class IncompleteReadTest : public LinkCommandsTest,
                           public ::testing::WithParamInterface<IncompleteRead> {};

TEST_P(IncompleteReadTest, LeavesImageAndEditorAsTheyWere) {
    radio.addFault(GetParam().fault);
    read();

    // No cell changes and the type stays 1, so an incomplete read leaves the window exactly as it
    // started.
    for (int k = 0; k < kImageCells; ++k) ASSERT_EQ(window->document().image()[k], startImage[k]) << "cell " << k;
    EXPECT_EQ(squelch->text(), "5");
    EXPECT_NE(listItems(), QStringList({"0100", "0200", "0300"}));
    EXPECT_EQ(window->document().radioType(), 1);
    // The settings file keeps its starting marks, as it would if no read had happened.
    EXPECT_EQ(settingsFileText(), " 1 \r\n 1 \r\n 1 \r\n");
    // "Read Complete" never follows a read error.
    EXPECT_EQ(label->text(), GetParam().readErrorShown ? "Read Error!" : "Read/Write Scanner");
    EXPECT_EQ(dialogs.beeps, GetParam().readErrorShown ? 1 : 0);
    EXPECT_TRUE(dialogs.messages.empty());
    expectIdleWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IncompleteReadTest,
    ::testing::Values(IncompleteRead{"SilentBeforeTheFirstPacket", Fault::silentFrom(0), true},
                      IncompleteRead{"SilentInTheMiddle", Fault::silentFrom(20), true},
                      IncompleteRead{"PartOfAPacket", Fault::partial(3, 30), true},
                      IncompleteRead{"ReadCommandRefused", Fault::reply(Command::Read, {0x15}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkCommandsTest, AReadOverAnOpenFileIsUndoneToThatFileByteForByte) {
    ScannerImage fileImage = fixtureImage(2);
    // A cell that no field owns can come back only if Undo restores the image itself, not just the
    // fields.
    fileImage[3000] = "5A";  // a cell no field owns
    writeFile(folder.file("a.qzt"), imageFileText(fileImage));
    dialogs.openAnswers.push_back(folder.file("a.qzt").string());
    choose("mnuOpenFile");
    dialogs.saveAnswers.push_back(folder.file("a-saved.qzt").string());
    // Saving as a.qzt-saved.qzt captures the bytes the window itself writes for this file, to
    // compare with after Undo.
    choose("mnuSaveAs");
    const std::string before = readFile(folder.file("a-saved.qzt"));
    const std::string settings = settingsFileText();
    ASSERT_FALSE(before.empty());

    read();
    ASSERT_EQ(label->text(), "Read Complete");
    ASSERT_EQ(window->document().radioType(), 4);
    EXPECT_EQ(action("mnuUndo")->text(), "Undo Read Scanner");
    // The key goes to a push button of the main window, so Ctrl+Z reaches the window's Undo.
    focus(child<QPushButton>("cmdRead"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_EQ(window->document().radioType(), 2);
    EXPECT_EQ(settingsFileText(), settings) << "the menus' marks came back, and Config.ini with them";
    dialogs.saveAnswers.push_back(folder.file("b.qzt").string());
    choose("mnuSaveAs");
    // Saving again gives the same bytes as before the read, including cell 3000.
    EXPECT_EQ(readFile(folder.file("b.qzt")), before);
    EXPECT_EQ(action("mnuRedo")->text(), "Redo Read Scanner");
}

TEST_F(LinkCommandsTest, WritingANewImageStoresTheEditorInTheRadio) {
    // New loads the default file, so the image holds its lines and radio type 1.
    window->mnuFileNew_Click();
    squelch->setFieldText("6");
    focus(list);
    // The new channel is typed into the list's edit line, then added by the button.
    type(list->lineEdit(), "0042");
    QTest::mouseClick(child<QPushButton>("cmdAddChannel"), Qt::LeftButton);
    // Picks channel 42 and CTCSS entry 5, which land in the tone map checked below.
    pick(child<QComboBox>("cmbChannel"), 42);
    pick(child<QComboBox>("cmbCTCSS"), 5);

    write();

    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    ASSERT_EQ(radio.completedWrites(), 1) << wire();
    const Bytes& memory = radio.configMemory();
    // Blocks go up to the first that starts with an empty cell; within the
    // last one, cells the file left empty go as 00.
    int sentCells = 0;
    while (sentCells + 64 <= kImageCells && !window->document().image()[sentCells].empty()) sentCells += 64;
    EXPECT_EQ(sentCells, 51 * 64) << "the default file holds 201 lines";
    for (int k = 0; k < sentCells; ++k)
        ASSERT_EQ(memory[static_cast<size_t>(k)], cellByte(window->document().image()[k])) << "cell " << k;
    const Bytes before = memoryOf(radioImage());
    // Past the cells sent, the radio must still hold the bytes it started with.
    for (std::size_t k = static_cast<size_t>(sentCells); k < kRadioConfigBytes; ++k)
        ASSERT_EQ(memory[k], before[k]) << "the radio keeps its own cell " << k;
    EXPECT_EQ(memory[cell::ValidityMark], 0xA5);
    EXPECT_EQ(memory[cell::SquelchSetting], 0x06);
    EXPECT_EQ(memory[cell::RadioTypeCode], 0x01);
    // The channel added last takes the record after the file's channels:
    // 0042 on 440-470 mHz is 440.5250 MHz, synthesizer word 82B8 + 42.
    const std::size_t record = cell::ChannelTable + 9 * static_cast<std::size_t>(list->count() - 1);
    EXPECT_EQ(hexText(Bytes(memory.begin() + static_cast<long>(record),
                            memory.begin() + static_cast<long>(record) + 9)),
              "004204405250" "0082E2");
    // The tone map slot of channel 42 holds entry 5, the one picked for the CTCSS.
    EXPECT_EQ(memory[cell::ToneMap + 42], 0x05);

    EXPECT_EQ(label->text(), "Write Complete");
    expectIdleWindow();
}

TEST_F(LinkCommandsTest, EachButtonAndMenuEntryStartsItsCommand) {
    const struct {
        std::function<void()> start;
        const char* command;  // what follows the handshake
    } cases[] = {
        {[&] { QTest::mouseClick(child<QPushButton>("cmdRead"), Qt::LeftButton); }, "5A30320D"},
        {[&] { choose("mnuReadScanner"); }, "5A30320D"},
        {[&] { QTest::mouseClick(child<QPushButton>("cmdWrite"), Qt::LeftButton); }, "5A30330D"},
        {[&] { choose("mnuWriteScanner"); }, "5A30330D"},
    };
    // The wire is cleared before each start, so the first 8 hex characters are that command's
    // first four bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        radio.clearWire();
        c.start();
        EXPECT_EQ(sim::toolText(radio.wire()).substr(0, 8), c.command);
    }
}

// Bytes came during the handshake, but never its acknowledgement: after the
// "Communication Error" box nothing more goes to the radio.
TEST_F(LinkCommandsTest, AFailedHandshakeStopsReadAndWrite) {
    // These two faults leave the handshake without its acknowledgement while bytes still come
    // back.
    radio.addFault(Fault::reply(Command::Handshake, {0x15}));
    radio.addFault(Fault::reply(Command::Fallback, {0x06, 0x06}));
    for (const char* name : {"cmdWrite", "cmdRead"}) {
        SCOPED_TRACE(name);
        radio.clearWire();
        // Messages are cleared on each pass so that the title check sees only this command's box.
        dialogs.messages.clear();
        QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);

        // Only these bytes reach the radio; nothing follows the handshake.
        EXPECT_EQ(sim::toolText(radio.wire()), "5A30300D") << wire();
        ASSERT_EQ(dialogs.titles(), std::vector<std::string>{"Communication Error"});
        EXPECT_EQ(radio.completedWrites(), 0);
        for (int k = 0; k < kImageCells; ++k) ASSERT_EQ(window->document().image()[k], startImage[k]) << "cell " << k;
        expectIdleWindow();
    }
}

// Leaving a field checks it, and the check comes before the command the
// click starts, as the field's lost focus comes before the button's click:
// its box never cuts into a transfer, and the write takes the checked field.
TEST_F(LinkCommandsTest, TheCheckOfTheFieldLeftComesBeforeTheWrite) {
    dialogs.letEventsRun = true;
    QApplication::setActiveWindow(window.get());
    auto* field = child<EntryField>("mebDefaultChannel");
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    // 12 is an entry that the check refuses when the field is left.
    QTest::keyClicks(field, "12");
    // Starts at 1 and not 0, so a box that never shows fails the check for 0 bytes.
    std::size_t sentWhenTheBoxShowed = 1;
    // Records how many bytes the radio had received when the box appeared.
    dialogs.onMessage = [&](const ShownMessage&) { sentWhenTheBoxShowed = sim::toolBytes(radio.wire()).size(); };

    QTest::mouseClick(child<QPushButton>("cmdWrite"), Qt::LeftButton);

    EXPECT_EQ(dialogs.titles(), std::vector<std::string>{"Invalid Entry"});
    // No byte had gone to the radio when the box showed, so the check ran before the transfer.
    EXPECT_EQ(sentWhenTheBoxShowed, 0u);
    ASSERT_EQ(radio.completedWrites(), 1);
    // After the refusal, the field is empty and goes out as zeros.
    EXPECT_EQ(radio.configMemory()[cell::DefaultChannel], 0x00) << "the emptied field went as channel 0000";
    EXPECT_EQ(radio.configMemory()[cell::DefaultChannel + 1], 0x00);
}

TEST_F(LinkCommandsTest, AnImageWithoutTheValidityMarkIsNotWritten) {
    // Clearing the validity mark must stop the write before any port work.
    window->document().image()[cell::ValidityMark] = "00";  // as after a firmware flash
    write();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error Message");
    EXPECT_EQ(dialogs.messages[0].lines, std::vector<std::string>{"Invalid File...Please Reload File."});
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
    // The port was never opened and nothing was sent.
    EXPECT_EQ(radioPort.opens(), 0);
    EXPECT_TRUE(radio.wire().empty());
    // The squelch cell still holds its start value, so the editor was not encoded into the image.
    EXPECT_EQ(window->document().image()[cell::SquelchSetting], startImage[cell::SquelchSetting]) << "not encoded";
}

TEST_F(LinkCommandsTest, ASquelchThatIsNoNumberStopsTheWriteAfterTheHandshake) {
    // An empty squelch cannot be encoded, which stops the write.
    squelch->setFieldText(QString());
    write();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error Message");
    EXPECT_NE(dialogs.messages[0].lines.at(0).find("Squelch Setting"), std::string::npos);
    // Only the handshake byte went out before the write stopped.
    EXPECT_EQ(sim::toolText(radio.wire()), "5A") << wire();
    EXPECT_EQ(radio.completedWrites(), 0);
    EXPECT_EQ(label->text(), "Read/Write Scanner") << "no progress display";
    expectIdleWindow();
}

// A file can hold cells that are no bytes: Save As refuses such an image, and
// Write Scanner refuses it with the same reason instead of sending the radio
// bytes the file never held (a short cell went out as 0F or 00).
TEST_F(LinkCommandsTest, AnImageWithMalformedCellsIsRefusedAsSaveAsRefusesIt) {
    const struct {
        const char* what;
        int cell;
        std::string file;
    } cases[] = {
        {"a character that is no hex digit", 6,
         [] {
             ScannerImage image = radioImage();
             image[6] = "G1";
             return imageFileText(image);
         }()},
        {"a line that ends inside a cell", 3000,
         [] {
             std::string text = imageFileText(radioImage());
             const std::size_t line = text.find("S113CDB0");  // cells 2992..3007
             // Erases 17 characters starting 25 characters into that line, so the line ends inside
             // a cell; the case expects cell 3000 to be named.
             return text.erase(line + 8 + 2 * 8 + 1, 42 - (8 + 2 * 8 + 1));
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder.file("malformed.qzt"), c.file);
        dialogs.openAnswers.push_back(folder.file("malformed.qzt").string());
        choose("mnuOpenFile");
        // Opening the file still accepts it; only Save As and Write refuse it.
        ASSERT_TRUE(window->document().image().isValid());
        dialogs.saveAnswers.push_back(folder.file("saved.qzt").string());
        choose("mnuSaveAs");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::vector<std::string> refused = dialogs.messages[0].lines;
        // The refusal has two lines, and the second names the cell; Write must repeat that line.
        ASSERT_EQ(refused.size(), 2u);
        EXPECT_NE(refused[1].find("Cell " + std::to_string(c.cell) + " "), std::string::npos) << refused[1];
        dialogs.messages.clear();
        radio.clearWire();

        write();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, "Error Message");
        // Write's single line is the same as the second line of the Save As refusal.
        EXPECT_EQ(dialogs.messages[0].lines.at(0), refused[1]);
        EXPECT_EQ(sim::toolText(radio.wire()), "5A") << "only the handshake: " << wire();
        EXPECT_EQ(radio.completedWrites(), 0);
        expectIdleWindow();
        dialogs.messages.clear();
    }
}

TEST_F(LinkCommandsTest, AWriteTheRadioAbortsNeverEndsInWriteComplete) {
    // The radio aborts partway through the transfer, while the progress display is up.
    radio.addFault(Fault::abortAt(2));
    // While the abort box is up, the transfer is still on show.
    dialogs.onMessage = [&](const ShownMessage&) {
        EXPECT_FALSE(window->isEnabled());
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), "Writing to Scanner...");
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), 75);
    };
    write();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Flash Error");
    EXPECT_EQ(dialogs.messages[0].lines, std::vector<std::string>{"Scanner Aborted the Flashing Process!"});
    EXPECT_EQ(radio.completedWrites(), 0);
    EXPECT_NE(label->text(), "Write Complete");
    // The bar stops short of its maximum, so the display never claims the write finished.
    EXPECT_LT(bar->value(), bar->maximum());
    expectIdleWindow();
}

struct PortFailure {
    // Each case breaks the port one way, runs a read or a write, and names the text the report
    // must contain. alsoNamed is empty unless a case gives more.
    const char* name;
    std::function<void(sim::MemoryPort&)> breakPort;
    bool isRead;
    const char* reason;
    bool dialoutHint;
    bool imageKept;  // false: the write had encoded the editor already
    std::vector<std::string> alsoNamed = {};
};

void PrintTo(const PortFailure& c, std::ostream* out) { *out << c.name; }

class PortFailureTest : public LinkCommandsTest, public ::testing::WithParamInterface<PortFailure> {};

TEST_P(PortFailureTest, IsReportedWithTheDeviceAndReasonAndLeavesTheWindowUsable) {
    const PortFailure& c = GetParam();
    const QStringList startList = listItems();
    // The port is broken before the command, so the command's first open or write meets the
    // failure.
    c.breakPort(radioPort);

    if (c.isRead)
        read();
    else
        write();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ShownMessage& shown = dialogs.messages[0];
    EXPECT_EQ(shown.title, "Communications Error");
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    std::string text;
    // Joins the lines with newlines, so each part is searched in the whole message.
    for (const auto& line : shown.lines) text += line + "\n";
    EXPECT_NE(text.find("COM1"), std::string::npos) << text;
    EXPECT_NE(text.find("memory port"), std::string::npos) << "the device: " << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    // The dialout hint must appear exactly when the case expects it, no more and no less.
    EXPECT_EQ(text.find("sudo usermod -aG dialout $USER") != std::string::npos, c.dialoutHint) << text;
    for (const auto& named : c.alsoNamed) EXPECT_NE(text.find(named), std::string::npos) << named << ": " << text;

    // Only the write that failed mid-transfer had already encoded the editor, so only there may
    // the image differ.
    if (c.imageKept) {
        for (int k = 0; k < kImageCells; ++k) ASSERT_EQ(window->document().image()[k], startImage[k]) << "cell " << k;
    }
    EXPECT_EQ(listItems(), startList);
    // The port is closed after the failure, so the next command opens it afresh.
    EXPECT_FALSE(radioPort.isOpen()) << "the next command opens the port afresh";
    expectIdleWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortFailureTest,
    ::testing::Values(
        PortFailure{"ReadWithNoDevice", [](sim::MemoryPort& p) { p.failOpen("No such file or directory"); },
                    true, "No such file or directory", false, true, {"memory port does not exist."}},
        PortFailure{"WriteWithoutPermission",
                    [](sim::MemoryPort& p) { p.failOpen("Permission denied", true, DeviceAccess{"root", "dialout", 0660}); },
                    false, "Permission denied", true, true},
        // Joining dialout would not help with a device that does not belong to it.
        PortFailure{"ReadWithoutPermissionOnADeviceOfRootOnly",
                    [](sim::MemoryPort& p) { p.failOpen("Permission denied", true, DeviceAccess{"root", "root", 0600}); },
                    true, "Permission denied", false, true, {"user root and group root with mode 0600", "administrator"}},
        // The device goes away after the handshake's "Z".
        PortFailure{"ReadDeviceGone", [](sim::MemoryPort& p) { p.failWritesAfter(1, "Input/output error"); },
                    true, "Input/output error", false, true},
        // ... after "Z", "0", "3", CR and two packets.
        PortFailure{"WriteDeviceGoneMidTransfer",
                    [](sim::MemoryPort& p) { p.failWritesAfter(6, "Input/output error"); }, false,
                    "Input/output error", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkCommandsTest, AConfigurationForTheOtherModelThanTheRadioReadIsWrittenOnlyWhenTheUserSaysYes) {
    read();  // an FM Scanner
    // The editor now holds model entry 1, which differs from the FM Scanner just read.
    choose("mnuModelConfig(1)");
    dialogs.messages.clear();
    radio.clearWire();
    // No answer is scripted, so the question is answered No and nothing goes out.
    write();  // the question is answered No
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Write Scanner");
    EXPECT_EQ(dialogs.messages[0].lines,
              (std::vector<std::string>{"The configuration is for a Mini Scanner, but the scanner is an FM Scanner.",
                                        "Write it to the scanner anyway?"}));
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sim::toolText(radio.wire()), "") << "not even the handshake";
    EXPECT_EQ(radio.completedWrites(), 0);

    // Scripting Yes lets the same write go through.
    dialogs.answers.push_back(MessageAnswer::Yes);
    write();
    EXPECT_EQ(radio.completedWrites(), 1) << wire();
    // The radio now holds type code 2, the model the editor chose.
    EXPECT_EQ(radio.configMemory()[cell::RadioTypeCode], 0x02);
    // The radio now holds what was written: the next write asks nothing.
    dialogs.messages.clear();
    write();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(radio.completedWrites(), 2);
    expectIdleWindow();
}

// After the serial port changes, the radio read is no longer known, so a write with another model
// asks nothing.
TEST_F(LinkCommandsTest, AnotherSerialPortMayLeadToAnotherRadioSoTheOneReadIsForgotten) {
    read();  // an FM Scanner
    choose("mnuModelConfig(1)");
    choose("mnuSerialConfig(2)");
    dialogs.messages.clear();
    write();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().lines.front();
    EXPECT_EQ(radio.completedWrites(), 1) << wire();
    expectIdleWindow();
}

}  // namespace
}  // namespace qzt::testing
