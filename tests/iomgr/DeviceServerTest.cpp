#include <gtest/gtest.h>

#include <poll.h>

#include <sys/stat.h>

#include <array>
#include <vector>

#include "ServedDevice.h"
#include "platform/iomgr/DeviceClient.h"
#include "platform/iomgr/DeviceWire.h"
#include "platform/iomgr/StartFailures.h"

namespace wire = zx::iomgr::wire;

namespace {

// The directory is a member, so it exists before a test body starts its server and is destroyed
// only after the server is gone.
class DeviceServerTest : public ::testing::Test {
protected:
    TempRuntimeDirectory runtime;
};

// Everything the server sent before closing the connection.
std::vector<BYTE> ReadUntilClosed(int fd)
{
    std::vector<BYTE> all;
    BYTE chunk[256];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The limit of 5 seconds applies to each wait, not to the whole read. Running out of time
        // ends the loop just like a close and returns what has arrived.
        if (::poll(&p, 1, 5000) <= 0)
            break;
        ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        // 0 means that the peer closed in good order, a negative value an error; both end the
        // reply.
        if (got <= 0)
            break;
        all.insert(all.end(), chunk, chunk + got);
    }
    return all;
}

// An unreadable or empty reply gives 0xFFFFFFFF, which no test expects as a status, so it can't
// pass for an answer.
DWORD StatusOf(const std::vector<BYTE>& reply)
{
    wire::ReplyHeader header;
    return wire::ParseReplyHeader(reply, 0, header) == wire::Parse::Ok ? header.status : 0xFFFFFFFF;
}

TEST_F(DeviceServerTest, ControlRoundTripsOverTheSocket)
{
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    HANDLE device = OpenDevice(R"(\\.\srv)");
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();

    std::vector<BYTE> input(wire::kMaxInputLength, 0xAB);
    // Less room than the echo of the whole input takes.
    std::vector<BYTE> output(wire::kMaxInputLength);
    DWORD bytes = 0;
    ASSERT_TRUE(DeviceIoControl(device, 0x8F000010, input.data(), static_cast<DWORD>(input.size()), output.data(),
                                static_cast<DWORD>(output.size()), &bytes, nullptr));
    EXPECT_EQ(bytes, output.size()) << "the reply is cut to the capacity offered";
    EXPECT_EQ(output[0], 0x10);
    EXPECT_EQ(output.back(), 0xAB);

    EXPECT_FALSE(DeviceIoControl(device, FakeDriver::kFailingCode, nullptr, 0, nullptr, 0, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    EXPECT_TRUE(DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &bytes, nullptr)) << "still in step";
    CloseHandle(device);
}

TEST_F(DeviceServerTest, ShareModeZeroIsExclusive)
{
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    HANDLE first = OpenDevice(R"(\\.\SRV)");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenDevice(R"(\\.\SRV)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Offering to share doesn't help against a holder that shares nothing.
    EXPECT_EQ(OpenDevice(R"(\\.\SRV)", FILE_SHARE_READ | FILE_SHARE_WRITE), INVALID_HANDLE_VALUE);
    CloseHandle(first);
    HANDLE second = OpenDevice(R"(\\.\SRV)");
    EXPECT_NE(second, INVALID_HANDLE_VALUE) << "closing released it";
    CloseHandle(second);
}

TEST_F(DeviceServerTest, StopIsRefusedWhileAHandleIsOpenAndAcceptedRightAfterClose)
{
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    HANDLE device = OpenDevice(R"(\\.\SRV)");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // The refusal must not reach the holder: its next request still succeeds.
    EXPECT_EQ(zx::iomgr::RequestDeviceStop("SRV"), ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    DWORD bytes = 0;
    EXPECT_TRUE(DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &bytes, nullptr)) << "holder undisturbed";
    CloseHandle(device);
    // Asked without any wait, which works only because CloseHandle returns after the server has
    // released the handle.
    EXPECT_EQ(zx::iomgr::RequestDeviceStop("SRV"), ERROR_SUCCESS);
    EXPECT_EQ(served.waitForEnd(), zx::iomgr::DeviceServer::Ended::StopRequested);
}

TEST_F(DeviceServerTest, MalformedAndOversizedFramesAreRefusedAndTheServerGoesOn)
{
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        DWORD status;
    };
    // Builds a bare header without payload. The oversized rows therefore show that the announced
    // length alone is enough for a refusal; a server that first waited for 0x7FFFFFFF bytes
    // wouldn't answer.
    auto header = [](wire::RequestHeader h) {
        auto b = wire::EncodeRequestHeader(h);
        return std::vector<BYTE>(b.begin(), b.end());
    };
    const Case cases[] = {
        {"garbage", std::vector<BYTE>(64, 0x41), ERROR_INVALID_DATA},
        {"oversized input", header({wire::Kind::Control, 1, 0x7FFFFFFF, 0}), ERROR_INVALID_PARAMETER},
        {"oversized output", header({wire::Kind::Control, 1, 0, 0x7FFFFFFF}), ERROR_INVALID_PARAMETER},
        {"control before open", header({wire::Kind::Control, 1, 0, 0}), ERROR_INVALID_HANDLE},
        {"unknown kind",
         [&] {
             auto b = header({wire::Kind::Control, 1, 0, 0});
             // Starts from a valid header and spoils a single byte, so that the kind is the only
             // thing wrong with it.
             b[4] = 0x33;
             return b;
         }(),
         ERROR_INVALID_DATA},
    };
    for (const auto& c : cases) {
        // A new connection per row keeps the state left by one bad frame away from the next.
        int fd = ConnectRaw(served.socketPath());
        ASSERT_GE(fd, 0);
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program.
        ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
        EXPECT_EQ(StatusOf(ReadUntilClosed(fd)), c.status) << c.what;
        ::close(fd);
    }
    // A frame cut short by its sender's death leaves nothing behind.
    int fd = ConnectRaw(served.socketPath());
    // Only 7 bytes of this header are sent before the close, so the server sees the connection end
    // in the middle of a frame.
    auto partial = header({wire::Kind::Open, 0, 0, 0});
    ::send(fd, partial.data(), 7, MSG_NOSIGNAL);
    ::close(fd);

    HANDLE device = OpenDevice(R"(\\.\SRV)");
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD bytes = 0;
    EXPECT_TRUE(DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &bytes, nullptr));
    CloseHandle(device);
}

TEST_F(DeviceServerTest, ADeviceThatGoesAwayFailsItsHandleClearly)
{
    auto served = std::make_unique<ServedDevice>();
    ASSERT_EQ(served->error(), ERROR_SUCCESS);
    HANDLE device = OpenDevice(R"(\\.\SRV)");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // The server goes while the handle is still open. The handle must then report a lost device,
    // closing it must still succeed, and a new open finds no device at all.
    served->destroy();
    std::array<BYTE, 8> output{};
    DWORD bytes = 0;
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, output.data(), 8, &bytes, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_TRUE(CloseHandle(device));
    EXPECT_EQ(OpenDevice(R"(\\.\SRV)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(DeviceServerTest, OneNameHasOneServerAndALeftoverSocketIsReplaced)
{
    ServedDevice first;
    ASSERT_EQ(first.error(), ERROR_SUCCESS);
    std::unique_ptr<zx::iomgr::DeviceServer> second;
    EXPECT_EQ(zx::iomgr::DeviceServer::create("SRV", first.driver, second), ERROR_ALREADY_EXISTS);
    // Also has to remove the socket file, since the bind below fails if the path already exists.
    first.destroy();
    // A socket file nobody serves, as a killed daemon leaves it.
    const std::string socketPath = runtime.path() + "/devices/SRV";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding creates the file and closing the descriptor doesn't delete it, so a path remains on
    // which nobody listens. A client must take that for a missing device, and a new server must be
    // able to claim it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_EQ(OpenDevice(R"(\\.\SRV)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ServedDevice third;
    EXPECT_EQ(third.error(), ERROR_SUCCESS);
}

TEST_F(DeviceServerTest, AMissingDeviceReportsWhyItsServiceFailedToStart)
{
    // The recorded error replaces ERROR_FILE_NOT_FOUND for as long as the device isn't served.
    zx::iomgr::RecordStartFailure("ZAVEX", ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenDevice(R"(\\.\ZAVEX)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    {
        // The block ends the server before the last open, so that clearing the record is what
        // changes the answer.
        ServedDevice served("ZAVEX");
        HANDLE device = OpenDevice(R"(\\.\ZAVEX)");
        EXPECT_NE(device, INVALID_HANDLE_VALUE) << "a served device opens whatever is on record";
        CloseHandle(device);
    }
    zx::iomgr::ClearStartFailure("ZAVEX");
    EXPECT_EQ(OpenDevice(R"(\\.\ZAVEX)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(DeviceServerTest, RuntimeDirectoryThatOthersMayEnterIsRefused)
{
    // 0755 lets group and others enter. Client and server both check this, so neither uses a
    // directory open to other users.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0755), 0);
    EXPECT_EQ(OpenDevice(R"(\\.\SRV)"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    std::unique_ptr<zx::iomgr::DeviceServer> server;
    EXPECT_EQ(zx::iomgr::DeviceServer::create("SRV", std::make_shared<FakeDriver>(), server), ERROR_ACCESS_DENIED);
}

TEST_F(DeviceServerTest, ConnectionsThatNeverOpenDoNotHoldASlotForEver)
{
    std::unique_ptr<zx::iomgr::DeviceServer> server;
    auto driver = std::make_shared<FakeDriver>();
    // A peer that hasn't opened the device within 50 ms is to be dropped.
    ASSERT_EQ(zx::iomgr::DeviceServer::create("IDLE", driver, server, {std::chrono::milliseconds(50)}), ERROR_SUCCESS);
    int wake = ::eventfd(0, EFD_CLOEXEC);
    // serve blocks until wake is written, so it needs its own thread. The lambda refers to local
    // variables, which must stay alive until the future is done.
    auto served = std::async(std::launch::async, [&] { return server->serve(wake); });
    // Every slot taken by peers that connect and say nothing.
    std::vector<int> idle;
    for (int i = 0; i < 64; ++i)
        idle.push_back(ConnectRaw(server->socketPath()));
    // They are dropped in time, so a real client gets in; wait for it.
    HANDLE device = INVALID_HANDLE_VALUE;
    // Retries for about 5 seconds, 500 times 10 ms, since an attempt fails while the idle peers
    // still hold the slots.
    for (int i = 0; i < 500 && device == INVALID_HANDLE_VALUE; ++i) {
        device = OpenDevice(R"(\\.\IDLE)");
        if (device == INVALID_HANDLE_VALUE)
            ::usleep(10000);
    }
    // Not an ASSERT: leaving here would skip the write to wake, and the future's destructor would
    // wait for serve without end.
    EXPECT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    for (int fd : idle)
        EXPECT_TRUE(ReadUntilClosed(fd).empty()) << "an idle peer is closed without a word";
    if (device != INVALID_HANDLE_VALUE)
        CloseHandle(device);
    // An eventfd takes exactly 8 bytes, added to its counter; a non-zero value makes it readable
    // and wakes the server.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wake, &one, sizeof one);
    // Waits until serve has returned, so that wake isn't closed while the server still watches it.
    served.get();
    ::close(wake);
    for (int fd : idle)
        ::close(fd);
}

TEST_F(DeviceServerTest, TheDriverHearsWhenTheLastHandleIsClosed)
{
    ServedDevice served;
    ASSERT_EQ(served.error(), ERROR_SUCCESS);
    // Both opens offer sharing, since two handles can't otherwise stand side by side.
    HANDLE first = OpenDevice(R"(\\.\SRV)", FILE_SHARE_READ | FILE_SHARE_WRITE);
    HANDLE second = OpenDevice(R"(\\.\SRV)", FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    CloseHandle(first);
    EXPECT_EQ(served.driver->allClosed, 0) << "one handle is still open";
    CloseHandle(second);
    // Checked without polling, unlike after a killed client: the driver must have been told by the
    // time CloseHandle returns.
    EXPECT_EQ(served.driver->allClosed, 1) << "the close is acknowledged after the driver heard of it";
}

} // namespace
