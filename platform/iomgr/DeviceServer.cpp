#include "platform/iomgr/DeviceServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/iomgr/DeviceWire.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/Errno.h"

namespace zx::iomgr {
namespace {

constexpr std::size_t kMaxConnections = 64;
// A peer that does not take its reply within this long is dropped rather
// than allowed to stall the device for everyone.
constexpr int kSendTimeoutMs = 1000;

bool PeerAllowed(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid() || credentials.uid == 0;
}

bool SendAll(int fd, std::span<const BYTE> bytes)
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
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kSendTimeoutMs) > 0 && (p.revents & POLLOUT))
                continue;
        }
        return false;
    }
    return true;
}

bool SendReply(int fd, DWORD status, std::span<const BYTE> bytes = {})
{
    auto header = wire::EncodeReplyHeader({status, static_cast<DWORD>(bytes.size())});
    // One call for header and bytes in the usual case; the rest, if the
    // socket took only part, goes out piece by piece.
    iovec parts[2] = {{header.data(), header.size()}, {const_cast<BYTE*>(bytes.data()), bytes.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = bytes.empty() ? 1 : 2;
    ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return false;
    if (done < header.size())
        return SendAll(fd, std::span<const BYTE>(header).subspan(done)) && SendAll(fd, bytes);
    return SendAll(fd, bytes.subspan(done - header.size()));
}

} // namespace

struct DeviceServer::Connection {
    int fd = -1;
    bool peerAllowed = false;
    bool open = false;
    DWORD shareMode = 0;
    std::vector<BYTE> inbox;
    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

DWORD DeviceServer::Create(std::string_view deviceName, std::shared_ptr<DeviceDriver> driver,
                           std::unique_ptr<DeviceServer>& server)
{
    std::string socketPath;
    if (DWORD error = DeviceSocketPath(deviceName, socketPath))
        return error;
    // The lock file says who serves the name: a live server holds it, so a
    // socket file without a lock holder is a leftover and may be replaced.
    const std::string lockPath = socketPath + ".lock";
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return kernel::Win32ErrorFromErrno(errno);
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        DWORD error = errno == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : kernel::Win32ErrorFromErrno(errno);
        ::close(lockFd);
        return error;
    }
    ::unlink(socketPath.c_str());
    int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0) {
        DWORD error = kernel::Win32ErrorFromErrno(errno);
        ::close(lockFd);
        return error;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(listenFd, 16) != 0) {
        DWORD error = kernel::Win32ErrorFromErrno(errno);
        ::close(listenFd);
        ::unlink(socketPath.c_str());
        ::close(lockFd);
        return error;
    }
    server.reset(new DeviceServer(std::move(driver), listenFd, lockFd, std::move(socketPath)));
    return ERROR_SUCCESS;
}

DeviceServer::DeviceServer(std::shared_ptr<DeviceDriver> driver, int listenFd, int lockFd, std::string socketPath)
    : m_driver(std::move(driver)), m_listenFd(listenFd), m_lockFd(lockFd), m_socketPath(std::move(socketPath))
{
}

DeviceServer::~DeviceServer()
{
    m_connections.clear();
    // Unlink while still holding the lock, so a new server never loses its
    // fresh socket to our clean-up.
    ::unlink(m_socketPath.c_str());
    ::close(m_listenFd);
    ::close(m_lockFd);
}

DeviceServer::Ended DeviceServer::serve(int wakeFd)
{
    m_stopAccepted = false;
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({wakeFd, POLLIN, 0});
        for (auto& connection : m_connections)
            fds.push_back({connection->fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return Ended::Woken;
        }
        if (wakeFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            return Ended::Woken;
        // Connections are only appended below, so the indices stay valid.
        std::vector<Connection*> ready;
        for (std::size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents)
                ready.push_back(m_connections[i - 2].get());
        for (Connection* connection : ready) {
            auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                   [&](const auto& c) { return c.get() == connection; });
            if (it == m_connections.end())
                continue; // dropped while another connection was handled
            if (!receive(*connection))
                std::erase_if(m_connections, [&](const auto& c) { return c.get() == connection; });
            if (m_stopAccepted)
                return Ended::StopRequested;
        }
        if (fds[0].revents & POLLIN)
            accept();
    }
}

void DeviceServer::accept()
{
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (m_connections.size() >= kMaxConnections) {
            dropClosedPeersExcept(nullptr);
            if (m_connections.size() >= kMaxConnections) {
                SendReply(fd, ERROR_TOO_MANY_OPEN_FILES);
                ::close(fd);
                continue;
            }
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->peerAllowed = PeerAllowed(fd);
        m_connections.push_back(std::move(connection));
    }
}

bool DeviceServer::receive(Connection& connection)
{
    BYTE chunk[16 * 1024];
    bool peerClosed = false;
    for (;;) {
        ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            connection.inbox.insert(connection.inbox.end(), chunk, chunk + got);
            // A short read found the socket empty: spare the call that
            // would only say so.
            if (static_cast<std::size_t>(got) < sizeof chunk)
                break;
            // Never hold more than one bounded frame plus what follows it.
            if (connection.inbox.size() > wire::kRequestHeaderSize + wire::kMaxInputLength + sizeof chunk)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            peerClosed = true;
        break;
    }
    for (;;) {
        Step step = handleFrame(connection);
        if (step == Step::NeedMore)
            break;
        if (step == Step::Drop)
            return false;
        if (step == Step::StopAccepted) {
            m_stopAccepted = true;
            return false;
        }
    }
    return !peerClosed;
}

DeviceServer::Step DeviceServer::handleFrame(Connection& connection)
{
    wire::RequestHeader header;
    switch (wire::ParseRequestHeader(connection.inbox, header)) {
    case wire::Parse::NeedMore: return Step::NeedMore;
    case wire::Parse::Malformed: SendReply(connection.fd, ERROR_INVALID_DATA); return Step::Drop;
    case wire::Parse::Oversized: SendReply(connection.fd, ERROR_INVALID_PARAMETER); return Step::Drop;
    case wire::Parse::Ok: break;
    }
    const std::size_t frameSize = wire::kRequestHeaderSize + header.inputLength;
    if (connection.inbox.size() < frameSize)
        return Step::NeedMore;
    if (!connection.peerAllowed) {
        SendReply(connection.fd, ERROR_ACCESS_DENIED);
        return Step::Drop;
    }
    std::vector<BYTE> frame(connection.inbox.begin(), connection.inbox.begin() + static_cast<std::ptrdiff_t>(frameSize));
    connection.inbox.erase(connection.inbox.begin(), connection.inbox.begin() + static_cast<std::ptrdiff_t>(frameSize));

    switch (header.kind) {
    case wire::Kind::Open: return handleOpen(connection, header.code);
    case wire::Kind::Stop: return handleStop(connection);
    case wire::Kind::Close:
        connection.open = false;
        SendReply(connection.fd, ERROR_SUCCESS);
        return Step::Drop;
    case wire::Kind::Control: break;
    }
    if (!connection.open) {
        SendReply(connection.fd, ERROR_INVALID_HANDLE);
        return Step::Drop;
    }
    m_output.assign(header.outputCapacity, 0);
    DWORD bytes = 0;
    const std::span<const BYTE> input(frame.data() + wire::kRequestHeaderSize, header.inputLength);
    DWORD status = m_driver->control(header.code, input, m_output, bytes);
    bytes = std::min<DWORD>(bytes, header.outputCapacity);
    return SendReply(connection.fd, status, std::span<const BYTE>(m_output.data(), bytes)) ? Step::Handled
                                                                                             : Step::Drop;
}

DeviceServer::Step DeviceServer::handleOpen(Connection& connection, DWORD shareMode)
{
    if (connection.open) {
        SendReply(connection.fd, ERROR_INVALID_DATA);
        return Step::Drop;
    }
    // A holder that died may not have been noticed yet: look first.
    dropClosedPeersExcept(&connection);
    const bool exclusive = shareMode == 0;
    if (anyOpenExcept(&connection, !exclusive)) {
        SendReply(connection.fd, ERROR_SHARING_VIOLATION);
        return Step::Drop;
    }
    connection.open = true;
    connection.shareMode = shareMode;
    return SendReply(connection.fd, ERROR_SUCCESS) ? Step::Handled : Step::Drop;
}

DeviceServer::Step DeviceServer::handleStop(Connection& connection)
{
    dropClosedPeersExcept(&connection);
    // Stopping would pull the device from under its holder: a second
    // instance's shutdown must leave the first one's capture alone.
    if (connection.open || anyOpenExcept(&connection, false)) {
        SendReply(connection.fd, ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
        return Step::Drop;
    }
    SendReply(connection.fd, ERROR_SUCCESS);
    return Step::StopAccepted;
}

void DeviceServer::dropClosedPeersExcept(const Connection* keep)
{
    // Only a look at the socket state: a peer that closed or died shows a
    // hang-up even with requests still unread, and those need no answer.
    std::erase_if(m_connections, [&](const std::unique_ptr<Connection>& c) {
        if (c.get() == keep)
            return false;
        pollfd p{c->fd, POLLRDHUP, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR));
    });
}

bool DeviceServer::anyOpenExcept(const Connection* keep, bool exclusiveOnly) const
{
    return std::any_of(m_connections.begin(), m_connections.end(), [&](const auto& c) {
        return c.get() != keep && c->open && (!exclusiveOnly || c->shareMode == 0);
    });
}

} // namespace zx::iomgr
