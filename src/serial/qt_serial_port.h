#pragma once
// The serial port of the application: QSerialPort at 2400 8N1, no flow
// control, DTR raised, RTS not raised, raw bytes. Port n stands for the
// device resolvePortDevice finds (COMn in the working directory, a USB
// adapter, ...). QSerialPort only fills its buffer from the event loop or
// waitForReadyRead, so every query drains the device first. While open the
// port holds the device's lock, and the device is opened for this program
// alone where the system allows it.
#include <filesystem>
#include <memory>

#include "link/port.h"
#include "link/port_lock.h"

class QSerialPort;

namespace qzt {

// Owner, group and permission bits of a device (through links), where the
// system tells them.
std::optional<DeviceAccess> deviceAccessOf(const std::string& device);

class QtSerialPort : public Port {
public:
    explicit QtSerialPort(std::filesystem::path workingDirectory = std::filesystem::current_path());
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    void setPortNumber(int portNumber) override;
    int portNumber() const override;
    void open() override;  // throws PortError
    void close() override;
    bool isOpen() const override;
    std::size_t bytesWaiting() override;
    Bytes takeAll() override;
    void write(const Bytes& bytes) override;  // throws PortError

    // The device the current port number stands for (whether it exists or not).
    std::string deviceName() const;
    // The device the last open looked for, whether it opened or not; empty
    // before the first.
    const std::string& openedDevice() const { return openDevice_; }
    void setWorkingDirectory(std::filesystem::path workingDirectory);
    // A device named by its path rather than by a port number; empty: the port number's.
    void setDevicePath(std::string devicePath);

private:
    void drain();

    std::filesystem::path workingDirectory_;
    int portNumber_ = 1;
    std::string devicePath_;
    std::unique_ptr<QSerialPort> serial_;
    std::string openDevice_;  // what the port number stood for at the last open
    std::unique_ptr<PortLock> lock_;  // held while open
};

}  // namespace qzt
