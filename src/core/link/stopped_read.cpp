/*
 * Turns how far a read got into a deadline for the radio's remaining output, and keeps it as a
 * text note in the shared lock folder, named by the device's key, for a later command of any
 * program. stoppedReadOf parses the note back and drops stale or implausible ones; on Windows no
 * note is written or found.
 */
#include "link/stopped_read.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "link/port_lock.h"
#include "link/shared_folder_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qzt {

namespace fs = std::filesystem;

int radioPacketsLeft(const ReadProgress& progress) {
    if (!progress.commandSent) return 0;
    // With no command sent nothing is pending; max keeps a read that got more than 55 packets from
    // going negative.
    return std::max(0, kRadioReadPackets - progress.packetsReceived);
}

int radioSendingMsLeft(const ReadProgress& progress) {
    // The measured pace once two packets came, else the estimate: 20 packets received at 400 ms
    // each leaves 35 × 400 = 14000 ms.
    const int period = progress.msPerPacket > 0 ? progress.msPerPacket : kReadPacketPeriodMs;
    return radioPacketsLeft(progress) * period;
}

std::optional<StoppedRead> unfinishedRead(const ReadProgress& progress, ReadEnd end, std::int64_t nowMs) {
    const int ms = radioSendingMsLeft(progress);
    if (ms <= 0) return std::nullopt;
    return StoppedRead{nowMs + ms, radioPacketsLeft(progress), end};
}

std::int64_t systemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<fs::path> stoppedReadFile(const std::string& device, const fs::path& folder) {
    const std::optional<std::string> key = deviceKeyOf(device);
    if (!key) return std::nullopt;
    return folder / ("varnell-port-" + *key + ".sending");
}

void noteStoppedRead(const std::string& device, const fs::path& folder, const StoppedRead& stopped) {
#ifdef _WIN32
    (void)device;
    (void)folder;
    (void)stopped;
#else
    const std::optional<fs::path> file = stoppedReadFile(device, folder);
    if (!file) return;
    // Shared by every user, as the lock is: never through a link, only a plain file.
    const int descriptor = ::open(file->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) return;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        // Only the owner may change the mode; setting 0666 past the umask lets another user's
        // program overwrite the note later.
        if (info.st_uid == ::geteuid()) ::fchmod(descriptor, 0666);
        const std::string text = "until " + std::to_string(stopped.untilMs) + "\npackets " +
                                 std::to_string(stopped.packetsLeft) + "\nend " +
                                 (stopped.end == ReadEnd::Failed ? "failed" : "stopped") + "\n";
        // Truncating before writing at offset 0 leaves no tail of a longer older note; a failed
        // write is ignored, since the note only improves a message.
        if (::ftruncate(descriptor, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, text.data(), text.size(), 0);
        }
    }
    ::close(descriptor);
#endif
}

std::optional<StoppedRead> stoppedReadOf(const std::string& device, const fs::path& folder, std::int64_t nowMs) {
#ifdef _WIN32
    (void)device;
    (void)folder;
    (void)nowMs;
    return std::nullopt;
#else
    const std::optional<fs::path> file = stoppedReadFile(device, folder);
    if (!file) return std::nullopt;
    const std::string text = readSharedFolderFile(*file, 128);
    StoppedRead stopped;
    std::istringstream lines(text);
    // Unknown keys are skipped and missing ones keep their defaults, so an empty or unreadable
    // file has untilMs 0 and is dropped below.
    for (std::string key, value; lines >> key >> value;) {
        if (key == "until") stopped.untilMs = std::strtoll(value.c_str(), nullptr, 10);
        if (key == "packets") stopped.packetsLeft = std::atoi(value.c_str());
        if (key == "end" && value == "failed") stopped.end = ReadEnd::Failed;
    }
    // A note from a clock that has since been set back says nothing.
    constexpr std::int64_t kLongestStreamMs = 5 * 60 * 1000;
    // A deadline already past is dropped, and so is one more than five minutes ahead, while a full
    // read of 55 packets at 435 ms takes under 24 s.
    if (stopped.untilMs <= nowMs || stopped.untilMs - nowMs > kLongestStreamMs) return std::nullopt;
    return stopped;
#endif
}

}  // namespace qzt
