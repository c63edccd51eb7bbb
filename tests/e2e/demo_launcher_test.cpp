// The launcher (scripts/varnell-launch, installed as varnell-launch and run by
// ./run): the per-user working folder it prepares, and its demo with the
// simulated radio as COM1.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "../unit/support/scratch_folder.h"
#include "image/configuration.h"
#include "image/tone_table.h"
#include "image/scanner_image.h"
#include "link/hex_text.h"
#include "sim/memory_file.h"
#include "support/core_application.h"
#include "support/sim_process.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;
using fixtures::readBytes;
using fixtures::ScratchFolder;
using fixtures::writeBytes;

// Registering through AddGlobalTestEnvironment hands the CoreApplication to gtest before any test
// runs; the constant exists only so the registration happens during static initialisation.
[[maybe_unused]] ::testing::Environment* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new e2e::CoreApplication("demo_launcher_test"));

// Both roots come from build-time definitions, so the tests find the launcher script and data in
// the source tree and the programs in this build's tree.
const fs::path kSourceDir = QZT_SOURCE_DIR;
const fs::path kBinaryDir = QZT_BINARY_DIR;
// The launcher is pointed at this folder through VARNELL_DATA_DIR, and the tests compare the
// copies it makes against these same files.
const fs::path kData = kSourceDir / "data";

// What a fresh working folder receives, relative to the data folder.
const std::vector<std::string> kPreparedFiles = {
    "Config.ini",          "default_9140UHF.qzt", "default_9140VHF.qzt", "default_9160UHF.qzt",
    "default_9160VHF.qzt", "qztflash.dat",        "help/index.html",     "help/main_window.png",
    "help/verify_result.png", "help/channel_table.png", "help/history.png",
};

// Every file below a folder with its bytes: two equal snapshots mean nothing
// was added, removed or changed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, so snapshots of the same folder taken at different
    // times compare entry by entry. Only regular files are recorded, so an added empty directory
    // leaves the snapshot unchanged.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readBytes(entry.path());
    }
    return files;
}

// A status of -1 means the launcher did not start, did not finish in time, or did not exit
// normally. The output holds standard output and standard error merged.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the launcher as a user would, in a home of its own under the scratch
// folder, with the data of the source tree and the programs of this build.
class Launcher : public ::testing::Test {
protected:
    Launcher() {
        fs::create_directories(home());
        // Stands in for the program: tells where it was started and what COM1
        // was meanwhile, and ends with the status it is given.
        standIn = scratch.file("stand-in");
        writeBytes(standIn,
                   "#!/bin/sh\n"
                   "pwd -P > \"$STAND_IN_LOG\"\n"
                   "if [ -L COM1 ]; then echo linked >> \"$STAND_IN_LOG\"; fi\n"
                   "exit \"${STAND_IN_STATUS:-0}\"\n");
        fs::permissions(standIn, fs::perms::owner_all);
        // The log lives outside the home folder, so folder snapshots never include it. Its absence
        // shows the program was never started.
        environment.insert("STAND_IN_LOG", QString::fromStdString(scratch.file("stand-in.log").string()));
    }

    // launch removes XDG_DATA_HOME and sets HOME to this folder, so the working and demo folders
    // are expected under home/.local/share.
    fs::path home() const { return scratch.path() / "home"; }
    fs::path dataHome() const { return home() / ".local" / "share"; }
    fs::path workFolder() const { return dataHome() / "varnell"; }
    fs::path demoFolder() const { return dataHome() / "varnell-demo"; }

    void useRealProgram() {
        // Starts, shows its window off screen, ends as soon as it is idle.
        environment.insert("VARNELL_PROGRAM", QString::fromStdString((kBinaryDir / "src" / "varnell").string()));
        environment.insert("VARNELL_BENCH_EXIT_WHEN_IDLE", "1");
    }

    // The system environment is cleaned, then given fixed defaults, then the test's own overrides,
    // which win because they are inserted last. A demo driven through the real window reads and
    // writes in real time, hence the 120 s limit. On a timeout the process is killed, the status
    // stays -1 and the output is marked.
    Outcome launch(const QStringList& arguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing the display variables keeps every run on the offscreen platform. It also stops
        // an inherited setting from redirecting the launcher's folders or programs.
        for (const char* name : {"XDG_DATA_HOME", "VARNELL_DEMO_DIR", "VARNELL_PROGRAM", "VARNELL_SIM",
                                 "VARNELL_DATA_DIR", "DISPLAY", "WAYLAND_DISPLAY"}) {
            env.remove(name);
        }
        env.insert("HOME", QString::fromStdString(home().string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VARNELL_PROGRAM", QString::fromStdString(standIn.string()));
        env.insert("VARNELL_SIM", QString::fromStdString((kBinaryDir / "sim" / "varnell-radio-sim").string()));
        env.insert("VARNELL_DATA_DIR", QString::fromStdString(kData.string()));
        env.insert(environment);

        QProcess process;
        process.setProcessEnvironment(env);
        // Merged channels let the tests search one text for messages from the launcher, the
        // simulated radio and the program.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromStdString((kSourceDir / "scripts" / "varnell-launch").string()), arguments);
        Outcome outcome;
        if (!process.waitForStarted(5000) || !process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished(5000);
            outcome.output = "launcher did not finish: " + process.readAll().toStdString();
            return outcome;
        }
        outcome.output = process.readAll().toStdString();
        // The exit code is only meaningful after a normal exit; a crash reports -1.
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return outcome;
    }

    // Calling this a second time replaces the channel, because insert overwrites existing names.
    // The tone stays D-023, which the tests then expect in the radio's tone table.
    void useDriver(const std::string& channel) {
        // The real window, read and written by a script instead of a person.
        environment.insert("VARNELL_PROGRAM", QString::fromStdString((kBinaryDir / "tests" / "varnell-demo-driver").string()));
        environment.insert("VARNELL_DRIVER_CHANNEL", QString::fromStdString(channel));
        environment.insert("VARNELL_DRIVER_TONE", "D-023");
    }

    std::string standInLog() const { return readBytes(scratch.file("stand-in.log")); }

    ScratchFolder scratch;
    fs::path standIn;
    QProcessEnvironment environment;
};

TEST_F(Launcher, FillsAFreshFolderWithTheDataAndStartsTheProgramThere) {
    environment.insert("STAND_IN_STATUS", "3");
    const Outcome outcome = launch();
    EXPECT_EQ(outcome.status, 3) << "the program's status is the launcher's\n" << outcome.output;

    for (const std::string& file : kPreparedFiles) {
        ASSERT_TRUE(fs::is_regular_file(workFolder() / file)) << file;
        EXPECT_EQ(readBytes(workFolder() / file), readBytes(kData / file)) << file << " is copied byte for byte";
    }
    EXPECT_FALSE(fs::exists(workFolder() / "icons")) << "only what the program uses";
    EXPECT_EQ(standInLog(), fs::canonical(workFolder()).string() + "\n");
}

// The user's files, including an invalid one and files the launcher never ships, must keep their
// bytes. Only the three missing defaults are copied in.
TEST_F(Launcher, NeverTouchesFilesTheUserAlreadyHas) {
    fs::create_directories(workFolder() / "help");
    const std::map<std::string, std::string> mine = {
        {"Config.ini", "3,4,5\r\n"},
        {"default_9140UHF.qzt", "S113C200A5\r\n"},  // edited by hand, invalid: still the user's
        {"help/index.html", "<p>my notes</p>"},
        {"contact.txt", "Dealer\r\nStreet\r\nTown\r\n"},
        {"radio.qzt", "S113C200A5500501030100000000000000000000AA\r\n"},
    };
    for (const auto& [file, bytes] : mine) writeBytes(workFolder() / file, bytes);
    // The link points to /dev/null, so it is not a regular file. The launcher must still treat it
    // as present and must neither replace it nor follow it.
    fs::create_symlink("/dev/null", workFolder() / "qztflash.dat");  // a link counts as the user's file

    const Outcome outcome = launch();
    ASSERT_EQ(outcome.status, 0) << outcome.output;

    for (const auto& [file, bytes] : mine) EXPECT_EQ(readBytes(workFolder() / file), bytes) << file;
    EXPECT_TRUE(fs::is_symlink(workFolder() / "qztflash.dat"));
    for (const char* file : {"default_9140VHF.qzt", "default_9160UHF.qzt", "default_9160VHF.qzt"}) {
        EXPECT_EQ(readBytes(workFolder() / file), readBytes(kData / file)) << file << " was missing";
    }
}

// With the real program the working folder must end up holding exactly the shipped files. Nothing
// extra may be created, and Config.ini must match the shipped copy after the program rewrites it.
// A second start must change no byte.
TEST_F(Launcher, StartingTwiceWithTheRealProgramChangesNoFile) {
    useRealProgram();
    const Outcome first = launch();
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_NE(first.output.find("varnell: idle"), std::string::npos) << first.output;
    const auto afterFirst = snapshot(workFolder());
    std::map<std::string, std::string> shipped;
    for (const std::string& file : kPreparedFiles) shipped[file] = readBytes(kData / file);
    EXPECT_EQ(afterFirst, shipped) << "the program rewrites Config.ini as it was shipped";
    EXPECT_EQ(afterFirst.at("Config.ini"), " 1 \r\n 1 \r\n 1 \r\n") << "port 1, radio type 1, band 1";

    const Outcome second = launch();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(snapshot(workFolder()), afterFirst);
}

// Starting from "3\r\n4\r\n5\r\n" left by an earlier demo, the expected settings are " 1 \r\n 4
// \r\n 5 \r\n". The port becomes 1, and the radio type and band keep their values in the padded
// form.
TEST_F(Launcher, DemoRunsTheProgramAgainstTheSimulatedRadioInAFolderOfItsOwn) {
    // An earlier demo left another port selected, a radio type and a band.
    fs::create_directories(demoFolder());
    writeBytes(demoFolder() / "Config.ini", "3\r\n4\r\n5\r\n");
    environment.insert("STAND_IN_STATUS", "4");

    const Outcome outcome = launch({"--demo"});
    EXPECT_EQ(outcome.status, 4) << outcome.output;

    // The "linked" line shows the simulated radio's COM1 link existed in the demo folder when the
    // program started.
    EXPECT_EQ(standInLog(), fs::canonical(demoFolder()).string() + "\nlinked\n")
        << "started in the demo folder while the radio served COM1\n" << outcome.output;
    EXPECT_EQ(readBytes(demoFolder() / "Config.ini"), " 1 \r\n 4 \r\n 5 \r\n") << "port 1, the rest kept";
    EXPECT_FALSE(fs::exists(fs::symlink_status(demoFolder() / "COM1")))
        << "the radio is stopped when the program ends\n" << readBytes(demoFolder() / "demo-radio.log");
    EXPECT_NE(readBytes(demoFolder() / "demo-radio.log").find("stopped"), std::string::npos);
    EXPECT_NE(outcome.output.find((demoFolder() / "demo-radio.qzt").string()), std::string::npos)
        << "says where the radio's memory is saved\n" << outcome.output;
    EXPECT_FALSE(fs::exists(workFolder())) << "the user's own folder is not the demo's";
}

// A linked Config.ini must be written through to its target, and the link itself must stay.
TEST_F(Launcher, DemoSettingsBehindALinkAreWrittenThroughItAndNoFifoIsWaitedOn) {
    fs::create_directories(demoFolder());
    writeBytes(scratch.file("demo-settings.ini"), "3\r\n4\r\n5\r\n");
    fs::create_symlink(scratch.file("demo-settings.ini"), demoFolder() / "Config.ini");
    const Outcome linked = launch({"--demo"});
    ASSERT_EQ(linked.status, 0) << linked.output;
    EXPECT_TRUE(fs::is_symlink(demoFolder() / "Config.ini"));
    EXPECT_EQ(readBytes(scratch.file("demo-settings.ini")), " 1 \r\n 4 \r\n 5 \r\n");

    fs::remove(demoFolder() / "Config.ini");
    // Opening a FIFO for reading blocks until a writer appears, so a launcher that opened it would
    // hang. A hang would also give a non-zero status (-1 after the timeout), so only the "not a
    // regular file" message proves the launcher refused.
    ASSERT_EQ(::mkfifo((demoFolder() / "Config.ini").c_str(), 0600), 0);
    const Outcome fifo = launch({"--demo"});
    EXPECT_NE(fifo.status, 0);
    EXPECT_NE(fifo.output.find("not a regular file"), std::string::npos) << fifo.output;
}

// A radio killed with kill -9 leaves its COM1 link, pointing to a
// pseudo-terminal number another program may get next. The next radio, and
// the launcher before it starts the program, remove it.
TEST_F(Launcher, ALinkWhoseRadioWasKilledIsRemovedBeforeTheProgramStarts) {
    // COM1.pid holds the radio's process number and a newline. A radio that is killed with kill -9
    // leaves both the link and this record behind.
    fs::create_directories(workFolder());
    const fs::path link = workFolder() / "COM1";
    const fs::path record = workFolder() / "COM1.pid";
    auto killedRadio = [&] {
        e2e::SimProcess radio(workFolder());
        EXPECT_TRUE(radio.start({}));
        EXPECT_EQ(readBytes(record), std::to_string(radio.processId()) + "\n");
        radio.killHard();
        EXPECT_TRUE(fs::is_symlink(link)) << "nothing cleaned up after kill -9";
    };

    killedRadio();
    e2e::SimProcess next(workFolder());
    ASSERT_TRUE(next.start({}));
    std::string said;
    // What output() returns at each poll is added to `said` until the removal message for the
    // stale link appears, or 5 s pass.
    EXPECT_TRUE(e2e::waitFor(
        [&] { return (said += next.output()).find("removed " + link.string()) != std::string::npos; }, 5000))
        << said;
    EXPECT_EQ(readBytes(record), std::to_string(next.processId()) + "\n");
    next.killHard();

    const Outcome outcome = launch();
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(standInLog(), fs::canonical(workFolder()).string() + "\n") << "no COM1 when the program started";
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_NE(outcome.output.find("removed"), std::string::npos) << outcome.output;
}

// The editor's view of a configuration file, as the window would show it.
Configuration fieldsOfFile(const fs::path& file) {
    // Each byte read becomes one cell of two-digit hex text, the form decodeConfiguration reads. A
    // failed read is reported but does not stop the test.
    const Result<Bytes> read = sim::readConfigurationFile(file, kImageCells);
    EXPECT_TRUE(read.ok) << file << ": " << read.error;
    const Bytes& bytes = read.value;
    ScannerImage image;
    for (std::size_t k = 0; k < bytes.size(); ++k) image[static_cast<int>(k)] = hexText({bytes[k]});
    return decodeConfiguration(image);
}

// The driver adds channel 1000 with tone D-023 and writes it to the radio. The radio's saved
// memory must then equal the factory configuration plus exactly that edit.
TEST_F(Launcher, DemoReadsEditsAndWritesTheSimulatedRadioThroughTheProgram) {
    useDriver("1000");
    const Outcome first = launch({"--demo"});
    ASSERT_EQ(first.status, 0) << first.output << readBytes(demoFolder() / "demo-radio.log");
    EXPECT_NE(first.output.find("write: Write Complete"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Demo ended. The demo radio's memory is in " + (demoFolder() / "demo-radio.qzt").string()),
              std::string::npos) << first.output;

    // The radio started with the FM Scanner's factory configuration and now
    // holds it with exactly the edit: channel 1000 added, with tone D-023.
    Configuration expected = fieldsOfFile(kData / "default_9160UHF.qzt");
    // This check ensures the push_back below is a real addition, not a duplicate of a factory
    // channel.
    ASSERT_EQ(std::count(expected.channels.begin(), expected.channels.end(), "1000"), 0);
    expected.channels.push_back("1000");
    // Tones are indexed by channel number; at() throws if 1000 is out of range.
    expected.tones.at(1000) = static_cast<std::uint8_t>(toneCodeFor("D-023"));
    const fs::path memory = demoFolder() / "demo-radio.qzt";
    ASSERT_TRUE(fs::exists(memory)) << first.output;
    const Configuration saved = fieldsOfFile(memory);
    EXPECT_EQ(saved.channels, expected.channels);
    EXPECT_EQ(saved.tones, expected.tones);
    EXPECT_EQ(saved.fmPresets, expected.fmPresets);
    // std::tie compares the six settings in one expectation, so any differing field fails it.
    EXPECT_EQ(std::tie(saved.scanHoldTime, saved.squelchSetting, saved.defaultChannel, saved.priorityScanChannel,
                       saved.batterySave, saved.backlight),
              std::tie(expected.scanHoldTime, expected.squelchSetting, expected.defaultChannel,
                       expected.priorityScanChannel, expected.batterySave, expected.backlight));

    // The next demo's radio remembers the first one's write.
    useDriver("2000");
    // The second demo's radio starts from the first demo's saved memory. Its read must therefore
    // list channel 1000 before the driver adds 2000.
    const Outcome second = launch({"--demo"});
    ASSERT_EQ(second.status, 0) << second.output;
    std::string channelsRead;
    // This joins the channels with single spaces in list order, for example {"0100","1000"} gives
    // "0100 1000".
    for (const std::string& channel : expected.channels) channelsRead += (channelsRead.empty() ? "" : " ") + channel;
    EXPECT_NE(second.output.find("read: Read Complete; channels: " + channelsRead + "\n"), std::string::npos)
        << second.output;
    expected.channels.push_back("2000");
    expected.tones.at(2000) = static_cast<std::uint8_t>(toneCodeFor("D-023"));
    EXPECT_EQ(fieldsOfFile(memory).channels, expected.channels);
    EXPECT_EQ(fieldsOfFile(memory).tones, expected.tones);
}

// The "abort:3" fault makes the radio abort during the write. No memory file may be saved, and
// COM1 must still be removed.
TEST_F(Launcher, DemoPassesFaultsToTheRadio) {
    useDriver("1000");
    const Outcome outcome = launch({"--demo", "--fault", "abort:3"});
    EXPECT_NE(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("message: Flash Error: Scanner Aborted the Flashing Process!"), std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("write: Write Aborted"), std::string::npos) << outcome.output;
    EXPECT_FALSE(fs::exists(demoFolder() / "demo-radio.qzt")) << "only a completed write is saved";
    EXPECT_FALSE(fs::exists(fs::symlink_status(demoFolder() / "COM1")));
    // The closing words point to no file that is not there.
    const std::string closing = outcome.output.substr(outcome.output.find("Demo ended."));
    EXPECT_EQ(closing, "Demo ended. Nothing was written to the demo radio, so it kept no memory file.\n");
}

struct RefusedDemo {
    const char* name;
    QStringList arguments;
    bool demoInWorkFolder;
    const char* said;
};

// gtest prints this name for a failing case instead of the struct's bytes.
void PrintTo(const RefusedDemo& c, std::ostream* out) { *out << c.name; }

class DemoRefused : public Launcher, public ::testing::WithParamInterface<RefusedDemo> {};

// Each case must fail with its message before the program starts, and no COM1 link may be left in
// the demo folder.
TEST_P(DemoRefused, EndsWithAReasonAndWithoutTheProgram) {
    const RefusedDemo& c = GetParam();
    // Only the case that sets this flag points the demo folder at the user's working folder.
    if (c.demoInWorkFolder) environment.insert("VARNELL_DEMO_DIR", QString::fromStdString(workFolder().string()));

    const Outcome outcome = launch(c.arguments);
    EXPECT_NE(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(c.said), std::string::npos) << outcome.output;
    EXPECT_FALSE(fs::exists(scratch.file("stand-in.log"))) << "the program was started";
    EXPECT_FALSE(fs::exists(fs::symlink_status(demoFolder() / "COM1")));
}

// The generator turns each case's name into the test name. The two "--dmeo" cases check two
// different parts of one message.
INSTANTIATE_TEST_SUITE_P(
    Launcher, DemoRefused,
    ::testing::Values(
        RefusedDemo{"UnknownRadioOption", {"--demo", "--no-such-option"}, false, "unknown argument"},
        RefusedDemo{"BadFault", {"--demo", "--fault", "abort"}, false, "--fault abort"},
        RefusedDemo{"DemoFolderIsTheUsersFolder", {"--demo"}, true, "must not be your working folder"},
        RefusedDemo{"UnknownLauncherOption", {"--dmeo"}, false, "varnell-launch --demo"},
        RefusedDemo{"UnknownLauncherOptionIsNamed", {"--dmeo"}, false, "unknown option '--dmeo'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window program and ./run asked what they are, as a newcomer does:
// they answer and end, without a desktop and without building.
struct Asked {
    // Unlike Outcome, standard output and standard error are kept apart, so tests can check which
    // stream a message used.
    int status = -1;
    std::string out;
    std::string err;
};

// The status is -1 and both texts are empty when the program does not start, does not finish
// within 60 s, or crashes.
Asked ask(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Asked asked;
    if (!process.waitForStarted(5000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return asked;
    }
    asked.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    asked.out = process.readAllStandardOutput().toStdString();
    asked.err = process.readAllStandardError().toStdString();
    return asked;
}

// Dropping QT_QPA_PLATFORM as well as the display variables means help and version must be
// answered with no Qt platform chosen.
QProcessEnvironment withoutDesktop() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    return env;
}

TEST(WindowProgram, HelpAndVersionAnswerWithoutADesktopAndAnUnknownOptionIsNamed) {
    const QString varnell = QString::fromStdString((kBinaryDir / "src" / "varnell").string());
    const Asked help = ask(varnell, {"--help"}, withoutDesktop());
    EXPECT_EQ(help.status, 0) << help.err;
    // rfind with position 0 succeeds only at the start, so this checks that the output begins with
    // the usage line.
    EXPECT_EQ(help.out.rfind("usage: varnell [--help | --version]", 0), 0u) << help.out;
    const Asked version = ask(varnell, {"--version"}, withoutDesktop());
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "Varnell 1.5\n");

    // The unknown-option check gets the offscreen platform back; only the exit status 2 and the
    // message on standard error are checked.
    QProcessEnvironment offscreen = withoutDesktop();
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    const Asked unknown = ask(varnell, {"--frob"}, offscreen);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("varnell: unknown option '--frob'."), std::string::npos) << unknown.err;
}

TEST(RunScript, HelpDescribesRunWithoutBuildingAndAnUnknownOptionIsNamed) {
    // A copy of ./run alone: anything past its help would fail to find the
    // scripts it installs and builds with.
    ScratchFolder scratch;
    const fs::path run = scratch.file("run");
    fs::copy_file(kSourceDir / "run", run);
    // Running the copy through bash means it needs no execute bit.
    const Asked help = ask("bash", {QString::fromStdString(run.string()), "--help"}, withoutDesktop());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("./run --demo [SIM OPTIONS]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("build/cli/varnell-cli"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const Asked unknown = ask("bash", {QString::fromStdString(run.string()), "--frob"}, withoutDesktop());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "run: unknown option '--frob'. Run './run --help' for the options.\n");
    // Neither the help nor the unknown option may create anything in the scratch folder beside the
    // copy.
    EXPECT_EQ(fs::directory_iterator(scratch.path())->path(), run) << "nothing was built beside it";
}

}  // namespace
}  // namespace qzt
