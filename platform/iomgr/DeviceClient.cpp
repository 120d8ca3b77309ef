#include "platform/iomgr/DeviceClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>
#include <utility>

#include "platform/iomgr/DeviceObject.h"
#include "platform/iomgr/DeviceWire.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/UniqueFd.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {
namespace {

using Clock = std::chrono::steady_clock;

// A sound daemon answers at once. One that was stopped or hangs must not
// hold its caller longer than this: the request fails and the connection
// goes, so the daemon sees its client leave whenever it runs again.
constexpr std::chrono::milliseconds kReplyTimeout{5000};
constexpr std::chrono::milliseconds kCloseTimeout{2000};

using Socket = kernel32::UniqueFd;

// ERROR_SUCCESS once fd is ready for events, ERROR_TIMEOUT at the deadline.
DWORD WaitUntilReady(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready > 0)
            return ERROR_SUCCESS;
        if (ready == 0)
            return ERROR_TIMEOUT;
        if (errno != EINTR)
            return ERROR_DEVICE_NOT_CONNECTED;
    }
}

// A daemon that stopped reading fills the socket: the send is bounded too.
DWORD SendAll(int fd, std::span<const BYTE> bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (DWORD error = WaitUntilReady(fd, POLLOUT, deadline))
                return error;
            continue;
        }
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    return ERROR_SUCCESS;
}

DWORD ReceiveExactly(int fd, std::span<BYTE> bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        if (DWORD error = WaitUntilReady(fd, POLLIN, deadline))
            return error;
        ssize_t got = ::recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return ERROR_DEVICE_NOT_CONNECTED;
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
    return ERROR_SUCCESS;
}

// One request and its reply. Transport failures come back as the result;
// the device's own status goes to status.
DWORD Exchange(int fd, const wire::RequestHeader& request, std::span<const BYTE> input, std::span<BYTE> output,
               DWORD& status, DWORD& bytes, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    auto header = wire::EncodeRequestHeader(request);
    if (input.empty()) {
        if (DWORD error = SendAll(fd, header, deadline))
            return error;
    } else {
        std::vector<BYTE> frame(header.begin(), header.end());
        frame.insert(frame.end(), input.begin(), input.end());
        if (DWORD error = SendAll(fd, frame, deadline))
            return error;
    }
    std::array<BYTE, wire::kReplyHeaderSize> replyBytes{};
    if (DWORD error = ReceiveExactly(fd, replyBytes, deadline))
        return error;
    wire::ReplyHeader reply;
    if (wire::ParseReplyHeader(replyBytes, request.outputCapacity, reply) != wire::Parse::Ok)
        return ERROR_INVALID_DATA;
    if (DWORD error = ReceiveExactly(fd, output.first(reply.length), deadline))
        return error;
    status = reply.status;
    bytes = reply.length;
    return ERROR_SUCCESS;
}

DWORD Connect(const std::string& socketPath, Socket& out)
{
    sockaddr_un address{};
    // The terminating null must fit too: with Linux's 108-byte sun_path, 107 characters are the
    // longest path accepted.
    if (socketPath.size() >= sizeof address.sun_path)
        return ERROR_FILENAME_EXCED_RANGE;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return kernel32::Win32ErrorFromErrno(errno);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // A socket file nobody listens on is a dead daemon's leftover.
        if (errno == ENOENT || errno == ECONNREFUSED)
            return ERROR_FILE_NOT_FOUND;
        return kernel32::Win32ErrorFromErrno(errno);
    }
    out = std::move(socket);
    return ERROR_SUCCESS;
}

// Sends one request that carries no bytes either way and returns the
// device's answer, or the transport's failure.
DWORD SimpleRequest(int fd, wire::Kind kind, DWORD code, std::chrono::milliseconds timeout)
{
    DWORD status = 0, bytes = 0;
    if (DWORD error = Exchange(fd, {kind, code, 0, 0}, {}, {}, status, bytes, timeout))
        return error;
    return status;
}

class SocketDevice : public DeviceObject {
public:
    explicit SocketDevice(Socket socket) : m_socket(std::move(socket)) {}

    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes) override
    {
        std::lock_guard lock(m_mutex);
        if (m_dropped != ERROR_SUCCESS)
            return m_dropped;
        DWORD status = 0;
        const wire::RequestHeader request{wire::Kind::Control, code, static_cast<DWORD>(input.size()),
                                          static_cast<DWORD>(output.size())};
        if (DWORD error = Exchange(m_socket.get(), request, input, output, status, bytes, kReplyTimeout)) {
            drop(error);
            return error;
        }
        return status;
    }

    // The close is acknowledged, so a stop request right after CloseHandle
    // finds the device free.
    void onHandleClosed() override
    {
        std::lock_guard lock(m_mutex);
        if (m_dropped == ERROR_SUCCESS)
            SimpleRequest(m_socket.get(), wire::Kind::Close, 0, kCloseTimeout);
        drop(ERROR_DEVICE_NOT_CONNECTED);
    }

private:
    // The stream is out of step after any transport failure, so the
    // connection goes at once: the daemon releases the handle as soon as it
    // looks, even if it was stopped while the request waited. Every later
    // call fails, a silent driver's with the time-out that ended it.
    void drop(DWORD error)
    {
        m_dropped = error == ERROR_TIMEOUT ? ERROR_TIMEOUT : ERROR_DEVICE_NOT_CONNECTED;
        m_socket = Socket();
    }

    std::mutex m_mutex;
    Socket m_socket;
    DWORD m_dropped = ERROR_SUCCESS;
};

} // namespace

DWORD OpenDeviceSocket(const std::string& socketPath, DWORD shareMode, HANDLE& handle)
{
    Socket socket;
    if (DWORD error = Connect(socketPath, socket))
        return error;
    if (DWORD status = SimpleRequest(socket.get(), wire::Kind::Open, shareMode, kReplyTimeout)) {
        // Closed without an answer: a daemon on its way out, not a device.
        return status == ERROR_DEVICE_NOT_CONNECTED ? ERROR_FILE_NOT_FOUND : status;
    }
    handle = kernel32::InsertHandle(std::make_shared<SocketDevice>(std::move(socket)));
    return ERROR_SUCCESS;
}

DWORD OpenDaemonDevice(std::string_view deviceName, DWORD shareMode, HANDLE& handle)
{
    if (!IsValidObjectName(deviceName))
        return ERROR_INVALID_NAME;
    kernel32::UniqueFd devices;
    if (DWORD error = OpenDeviceDirectory(devices))
        return error;
    // devices must stay open until the connect is done, because the path is built from its
    // descriptor.
    return OpenDeviceSocket(PathBelow(devices.get(), CanonicalObjectName(deviceName)), shareMode, handle);
}

DWORD RequestDeviceStop(std::string_view deviceName)
{
    if (!IsValidObjectName(deviceName))
        return ERROR_INVALID_NAME;
    kernel32::UniqueFd devices;
    if (DWORD error = OpenDeviceDirectory(devices))
        return error;
    Socket socket;
    if (DWORD error = Connect(PathBelow(devices.get(), CanonicalObjectName(deviceName)), socket))
        return error;
    return SimpleRequest(socket.get(), wire::Kind::Stop, 0, kReplyTimeout);
}

} // namespace zx::iomgr
