#pragma once
// The daemon's side of a device: listens on the device's socket in the
// runtime directory and serves the wire (DeviceWire.h) to a DeviceDriver,
// one request at a time on the calling thread. Peers other than this user
// and root are refused; share mode 0 makes an open exclusive; a stop
// request is refused while any handle is open.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iomgr/iomgr.h"

namespace zx::iomgr {

class DeviceServer {
public:
    // Binds the device's socket. ERROR_ALREADY_EXISTS when another live
    // server holds the name; a socket left by a dead one is replaced.
    static DWORD Create(std::string_view deviceName, std::shared_ptr<DeviceDriver> driver,
                        std::unique_ptr<DeviceServer>& server);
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
    DeviceServer(std::shared_ptr<DeviceDriver> driver, int listenFd, int lockFd, std::string socketPath);

    void accept();
    // Reads what has arrived and handles every complete frame; false once
    // the connection is gone (closed by the peer or refused by us).
    bool receive(Connection& connection);
    enum class Step { NeedMore, Handled, Drop, StopAccepted };
    Step handleFrame(Connection& connection);
    Step handleOpen(Connection& connection, DWORD shareMode);
    Step handleStop(Connection& connection);
    void dropClosedPeersExcept(const Connection* keep);
    bool anyOpenExcept(const Connection* keep, bool exclusiveOnly) const;

    std::shared_ptr<DeviceDriver> m_driver;
    int m_listenFd;
    int m_lockFd;
    std::string m_socketPath;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<BYTE> m_output;
    bool m_stopAccepted = false;
};

} // namespace zx::iomgr
