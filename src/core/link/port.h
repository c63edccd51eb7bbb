#pragma once
// The byte stream to the radio. The protocol samples what has arrived after
// fixed sleeps, so bytesWaiting() and takeAll() must report exactly what the
// device has received by the moment of the call.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qzt {

using Bytes = std::vector<std::uint8_t>;

// Who may use a device: its owner, its group and its permission bits (0600).
struct DeviceAccess {
    std::string owner;
    std::string group;
    unsigned mode = 0;
};

// The program that has a device open, from its lock record.
struct PortHolder {
    long pid = 0;          // 0: unknown
    std::string program;   // its executable's name
    bool window = false;   // the Varnell window, which keeps its port open between commands
    int portNumber = 0;    // the port number it opened, 0 for a device named by its path
};

// A port that cannot be opened or written: names the port, the device it
// stands for and the system's reason; for a refused permission, where known,
// who may use the device; for a device in use, who holds it.
class PortError : public std::runtime_error {
public:
    PortError(int portNumber, std::string device, std::string reason, bool permissionDenied = false)
        : std::runtime_error("port " + std::to_string(portNumber) + " (" + device + "): " + reason),
          portNumber_(portNumber), device_(std::move(device)), reason_(std::move(reason)),
          permissionDenied_(permissionDenied) {}
    int portNumber() const { return portNumber_; }
    const std::string& device() const { return device_; }
    const std::string& reason() const { return reason_; }
    bool permissionDenied() const { return permissionDenied_; }
    const std::optional<DeviceAccess>& access() const { return access_; }
    void setAccess(DeviceAccess access) { access_ = std::move(access); }
    // Another program holds the device: neither a permission problem nor a missing cable.
    bool inUse() const { return holder_.has_value(); }
    const std::optional<PortHolder>& holder() const { return holder_; }
    // The system refused the open as busy (EBUSY) and no holder could be named.
    bool deviceBusy() const { return busy_; }
    // A lock file left by a program that has ended, which this user may not remove.
    const std::string& staleLockFile() const { return staleLockFile_; }

private:
    int portNumber_;
    std::string device_;
    std::string reason_;
    bool permissionDenied_;
    std::optional<DeviceAccess> access_;
    std::optional<PortHolder> holder_;
    bool busy_ = false;
    std::string staleLockFile_;

    friend PortError portInUse(int portNumber, std::string device, PortHolder holder);
    friend PortError portBusy(int portNumber, std::string device);
    friend PortError portStaleLock(int portNumber, std::string device, std::string file, const PortHolder& maker);
};

// The refusal of a device another program holds.
PortError portInUse(int portNumber, std::string device, PortHolder holder);
// The refusal of a device the system calls busy, with no holder to name.
PortError portBusy(int portNumber, std::string device);
// The refusal of a device whose stale lock file this user may not remove.
PortError portStaleLock(int portNumber, std::string device, std::string file, const PortHolder& maker);

class Port {
public:
    virtual ~Port() = default;
    virtual void setPortNumber(int portNumber) = 0;
    virtual int portNumber() const = 0;
    virtual void open() = 0;  // throws PortError
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual std::size_t bytesWaiting() = 0;
    virtual Bytes takeAll() = 0;
    virtual void write(const Bytes& bytes) = 0;  // throws PortError
};

}  // namespace qzt
