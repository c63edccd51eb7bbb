// What varnell-radio-sim is made of besides the radio: its command line,
// its faults as text, its memory files and the COMn link.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "link/hex_text.h"
#include "sim/memory_file.h"
#include "sim/port_link.h"
#include "sim/sim_options.h"
#include "support/forked_child.h"
#include "support/scratch_folder.h"

namespace qzt::sim {
namespace {

namespace fs = std::filesystem;
using fixtures::ScratchFolder;

// One command-line fault text and the description describeFault must give for it.
struct FaultText {
    const char* text;
    const char* description;
};

// gtest calls this to print a parameter, so a failure shows the fault text rather than the
// struct's bytes.
void PrintTo(const FaultText& c, std::ostream* out) { *out << c.text; }

// "reject:3:2" gives the name reject_3_2.
std::string faultTextName(const ::testing::TestParamInfo<FaultText>& info) {
    // Test names may hold only letters, digits and underscores, so each other character becomes
    // '_': "silent-after:02" gives silent_after_02.
    std::string name = info.param.text;
    // isalnum needs a value that fits an unsigned char, so a negative char is cast first.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ValidFault : public ::testing::TestWithParam<FaultText> {};

TEST_P(ValidFault, ParsesToWhatItSays) {
    const FaultParse parsed = parseFault(GetParam().text);
    ASSERT_TRUE(parsed.fault) << parsed.error;
    EXPECT_EQ(describeFault(*parsed.fault), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidFault,
    ::testing::Values(FaultText{"reject:3", "reject packet 3 1 time(s) with 15"},
                      FaultText{"reject:3:2", "reject packet 3 2 time(s) with 15"},
                      FaultText{"abort:5", "abort at packet 5 with 00"},
                      FaultText{"sync-lost:0", "lose sync at packet 0 with 17"},
                      FaultText{"silent-from:7", "fall silent from packet 7"},
                      FaultText{"silent-after:02", "fall silent after command 02"},
                      FaultText{"silent-after:Z", "fall silent after command Z"},
                      FaultText{"late:600", "answer 600 ms late"},
                      FaultText{"partial:4:20", "send only 20 bytes of read packet 4"},
                      FaultText{"fallback-only", "answer the handshake only on its fallback"},
                      FaultText{"double-ack", "answer packet with 0606"},
                      FaultText{"reply:1:0606", "answer 1 with 0606"},
                      FaultText{"reply:03:15", "answer 03 with 15"},
                      FaultText{"corrupt:8", "acknowledge write packet 8 but store its data byte 0 wrong"},
                      FaultText{"corrupt:53:63", "acknowledge write packet 53 but store its data byte 63 wrong"}),
    faultTextName);

TEST(ParseFault, RefusesWhatIsNoFault) {
    // Several refusals pair with accepted forms above: count 0 against reject:3:2, offset 64
    // against corrupt:53:63, length 68 against partial:4:20, and command 05 against
    // silent-after:02.
    for (const char* text : {"", "reject", "reject:x", "reject:3:0", "abort", "abort:-1", "silent-after:05",
                             "silent-after:packet", "late:soon", "partial:1", "partial:1:68", "reply:Z",
                             "reply:Z:1", "reply:Q:06", "fallback-only:1", "explode:3", "corrupt", "corrupt:1:64",
                             "corrupt:x", "corrupt:1:2:3"}) {
        const FaultParse parsed = parseFault(text);
        EXPECT_FALSE(parsed.fault) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

TEST(SimOptions, DefaultsAndEveryOption) {
    // With no arguments: port 1, the current folder, no file to load and no pacing.
    const SimOptionsParse none = parseSimOptions({});
    ASSERT_TRUE(none.options);
    EXPECT_EQ(none.options->port, 1);
    EXPECT_EQ(none.options->dir, fs::path("."));
    EXPECT_FALSE(none.options->load);
    EXPECT_FALSE(none.options->pace);

    // --fault may repeat; the faults are kept in order, so the first one is abort:2.
    const SimOptionsParse all = parseSimOptions({"--port", "3", "--dir", "/tmp/x", "--load", "a.qzt", "--save",
                                                 "b.qzt", "--firmware-out", "fw.bin", "--band", "5", "--pace",
                                                 "--trace", "--packet-pause", "200", "--read-packets", "10",
                                                 "--reset-after", "1000", "--fault", "abort:2", "--fault", "late:50"});
    ASSERT_TRUE(all.options) << all.error;
    const SimOptions& o = *all.options;
    EXPECT_EQ(o.port, 3);
    EXPECT_EQ(o.dir, fs::path("/tmp/x"));
    EXPECT_EQ(o.load, fs::path("a.qzt"));
    EXPECT_EQ(o.save, fs::path("b.qzt"));
    EXPECT_EQ(o.firmwareOut, fs::path("fw.bin"));
    EXPECT_EQ(o.band, 5);
    EXPECT_TRUE(o.pace);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.packetPauseMs, 200);
    EXPECT_EQ(o.readPackets, 10);
    EXPECT_EQ(o.resetAfterMs, 1000);
    // radioTiming carries the reset delay from the options.
    EXPECT_EQ(radioTiming(o).resetAfterMs, 1000);
    ASSERT_EQ(o.faults.size(), 2u);
    EXPECT_EQ(o.faults[0].kind, Fault::Kind::Abort);
}

TEST(SimOptions, PaceTimesBothDirectionsAtTwentyFourHundredBaud) {
    const RadioTiming paced = radioTiming(*parseSimOptions({"--pace", "--packet-pause", "90"}).options);
    // Ten bits per byte at 2400 baud give 10000 / 2400, about 4.17 ms per byte.
    EXPECT_DOUBLE_EQ(paced.byteMs, 10000.0 / 2400.0);
    EXPECT_TRUE(paced.paceInput);
    EXPECT_EQ(paced.packetPauseMs, 90);
    const RadioTiming unpaced = radioTiming(*parseSimOptions({}).options);
    EXPECT_EQ(unpaced.byteMs, 0);
    EXPECT_FALSE(unpaced.paceInput) << "a pseudo-terminal delivers the tool's bytes at once";
    EXPECT_NE(simUsage().find("corrupt:K[:OFF]"), std::string::npos);
}

TEST(SimOptions, RefusesBadArguments) {
    // Refused: options without their values, port 0, a port that is no number, band 6, an unknown
    // fault, pause 5 and reset 100 (200 and 1000 pass above), and an unknown option.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--port"}, {"--port", "0"}, {"--port", "x"}, {"--band", "6"},
                                               {"--fault", "nonsense"}, {"--load"}, {"--packet-pause", "5"},
                                               {"--reset-after", "100"}, {"--what"}}) {
        const SimOptionsParse parsed = parseSimOptions(args);
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(MemoryFile, ConfigurationRoundTripsInOurLineFormat) {
    ScratchFolder folder;
    // Three lines of 16 bytes, byte i set to i * 5, so the first line reads 00 05 0A ... 4B until
    // its first byte becomes A5.
    Bytes memory(3 * 16);
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 5);
    memory[0] = 0xA5;
    const fs::path file = folder.file("saved.qzt");
    ASSERT_TRUE(writeConfigurationFile(file, memory).ok);

    const std::string text = fixtures::readBytes(file);
    // The 44 characters are an 8-character head with address C200, 32 hex digits for 16 bytes, 2
    // closing characters and CR LF; the second line follows at address C210.
    EXPECT_EQ(text.substr(0, 44), "S113C200A5050A0F14191E23282D32373C41464BAA\r\n");
    EXPECT_EQ(text.substr(44, 8), "S113C210");
    // The write goes through a .part file, which must be gone once the write has finished.
    EXPECT_FALSE(fs::exists(folder.file("saved.qzt.part")));

    // The second argument caps the bytes read; 0xE00 is far above these 48.
    const Result<Bytes> back = readConfigurationFile(file, 0xE00);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, memory);
}

TEST(MemoryFile, RefusesBrokenOrOversizedFiles) {
    ScratchFolder folder;
    fixtures::writeBytes(folder.file("bad.qzt"), "S113C200A5XX0000000000000000000000000000AA\r\n");
    const Result<Bytes> bad = readConfigurationFile(folder.file("bad.qzt"), 0xE00);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("line 1"), std::string::npos) << bad.error;

    fixtures::writeBytes(folder.file("long.qzt"), std::string(3, 'x') + "\r\n");
    EXPECT_FALSE(readConfigurationFile(folder.file("long.qzt"), 0xE00).ok);

    std::string twoLines;
    for (int i = 0; i < 2; ++i) twoLines += "S113C200" + std::string(32, '0') + "AA\r\n";
    // Reading fails while the file does not exist yet.
    EXPECT_FALSE(readConfigurationFile(folder.file("two.qzt"), 16).ok) << "missing file";
    fixtures::writeBytes(folder.file("two.qzt"), twoLines);
    // Two lines hold 32 bytes: a cap of 16 refuses them and a cap of exactly 32 takes them.
    EXPECT_FALSE(readConfigurationFile(folder.file("two.qzt"), 16).ok);
    EXPECT_TRUE(readConfigurationFile(folder.file("two.qzt"), 32).ok);
}

TEST(PortLink, CreatesReplacesOurStaleLinkAndLeavesTheUsersEntriesAlone) {
    ScratchFolder folder;
    const fs::path com1 = folder.file("COM1");
    ASSERT_TRUE(linkPortDevice(com1, "/dev/pts/991").ok);
    EXPECT_EQ(fs::read_symlink(com1), fs::path("/dev/pts/991"));

    // Left by an earlier run: replaced.
    const PortLinkResult again = linkPortDevice(com1, "/dev/pts/992");
    // A link already at the path is replaced by one to the new device.
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(fs::read_symlink(com1), fs::path("/dev/pts/992"));

    // Only the link we made is removed.
    EXPECT_FALSE(removePortLink(com1, "/dev/pts/991"));
    EXPECT_TRUE(removePortLink(com1, "/dev/pts/992"));
    // symlink_status looks at the link itself, so a link to a missing target would still count as
    // present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(com1)));

    // A regular file and a link to a device of the user's stay.
    fixtures::writeBytes(folder.file("COM2"), "notes");
    // A regular file at the path is refused and its content left as it was.
    EXPECT_FALSE(linkPortDevice(folder.file("COM2"), "/dev/pts/993").ok);
    EXPECT_EQ(fixtures::readBytes(folder.file("COM2")), "notes");
    fixtures::writeBytes(folder.file("adapter"), "");
    fs::create_symlink(folder.file("adapter"), folder.file("COM3"));
    // A link to a target that is not the device named here is refused and keeps its target.
    EXPECT_FALSE(linkPortDevice(folder.file("COM3"), "/dev/pts/994").ok);
    EXPECT_EQ(fs::read_symlink(folder.file("COM3")), folder.file("adapter"));
}

TEST(PortLink, ALinkWhoseRadioIsGoneIsRemovedAndOnlyThat) {
    // The link goes only when its process file names an ended process, or a process file that
    // names none; the process file goes whenever it names no running process.
    const struct {
        const char* what;
        const char* pointsTo;      // nullptr: no link
        std::string processFile;   // empty: none
        bool linkRemoved;
        bool processFileRemoved;
    } cases[] = {
        {"radio gone", "/dev/pts/981", std::to_string(fixtures::endedProcessId()) + "\n", true, true},
        {"radio running", "/dev/pts/982", std::to_string(::getpid()) + "\n", false, false},
        {"no process file: perhaps the user's", "/dev/pts/983", "", false, false},
        {"a link the user pointed elsewhere", "/dev/null", std::to_string(fixtures::endedProcessId()) + "\n", false, true},
        {"a process file that names none", "/dev/pts/984", "garbage", true, true},
        {"a process file alone", nullptr, std::to_string(fixtures::endedProcessId()) + "\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so no link or process file carries over.
        ScratchFolder folder;
        const fs::path link = folder.file("COM4");
        if (c.pointsTo) fs::create_symlink(c.pointsTo, link);
        if (!c.processFile.empty()) fixtures::writeBytes(portProcessFile(link), c.processFile);
        const std::string removed = removeStalePortLink(link);
        // symlink_status, because these links point at devices that need not exist.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(link)), c.pointsTo && !c.linkRemoved) << removed;
        EXPECT_EQ(fs::exists(portProcessFile(link)), !c.processFile.empty() && !c.processFileRemoved) << removed;
        if (c.linkRemoved) {
            // The returned text names the removed link's target.
            EXPECT_NE(removed.find(c.pointsTo), std::string::npos) << removed;
        }
    }
}

TEST(PortLink, TheRadioRecordsItsProcessBesideItsLinkAndTakesItAwayWithIt) {
    ScratchFolder folder;
    const fs::path com5 = folder.file("COM5");
    // The process file is the link's path with ".pid", holding this process's id and a newline.
    ASSERT_TRUE(recordPortProcess(com5).ok);
    EXPECT_EQ(portProcessFile(com5), folder.file("COM5.pid"));
    EXPECT_EQ(fixtures::readBytes(folder.file("COM5.pid")), std::to_string(::getpid()) + "\n");
    ASSERT_TRUE(linkPortDevice(com5, "/dev/pts/985").ok);
    // This process is running, so its link is not stale and nothing is removed.
    EXPECT_EQ(removeStalePortLink(com5), "") << "its radio runs";
    EXPECT_TRUE(removePortLink(com5, "/dev/pts/985"));
    // Removing the link takes its process file with it.
    EXPECT_FALSE(fs::exists(folder.file("COM5.pid")));
}

TEST(SimOptions, DefaultConfigurationIsLookedForInThisOrder) {
    // The working folder, the links folder, then ../share/varnell and ../../data beside the
    // program's folder, joined without resolving "..".
    const auto candidates = defaultConfigurationCandidates("/work", "/links", "/opt/v/bin");
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], fs::path("/work/default_9160UHF.qzt"));
    EXPECT_EQ(candidates[1], fs::path("/links/default_9160UHF.qzt"));
    EXPECT_EQ(candidates[2], fs::path("/opt/v/bin/../share/varnell/default_9160UHF.qzt"));
    EXPECT_EQ(candidates[3], fs::path("/opt/v/bin/../../data/default_9160UHF.qzt"));
}

}  // namespace
}  // namespace qzt::sim
