#pragma once
// A DeviceServer for one test, served on a thread of its own until the
// test ends or a stop request is accepted.
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <thread>

#include "FakeDriver.h"
#include "TempRuntimeDirectory.h"
#include "platform/iomgr/DeviceServer.h"

class ServedDevice {
public:
    explicit ServedDevice(const char* name = "SRV")
    {
        m_error = zx::iomgr::DeviceServer::create(name, driver, m_server);
        if (m_error)
            return;
        m_wake = ::eventfd(0, EFD_CLOEXEC);
        m_ended = std::async(std::launch::async, [this] { return m_server->serve(m_wake); });
    }
    ~ServedDevice() { end(); }

    DWORD error() const { return m_error; }
    const std::string& socketPath() const { return m_server->socketPath(); }

    // Waits for serve to return (after an accepted stop) or wakes it.
    zx::iomgr::DeviceServer::Ended end()
    {
        if (!m_ended.valid())
            return m_result;
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(m_wake, &one, sizeof one);
        m_result = m_ended.get();
        ::close(m_wake);
        return m_result;
    }
    zx::iomgr::DeviceServer::Ended waitForEnd()
    {
        m_result = m_ended.get();
        ::close(m_wake);
        return m_result;
    }
    void destroy()
    {
        end();
        m_server.reset();
    }

    std::shared_ptr<FakeDriver> driver = std::make_shared<FakeDriver>();

private:
    DWORD m_error = 0;
    std::unique_ptr<zx::iomgr::DeviceServer> m_server;
    int m_wake = -1;
    std::future<zx::iomgr::DeviceServer::Ended> m_ended;
    zx::iomgr::DeviceServer::Ended m_result = zx::iomgr::DeviceServer::Ended::Woken;
};

// A raw connection to a socket, for frames no client would send.
inline int ConnectRaw(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline HANDLE OpenDevice(const char* path, DWORD share = 0)
{
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}
