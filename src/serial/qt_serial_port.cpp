#include "serial/qt_serial_port.h"

#include <QFileInfo>
#include <QSerialPort>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "link/name_lock.h"
#include "link/port_check.h"
#include "link/port_naming.h"
#include "link/port_problem.h"

namespace qzt {

namespace {

constexpr int kWriteTimeoutMs = 2000;

// A port that opened and then fails a write has lost its device (a cable
// pulled, an adapter gone) or the device no longer takes bytes. QSerialPort's
// reason is then the errno of whatever call failed last, typically a stale
// "Inappropriate ioctl for device" from the modem lines, which says nothing.
const char kDeviceLost[] = "the device went away or stopped answering";

#ifndef _WIN32
// A lock file of the older kind whose maker has ended is taken over where the
// lock folder lets this user remove it; otherwise the user is told which
// file to remove.
void takeOverStaleLocks(int portNumber, const std::string& device) {
    std::error_code ignored;
    const std::string canonical = std::filesystem::canonical(device, ignored).string();
    for (const std::string& name : {device, canonical}) {
        if (name.empty()) continue;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::optional<NameLock> lock = findNameLock(name);
            if (!lock || !lock->stale) break;
            if (!removeStaleNameLock(*lock) && std::filesystem::exists(std::filesystem::symlink_status(lock->file, ignored)))
                throw portStaleLock(portNumber, device, lock->file.string(), lock->holder);
        }
    }
}
#endif

}  // namespace

std::optional<DeviceAccess> deviceAccessOf(const std::string& device) {
    const QFileInfo info(QFileInfo(QString::fromStdString(device)).canonicalFilePath());
    if (!info.exists()) return std::nullopt;
    static const std::pair<QFileDevice::Permission, unsigned> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    DeviceAccess access{info.owner().toStdString(), info.group().toStdString(), 0};
    for (const auto& [permission, bit] : bits)
        if (info.permissions().testFlag(permission)) access.mode |= bit;
    return access;
}

QtSerialPort::QtSerialPort(std::filesystem::path workingDirectory)
    : workingDirectory_(std::move(workingDirectory)), serial_(std::make_unique<QSerialPort>()) {}

QtSerialPort::~QtSerialPort() = default;

void QtSerialPort::setPortNumber(int portNumber) { portNumber_ = portNumber; }

int QtSerialPort::portNumber() const { return portNumber_; }

void QtSerialPort::setWorkingDirectory(std::filesystem::path workingDirectory) {
    workingDirectory_ = std::move(workingDirectory);
}

void QtSerialPort::setDevicePath(std::string devicePath) {
    devicePath_ = std::move(devicePath);
    portNumber_ = 0;  // no COMn: the path is the port's name
}

std::string QtSerialPort::deviceName() const {
    if (!devicePath_.empty()) return devicePath_;
    return resolvePortDevice(portNumber_, workingDirectory_).device;
}

void QtSerialPort::open() {
    if (serial_->isOpen()) return;
    PortDevice device = resolvePortDevice(portNumber_, workingDirectory_);
    if (!devicePath_.empty()) {
        std::error_code error;
        device = {devicePath_, std::filesystem::exists(devicePath_, error)};
    }
    // Every message about this port names what it stood for now, even after
    // a COMn link changes or goes away.
    openDevice_ = device.device;
    if (!device.present) throw PortError(portNumber_, device.device, missingDeviceReason(device.device));

    // Before the device opens, so that a refused program sends nothing.
    PortLockAttempt lock = PortLock::take(device.device, devicePath_.empty() ? portNumber_ : 0);
    if (lock.holder) throw portInUse(portNumber_, device.device, *lock.holder);
    if (!lock.lock) throw PortError(portNumber_, device.device, "its lock could not be taken: " + lock.error);
#ifndef _WIN32
    // A program that shares the device rather than takes it alone (a
    // terminal program without the exclusive flag) would get half the bytes.
    const DevicePlaces places = DevicePlaces::fromEnvironment(workingDirectory_);
    if (auto holder = otherUserOf(device.device, places)) throw portInUse(portNumber_, device.device, *holder);
    takeOverStaleLocks(portNumber_, device.device);
#endif

    serial_->setPortName(QString::fromStdString(device.device));
    serial_->setBaudRate(QSerialPort::Baud2400);
    serial_->setDataBits(QSerialPort::Data8);
    serial_->setParity(QSerialPort::NoParity);
    serial_->setStopBits(QSerialPort::OneStop);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    if (!serial_->open(QIODevice::ReadWrite)) {
        bool denied = serial_->error() == QSerialPort::PermissionError;
        const std::string reason = serial_->errorString().toStdString();
        serial_->clearError();
#ifndef _WIN32
        // Qt calls three things a permission problem: a busy device, a lock
        // file it could not take, and a refused permission. The system tells
        // them apart.
        const int probe = ::open(device.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        const int why = errno;
        if (probe >= 0) ::close(probe);
        if (probe < 0 && why == EBUSY) {
            if (auto holder = otherUserOf(device.device, places)) throw portInUse(portNumber_, device.device, *holder);
            throw portBusy(portNumber_, device.device);
        }
        if (denied && probe >= 0) {
            if (auto holder = nameLockHolder(device.device)) throw portInUse(portNumber_, device.device, *holder);
        }
        if (probe < 0 && why != EACCES && why != EPERM) denied = false;
#endif
        PortError error(portNumber_, device.device, reason, denied);
        if (denied) {
            if (auto access = deviceAccessOf(device.device)) error.setAccess(std::move(*access));
        }
        throw error;
    }
    // QSerialPort has also made the terminal exclusive (TIOCEXCL) until it
    // closes it: other openers than root are refused by the system as well.
    lock_ = std::move(lock.lock);
    // A pseudo-terminal has no modem lines: these fail with "Inappropriate
    // ioctl for device" there, which leaves the port perfectly usable.
    serial_->setDataTerminalReady(true);
    serial_->setRequestToSend(false);
    serial_->clearError();
    serial_->clear(QSerialPort::AllDirections);
}

void QtSerialPort::close() {
    if (serial_->isOpen()) serial_->close();
    lock_.reset();
}

bool QtSerialPort::isOpen() const { return serial_->isOpen(); }

void QtSerialPort::drain() {
    // Without an event loop QSerialPort only reads the device here.
    while (serial_->waitForReadyRead(0)) {
    }
    serial_->clearError();  // a timeout of the last attempt is no error
}

std::size_t QtSerialPort::bytesWaiting() {
    if (!serial_->isOpen()) return 0;
    drain();
    return static_cast<std::size_t>(serial_->bytesAvailable());
}

Bytes QtSerialPort::takeAll() {
    if (!serial_->isOpen()) return {};
    drain();
    const QByteArray data = serial_->readAll();
    return Bytes(data.begin(), data.end());
}

void QtSerialPort::write(const Bytes& bytes) {
    // Opening is the link's decision, as with every port.
    if (!serial_->isOpen()) throw PortError(portNumber_, deviceName(), "the port is not open");
    const auto size = static_cast<qint64>(bytes.size());
    const qint64 written = serial_->write(reinterpret_cast<const char*>(bytes.data()), size);
    if (written != size) {
        serial_->clearError();
        throw PortError(portNumber_, openDevice_, kDeviceLost);
    }
    while (serial_->bytesToWrite() > 0) {
        if (!serial_->waitForBytesWritten(kWriteTimeoutMs)) {
            serial_->clearError();
            throw PortError(portNumber_, openDevice_, kDeviceLost);
        }
    }
}

}  // namespace qzt
