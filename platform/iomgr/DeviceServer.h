#pragma once
// The daemon's side of a device: listens on the device's socket in the
// runtime directory and carries the wire (DeviceWire.h) to a DeviceDriver,
// one request at a time on the calling thread. Peers other than this user
// and root are refused; what an open, a request or a stop may do is
// DeviceAccess's to say.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iomgr/DeviceAccess.h"
#include "platform/iomgr/PrivateFiles.h"
#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/UniqueFd.h"

namespace zx::iomgr {

struct DeviceServerLimits {
    // A connection that has not opened the device by then is dropped, so
    // idle peers can't hold every slot.
    std::chrono::milliseconds openTimeout{5000};
};

class DeviceServer {
public:
    using Limits = DeviceServerLimits;

    // Asked once the name is ours, before anyone can learn who serves it:
    // an error gives the name up again and is what create returns.
    using Confirm = std::function<DWORD()>;

    // Binds the device's socket. ERROR_ALREADY_EXISTS when another live
    // server holds the name; a socket left by a dead one is replaced.
    static DWORD create(std::string_view deviceName, std::shared_ptr<DeviceDriver> driver,
                        std::unique_ptr<DeviceServer>& server, Limits limits = {}, const Confirm& confirm = {});
    ~DeviceServer();
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    enum class Ended { StopRequested, Woken };
    // Serves until a stop request is accepted or wakeFd becomes readable
    // (an eventfd or signalfd of the caller; -1 for none).
    Ended serve(int wakeFd);

    const std::string& socketPath() const { return m_socketPath; }

private:
    struct Connection;
    DeviceServer(std::shared_ptr<DeviceDriver> driver, kernel32::UniqueFd devices, LockFile lock,
                 kernel32::UniqueFd listener, std::string socketName, std::string socketPath, Limits limits);

    void accept();
    // No longer reachable: the socket and the lock go.
    void withdraw();
    // Reads what has arrived and handles every complete frame; false once
    // the connection is gone (closed by the peer or refused by us).
    bool receive(Connection& connection, bool& stopAccepted);
    enum class Step { NeedMore, Handled, Drop, StopAccepted };
    Step handleFrame(Connection& connection);
    // Every connection that goes passes here, so its handle is released.
    template <class Unwanted>
    void dropWhere(Unwanted unwanted);
    void dropHungUpExcept(const Connection* keep);
    void dropIdleExcept(const Connection* keep);
    int pollTimeoutMs() const;

    std::shared_ptr<DeviceDriver> m_driver;
    kernel32::UniqueFd m_devices;
    LockFile m_lock;
    kernel32::UniqueFd m_listener;
    std::string m_socketName;
    std::string m_socketPath;
    Limits m_limits;
    DeviceAccess m_access;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::uint64_t m_nextPeer = 1;
    std::vector<BYTE> m_output;
};

} // namespace zx::iomgr
