// Finding the cable in a fake device tree: what appears as it is plugged in,
// the COMn link that makes it a port, and a device that vanishes at once.
#include "link/cable_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "link/port_naming.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

namespace fs = std::filesystem;

// Builds a fake device tree of dev, work, proc and rules folders, plus a pts9 file that the
// cable's links resolve to.
class CableFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"dev", "work", "proc", "rules"}) fs::create_directories(folder.file(sub));
        fixtures::writeBytes(folder.file("pts9"), "");  // what the cable's names reach
        places.devices = folder.file("dev");
        places.working = folder.file("work");
        places.proc = folder.file("proc");
        places.udevRules = {folder.file("rules")};
    }
    // The cable's names, made at once as the system makes them.
    void plugIn(bool withById = true) {
        // The tree is built under "staged" and then renamed over dev, so a poll never sees a
        // half-made device. The relative by-id link resolves from dev/serial/by-id to dev/ttyUSB1,
        // and then to pts9.
        const fs::path staged = folder.file("staged");
        fs::create_directories(staged / "serial/by-id");
        fs::create_symlink(folder.file("pts9"), staged / "ttyUSB1");
        if (withById) fs::create_symlink("../../ttyUSB1", staged / "serial/by-id/usb-Cable_Maker_42-if00-port0");
        fs::remove_all(folder.file("dev"));
        fs::rename(staged, folder.file("dev"));
    }
    std::string byId() const { return folder.file("dev/serial/by-id/usb-Cable_Maker_42-if00-port0").string(); }

    fixtures::ScratchFolder folder;
    DevicePlaces places;
    // One fixed time is passed to every poll, so any elapsed time comes only from offsets the test
    // adds.
    CableWatcher::Clock::time_point t0 = CableWatcher::Clock::now();
};

TEST_F(CableFinderTest, TheCableThatAppearsGetsTheLowestFreePortLinkedToItsByIdName) {
    // COM1 and COM2 are both taken: a dangling link still occupies its number.
    fs::create_symlink("/dev/null", folder.file("work/COM1"));
    fs::create_symlink(folder.file("work/gone"), folder.file("work/COM2"));  // dangling, still taken
    CableWatcher watcher(places);
    watcher.start();
    EXPECT_FALSE(watcher.poll(t0));
    plugIn();
    // The device is reported by its by-id name and resolved to the canonical pts9 path. ttyUSB1
    // counts as port 2, and 3 is the lowest free number.
    const std::optional<AppearedDevice> appeared = watcher.poll(t0);
    ASSERT_TRUE(appeared);
    EXPECT_EQ(appeared->name, byId());
    EXPECT_EQ(appeared->device, fs::canonical(folder.file("pts9")).string());
    EXPECT_EQ(appeared->byId, byId());
    EXPECT_EQ(appeared->portNumber, 2) << "COM2 reaches nothing, so port 2 is ttyUSB1";
    EXPECT_EQ(appeared->wouldGet, 3);
    EXPECT_FALSE(watcher.poll(t0)) << "told once";

    std::string error;
    // The new link COM3 points at the by-id name, and the link already in COM1 is left untouched.
    EXPECT_EQ(makePortLink(*appeared, places, error), 3) << error;
    EXPECT_EQ(fs::read_symlink(folder.file("work/COM3")), byId());
    EXPECT_EQ(fs::read_symlink(folder.file("work/COM1")), "/dev/null");
    // Opening port 3 through the working folder must reach the same device the watcher saw.
    EXPECT_EQ(fs::canonical(resolvePortDevice(3, places.working, places.devices).device), appeared->device);
}

TEST_F(CableFinderTest, ACableWithoutByIdNameIsLinkedItselfAndOneThatVanishesIsToldAsSuch) {
    CableWatcher watcher(places);
    watcher.start();
    plugIn(false);
    const std::optional<AppearedDevice> appeared = watcher.poll(t0);
    ASSERT_TRUE(appeared);
    // With no by-id name, the device path itself becomes the name, and byId stays empty.
    EXPECT_EQ(appeared->name, folder.file("dev/ttyUSB1").string());
    EXPECT_EQ(appeared->byId, "");
    EXPECT_EQ(appeared->portNumber, 2);
    EXPECT_FALSE(watcher.vanished());

    fs::remove(folder.file("dev/ttyUSB1"));
    // The device is removed between polls. The poll 1500 ms after the appearing one reports
    // nothing, but marks the device as vanished, and shownFor is that gap.
    EXPECT_FALSE(watcher.poll(t0 + std::chrono::milliseconds(1500)));
    EXPECT_TRUE(watcher.vanished());
    EXPECT_EQ(watcher.shownFor(), std::chrono::milliseconds(1500));

    std::string error;
    // The work folder is empty, so the link gets COM1 and points at the device path, since no
    // by-id name exists.
    EXPECT_EQ(makePortLink(*appeared, places, error), 1) << error;
    EXPECT_EQ(fs::read_symlink(folder.file("work/COM1")), appeared->device);
}


TEST_F(CableFinderTest, ACableUnpluggedAndPluggedInAgainIsSeenAsAppearing) {
    plugIn();  // plugged in before the search starts: not the cable yet
    CableWatcher watcher(places);
    watcher.start();
    EXPECT_FALSE(watcher.poll(t0));
    // Unplugging removes the whole dev tree, and the next poll must not report that as a cable.
    fs::remove_all(folder.file("dev"));
    fs::create_directories(folder.file("dev"));
    EXPECT_FALSE(watcher.poll(t0)) << "gone is not appearing";
    plugIn();
    const std::optional<AppearedDevice> appeared = watcher.poll(t0);
    ASSERT_TRUE(appeared) << "plugged in again after the search started";
    EXPECT_EQ(appeared->name, byId());
    EXPECT_FALSE(watcher.vanished());
}

TEST_F(CableFinderTest, ADeviceStillPluggedInIsNeverTheCable) {
    plugIn();
    CableWatcher watcher(places);
    watcher.start();
    // Polls one second apart must still ignore a device that was present at start.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(watcher.poll(t0 + std::chrono::seconds(i)));
}

// The port numbers go up to 99: the last one is looked at, none past it.
class LastPortNumber : public CableFinderTest {
protected:
    // Fills COM<from> to COM<to> with links to /dev/null so those numbers count as taken.
    void takePorts(int from, int to) {
        for (int n = from; n <= to; ++n) fs::create_symlink("/dev/null", folder.file("work/COM" + std::to_string(n)));
    }
};

TEST_F(LastPortNumber, COM99IsTheLastThatStandsForTheCable) {
    plugIn();
    takePorts(1, 98);
    fs::create_symlink(byId(), folder.file("work/COM99"));
    // A COM99 link that reaches the cable's by-id name makes the cable port 99.
    EXPECT_EQ(describeAppeared(byId(), places).portNumber, 99);
}

TEST_F(LastPortNumber, TheLastAdapterNumberIsTheNinetyNinthPort) {
    fs::create_symlink(folder.file("pts9"), folder.file("dev/ttyUSB98"));
    takePorts(1, 98);
    // Without a link, the adapter number plus one is the port: ttyUSB98 gives 99. ttyUSB99 would
    // give 100, which is past the range, so the result is 0.
    EXPECT_EQ(describeAppeared(folder.file("dev/ttyUSB98").string(), places).portNumber, 99);
    fs::rename(folder.file("dev/ttyUSB98"), folder.file("dev/ttyUSB99"));
    EXPECT_EQ(describeAppeared(folder.file("dev/ttyUSB99").string(), places).portNumber, 0)
        << "ttyUSB99 would be port 100";
}

TEST_F(LastPortNumber, COM99IsTheLastFreeNumberGivenAndThenNoneIs) {
    plugIn();
    takePorts(1, 98);
    const AppearedDevice appeared = describeAppeared(byId(), places);
    EXPECT_EQ(appeared.wouldGet, 99);
    std::string error;
    EXPECT_EQ(makePortLink(appeared, places, error), 99) << error;
    EXPECT_EQ(fs::read_symlink(folder.file("work/COM99")), byId());

    // With COM1 to COM99 all taken, the second link attempt returns 0 with an error, and no COM100
    // is created.
    EXPECT_EQ(makePortLink(appeared, places, error), 0);
    EXPECT_EQ(error, "every port number from COM1 to COM99 is taken in " + places.working.string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("work/COM100"))));
}

}  // namespace
}  // namespace qzt
