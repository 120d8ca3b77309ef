// The client's side of the wire against a server that lies.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "ServedDevice.h"
#include "platform/iomgr/DeviceWire.h"
#include "platform/iomgr/RuntimeDirectory.h"

namespace wire = zx::iomgr::wire;

namespace {

// Accepts one connection and answers each request with the next of the
// given replies, reading (and ignoring) the request first.
class LyingServer {
public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns; the connection waits in the backlog until accept takes it.
    LyingServer(const std::string& socketPath, std::vector<std::vector<BYTE>> replies)
    {
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 1);
        m_thread = std::thread([this, replies = std::move(replies)] {
            int fd = ::accept(m_listen, nullptr, nullptr);
            for (const auto& reply : replies) {
                std::array<BYTE, wire::kRequestHeaderSize> request{};
                // Only the header is read, so the requests must carry no input, or its bytes would
                // be taken for the next header. A short read means the client has gone, which ends
                // the loop.
                if (::recv(fd, request.data(), request.size(), MSG_WAITALL) != static_cast<ssize_t>(request.size()))
                    break;
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        });
    }
    ~LyingServer()
    {
        // The join comes before the close because the thread uses m_listen. It also waits in
        // accept until a client connects, so every server needs one open attempt.
        m_thread.join();
        ::close(m_listen);
    }

private:
    int m_listen = -1;
    std::thread m_thread;
};

// The length is what the header claims and bytesThatFollow is what is really sent, so the two can
// be made to disagree.
std::vector<BYTE> Reply(DWORD status, DWORD length, std::size_t bytesThatFollow = 0)
{
    auto header = wire::EncodeReplyHeader({status, length});
    std::vector<BYTE> reply(header.begin(), header.end());
    reply.resize(reply.size() + bytesThatFollow, 0x55);
    return reply;
}

class MalformedReplyTest : public ::testing::Test {
protected:
    std::string socketPath()
    {
        std::string dir;
        zx::iomgr::DeviceSocketPath("LIAR", dir);
        return dir;
    }
    TempRuntimeDirectory runtime;
};

TEST_F(MalformedReplyTest, AReplyLongerThanTheBufferBreaksOnlyThatHandle)
{
    // The first reply answers the open, the second answers the first DeviceIoControl and claims
    // 1000 bytes where 16 were offered.
    LyingServer server(socketPath(), {Reply(ERROR_SUCCESS, 0), Reply(ERROR_SUCCESS, 1000, 1000)});
    HANDLE device = OpenDevice(R"(\\.\LIAR)");
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    std::array<BYTE, 16> output{};
    DWORD bytes = 0;
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, output.data(), 16, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(output, (std::array<BYTE, 16>{})) << "nothing of it was written";
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, output.data(), 16, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED) << "the stream is out of step for good";
    EXPECT_TRUE(CloseHandle(device));
}

TEST_F(MalformedReplyTest, GarbageOrSilenceInsteadOfAnOpenReplyFailsTheOpen)
{
    {
        // Twelve bytes are a whole reply header of three words, so the client has enough to judge
        // it.
        LyingServer server(socketPath(), {std::vector<BYTE>(12, 0xEE)});
        EXPECT_EQ(OpenDevice(R"(\\.\LIAR)"), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    ::unlink(socketPath().c_str());
    {
        // Half a reply, then the connection closes: a server on its way out.
        auto half = Reply(ERROR_SUCCESS, 0);
        // Six of the twelve header bytes; the thread then runs out of replies and closes the
        // connection.
        half.resize(6);
        // This bind relies on the unlink above, as bind fails while a socket file still stands at
        // the path.
        LyingServer server(socketPath(), {half});
        EXPECT_EQ(OpenDevice(R"(\\.\LIAR)"), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    }
}

} // namespace
