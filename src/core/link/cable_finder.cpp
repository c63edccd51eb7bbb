/*
 * Finds the serial entry that appears while the cable is plugged in, describes it and can give it
 * a COMn link. CableWatcher::start records serialEntries as a baseline in before_. Each poll lists
 * the entries again and reports the first one missing from that baseline, once, through
 * describeAppeared. describeAppeared resolves the entry with fs::canonical and matches it against
 * the by-id folder and port numbers 1 to 99. Once a device has been reported, poll only records
 * whether that name vanished and how long after it appeared.
 */
#include "link/cable_finder.h"

#include <system_error>

#include "image/number_reading.h"
#include "link/port_naming.h"

namespace qzt {

namespace fs = std::filesystem;

namespace {

// Gives the resolved path so that different names of one device compare equal; when resolving
// fails (a dangling link, a missing entry) the name itself comes back.
std::string canonicalOr(const std::string& name) {
    std::error_code ec;
    const fs::path path = fs::canonical(name, ec);
    return ec ? name : path.string();
}

bool entryExists(const fs::path& path) {
    std::error_code ec;
    // symlink_status, not status: a COMn link whose target is gone still takes up its name, so it
    // counts as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::set<std::string> serialEntries(const DevicePlaces& places) {
    const std::vector<std::string> devices = serialDevicesPresent(places);
    std::set<std::string> names(devices.begin(), devices.end());
    std::error_code ec;
    // An error opening or advancing the iterator just ends the scan, so an unreadable working
    // folder adds no COMn entries.
    for (fs::directory_iterator it(places.working, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only names longer than "COM" whose rest passes isDecimalText, such as COM12, are kept; a
        // bare "COM" is skipped.
        if (name.size() > 3 && name.rfind("COM", 0) == 0 && isDecimalText(name.substr(3)))
            names.insert(it->path().string());
    }
    return names;
}

AppearedDevice describeAppeared(const std::string& name, const DevicePlaces& places) {
    AppearedDevice appeared;
    appeared.name = name;
    appeared.device = canonicalOr(name);
    std::error_code ec;
    // Compares resolved paths, so the by-id link is found whichever name appeared; if several
    // by-id links match, the last one iterated is kept.
    for (fs::directory_iterator it(places.byId(), ec), end; !ec && it != end; it.increment(ec))
        if (canonicalOr(it->path().string()) == appeared.device) appeared.byId = it->path().string();
    // Stops at the first port number whose resolved device is this one; portNumber stays 0 when
    // none of 1 to 99 is.
    for (int n = 1; n <= 99 && appeared.portNumber == 0; ++n) {
        const PortDevice candidate = resolvePortDevice(n, places.working, places.devices);
        if (candidate.present && canonicalOr(candidate.device) == appeared.device) appeared.portNumber = n;
    }
    // Counts up from 1 past existing entries: with COM1 and COM2 present it gives 3. It stops at
    // 99 even when COM99 exists.
    appeared.wouldGet = 1;
    while (appeared.wouldGet < 99 && entryExists(places.working / ("COM" + std::to_string(appeared.wouldGet))))
        ++appeared.wouldGet;
    return appeared;
}

int makePortLink(const AppearedDevice& appeared, const DevicePlaces& places, std::string& error) {
    // Prefers the by-id name, the one udev keeps for that cable, over the resolved tty device.
    const fs::path target = appeared.byId.empty() ? appeared.device : appeared.byId;
    for (int n = 1; n <= 99; ++n) {
        const fs::path link = places.working / ("COM" + std::to_string(n));
        if (entryExists(link)) continue;
        std::error_code ec;
        fs::create_symlink(target, link, ec);  // fails rather than replace one made meanwhile
        if (!ec) return n;
        // file_exists means another link took this number between the check and the create, so the
        // loop tries the next number; any other failure ends the attempt.
        if (ec != std::errc::file_exists) {
            error = link.string() + ": " + ec.message();
            return 0;
        }
    }
    // Reached only when each of COM1 to COM99 exists or was taken meanwhile.
    error = "every port number from COM1 to COM99 is taken in " + places.working.string();
    return 0;
}

void CableWatcher::start() {
    // Entries present now form the baseline and are never reported as the cable.
    before_ = serialEntries(places_);
    appeared_.reset();
    vanished_ = false;
    shownFor_ = {};
}

std::optional<AppearedDevice> CableWatcher::poll(Clock::time_point now) {
    const std::set<std::string> present = serialEntries(places_);
    // After one device has been reported, poll never reports another; it only notes the first poll
    // on which that name is absent and the time since it appeared.
    if (appeared_) {
        if (!vanished_ && !present.count(appeared_->name)) {
            vanished_ = true;
            shownFor_ = std::chrono::duration_cast<std::chrono::milliseconds>(now - appearedAt_);
        }
        return std::nullopt;
    }
    // present is an ordered set, so if several new entries show up in one poll, the
    // lexicographically first is described.
    for (const std::string& name : present) {
        if (before_.count(name)) continue;
        appeared_ = describeAppeared(name, places_);
        appearedAt_ = now;
        return appeared_;
    }
    // What was there before and is gone (the cable unplugged late) is not the cable either.
    for (auto it = before_.begin(); it != before_.end();) it = present.count(*it) ? std::next(it) : before_.erase(it);
    return std::nullopt;
}

}  // namespace qzt
