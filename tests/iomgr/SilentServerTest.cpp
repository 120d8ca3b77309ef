// The client's side of the wire against a server that stops answering.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <future>
#include <thread>

#include "ServedDevice.h"
#include "platform/iomgr/DeviceWire.h"
#include "platform/iomgr/RuntimeDirectory.h"

namespace wire = zx::iomgr::wire;

namespace {

// Answers the open of one connection, then never a word: a daemon stopped
// after its client opened the device. The test reads the server's end.
class SilentServer {
public:
    explicit SilentServer(const std::string& socketPath)
    {
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 1);
        m_thread = std::thread([this, opened = std::move(m_openedPromise)]() mutable {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            std::array<BYTE, wire::kRequestHeaderSize> open{};
            ::recv(fd, open.data(), open.size(), MSG_WAITALL);
            const auto reply = wire::EncodeReplyHeader({ERROR_SUCCESS, 0});
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            opened.set_value(fd);
        });
    }
    ~SilentServer()
    {
        m_thread.join();
        if (m_connection >= 0)
            ::close(m_connection);
        ::close(m_listen);
    }

    // The server's end of the connection, once the open was answered.
    int connection()
    {
        if (m_connection < 0)
            m_connection = m_opened.get();
        return m_connection;
    }

private:
    int m_listen = -1;
    int m_connection = -1;
    std::promise<int> m_openedPromise;
    std::future<int> m_opened = m_openedPromise.get_future();
    std::thread m_thread;
};

bool PeerHasLeft(int fd)
{
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP)) != 0;
}

TEST(SilentServerTest, ARequestNeverAnsweredTimesOutAndTheConnectionGoesWithIt)
{
    TempRuntimeDirectory runtime;
    std::string path;
    ASSERT_EQ(zx::iomgr::DeviceSocketPath("QUIET", path), ERROR_SUCCESS);
    SilentServer server(path);
    HANDLE device = OpenDevice(R"(\\.\QUIET)");
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    const int peer = server.connection();

    std::array<BYTE, 16> output{};
    DWORD bytes = 0;
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, output.data(), 16, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    // A daemon that runs again finds its client gone, and the device free.
    EXPECT_TRUE(PeerHasLeft(peer)) << "the connection was kept";

    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, output.data(), 16, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT) << "a later call says why the handle is dead";
    // Only the first request went out: nothing more, not even a close.
    std::array<BYTE, 2 * wire::kRequestHeaderSize> sent{};
    EXPECT_EQ(::recv(peer, sent.data(), sent.size(), MSG_DONTWAIT), static_cast<ssize_t>(wire::kRequestHeaderSize));
    EXPECT_TRUE(CloseHandle(device));
}

} // namespace
