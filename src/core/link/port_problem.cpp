/*
 * Builds the user-facing words for a serial port that cannot be used. The PortError factories set
 * the reason and one marker: a holder, the busy flag or a stale lock file. portProblemLines turns
 * an error into a first line plus advice chosen by which marker is set, checked in the order
 * holder, busy, stale lock, permission. describeHolder names a lock holder wherever one is quoted,
 * and the stale-lock and left-exclusive helpers share their wording with lines built apart from a
 * PortError.
 */
#include "link/port_problem.h"

#include <cstdio>

namespace qzt {
namespace {

// Keeps only permission, setuid, setgid and sticky bits as four octal digits: mode 020660 gives
// "0660".
std::string octalMode(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

}  // namespace

std::string describeHolder(const PortHolder& holder) {
    // A pid of 0 or less, as from an unreadable lock record, names no one; pid 42 with no program
    // name gives "another program (process 42)".
    if (holder.pid <= 0) return "another program";
    const std::string process = "process " + std::to_string(holder.pid);
    const std::string program = holder.program.empty() ? "another program" : holder.program;
    // A holder that declared itself a window is named as such, so the advice can say how to free
    // the port from within it.
    if (holder.window) return "the Varnell window (" + program + ", " + process + ")";
    return program + " (" + process + ")";
}

PortError portInUse(int portNumber, std::string device, PortHolder holder) {
    // The holder is kept on the error so that portProblemLines can pick its advice from it.
    PortError error(portNumber, std::move(device), "it is in use by " + describeHolder(holder));
    error.holder_ = std::move(holder);
    return error;
}

PortError portBusy(int portNumber, std::string device) {
    PortError error(portNumber, std::move(device),
                    "it is in use by another program, or was left for one program alone (its exclusive flag) by a "
                    "program that ended without closing it");
    error.busy_ = true;
    return error;
}

PortError portStaleLock(int portNumber, std::string device, std::string file, const PortHolder& maker) {
    // The reason quotes the file and its maker; the file is kept so the advice can tell the user
    // to remove it.
    PortError error(portNumber, std::move(device), staleLockReason(file, maker));
    error.staleLockFile_ = std::move(file);
    return error;
}

std::string staleLockReason(const std::string& file, const PortHolder& maker) {
    return "its lock " + file + " is stale: " + describeHolder(maker) + ", which made it, has ended";
}

std::string staleLockAdvice(const std::string& file) {
    return "This user may not remove that file: remove it as its owner (for example: sudo rm " + file +
           "), then try again.";
}

std::vector<std::string> staleLockLines(const std::string& device, const std::string& file, const PortHolder& maker) {
    return {device + ": " + staleLockReason(file, maker) + ".", staleLockAdvice(file)};
}

std::string leftExclusiveAdvice() {
    return "Close the program that uses it; if none does, unplug the cable and plug it in again (or start the "
           "simulated radio again), then try again.";
}

std::vector<std::string> leftExclusiveLines(const std::string& device) {
    return {device + " is in use by another program, or was left for one program alone (its exclusive flag) by a "
                     "program that ended without closing it.",
            leftExclusiveAdvice()};
}

std::string describePortFailure(const PortError& error) {
    // A device given by its path has no port number.
    const std::string port = error.portNumber() > 0
                                 ? "COM" + std::to_string(error.portNumber()) + " (" + error.device() + ")"
                                 : error.device();
    // Port 2 on /dev/ttyUSB1 with reason r gives "Serial port COM2 (/dev/ttyUSB1) cannot be used:
    // r".
    return "Serial port " + port + " cannot be used: " + error.reason();
}

std::vector<std::string> accessAdvice(const std::string& device, const std::optional<DeviceAccess>& access) {
    // Without owner and group, only the general request; on Linux a device in group dialout gets
    // the command to join it; otherwise owner, group and mode are shown to explain why joining
    // dialout would not help.
    if (!access) return {"Ask an administrator to give you read and write access to " + device + "."};
#if defined(__linux__)
    // Serial devices belong to the dialout group on Debian and its kin;
    // joining it helps only for a device that does.
    if (access->group == "dialout")
        return {"To get access, run:  sudo usermod -aG dialout $USER", "then log out and log in again."};
#endif
    return {device + " belongs to user " + access->owner + " and group " + access->group + " with mode " +
                octalMode(access->mode) + ", so joining the dialout group would not help.",
            "Ask an administrator to give you read and write access to it (for example with a udev rule that "
            "puts it in the dialout group)."};
}

std::vector<std::string> portProblemLines(const PortError& error) {
    std::vector<std::string> lines = {describePortFailure(error)};
    if (error.inUse()) {
        // These branches follow the reason with a sentence of advice, so the first line gets a
        // full stop; the permission branch leaves it without one.
        lines.front() += ".";
        const PortHolder& holder = *error.holder();
        // The menu advice needs a port number to name, so a window holding a device given by its
        // path gets the general advice.
        if (holder.window && holder.portNumber > 0)
            lines.push_back("To free the port without quitting Varnell, choose Serial Port > Select COM" +
                            std::to_string(holder.portNumber) + " again in Varnell, which closes it.");
        else
            lines.push_back("Close that program, or wait for it to finish, then try again.");
    } else if (error.deviceBusy()) {
        lines.front() += ".";
        lines.push_back(leftExclusiveAdvice());
    } else if (!error.staleLockFile().empty()) {
        lines.front() += ".";
        lines.push_back(staleLockAdvice(error.staleLockFile()));
    } else if (error.permissionDenied()) {
        for (std::string& line : accessAdvice(error.device(), error.access())) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace qzt
