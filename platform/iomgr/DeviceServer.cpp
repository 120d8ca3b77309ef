/*
 * Serves one driver to other processes over a Unix socket. create() takes the name's lock, binds
 * the socket and builds the server; serve() then polls the listener, a wake descriptor and the
 * connections on the calling thread. Arriving bytes go through receive() into a connection's
 * inbox, and handleFrame() takes whole requests off it, asks m_access whether they may run and
 * passes control codes to m_driver. Dropping a connection also releases its handle, so m_access
 * and m_connections stay in step.
 */
#include "platform/iomgr/DeviceServer.h"

#include <fcntl.h>
#include <poll.h>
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

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxConnections = 64;
// A peer that does not take its reply within this long is dropped rather
// than allowed to stall the device for everyone.
constexpr int kSendTimeoutMs = 1000;

// Admits processes of the server's own effective user and root. The kernel supplies the
// credentials, so the peer cannot state them itself.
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
        // The socket's buffer is full: wait for room, and give up if none appears in time.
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
    // A send that would block or was interrupted counts as 0 bytes done, and SendAll below takes
    // over from the start.
    std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return false;
    // Stopped one byte short of the header's end, this sends that byte and then all the data.
    // Stopped 100 bytes past it, the line below resumes at data byte 100.
    if (done < header.size())
        return SendAll(fd, std::span<const BYTE>(header).subspan(done)) && SendAll(fd, bytes);
    return SendAll(fd, bytes.subspan(done - header.size()));
}

bool HungUp(int fd)
{
    // Only a look at the socket state: a peer that closed or died shows a
    // hang-up even with requests still unread, and those need no answer.
    pollfd p{fd, POLLRDHUP, 0};
    // The zero timeout makes this return at once. poll reports POLLHUP and POLLERR unasked, but
    // POLLRDHUP only when requested.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

} // namespace

// peer is the key under which m_access knows this connection. accepted starts the time allowed for
// a first successful open, after which opened stays true. inbox holds received bytes not yet taken
// as a request.
struct DeviceServer::Connection {
    kernel32::UniqueFd fd;
    DeviceAccess::Peer peer = 0;
    bool peerAllowed = false;
    bool opened = false;
    Clock::time_point accepted;
    std::vector<BYTE> inbox;
};

// server is set only on success. The lock comes before anything touches the socket file, so a
// second server for the same name fails without disturbing the first.
DWORD DeviceServer::create(std::string_view deviceName, std::shared_ptr<DeviceDriver> driver,
                           std::unique_ptr<DeviceServer>& server, Limits limits, const Confirm& confirm)
{
    if (!IsValidObjectName(deviceName))
        return ERROR_INVALID_NAME;
    std::string socketPath;
    if (DWORD error = DeviceSocketPath(deviceName, socketPath))
        return error;
    kernel32::UniqueFd devices;
    if (DWORD error = OpenDeviceDirectory(devices))
        return error;
    const std::string socketName = CanonicalObjectName(deviceName);
    // The lock file says who serves the name: a live server holds it, so a
    // socket file without a lock holder is a leftover and may be replaced.
    LockFile lock;
    if (DWORD error = lock.acquire(devices.get(), socketName + ".lock", false))
        return error == ERROR_SHARING_VIOLATION ? ERROR_ALREADY_EXISTS : error;
    ::unlinkat(devices.get(), socketName.c_str(), 0);
    kernel32::UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener)
        return kernel32::Win32ErrorFromErrno(errno);
    // Bound through the checked descriptor, never through the path again.
    const std::string bindPath = PathBelow(devices.get(), socketName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bindPath.size() >= sizeof address.sun_path)
        return ERROR_FILENAME_EXCED_RANGE;
    std::memcpy(address.sun_path, bindPath.c_str(), bindPath.size() + 1);
    // The mode is narrowed before listen(), so no one can connect while the file still has its
    // default permissions.
    if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::fchmodat(devices.get(), socketName.c_str(), 0600, 0) != 0 || ::listen(listener.get(), 16) != 0) {
        // Read errno before the unlink, which may overwrite it.
        DWORD error = kernel32::Win32ErrorFromErrno(errno);
        ::unlinkat(devices.get(), socketName.c_str(), 0);
        return error;
    }
    // The caller's last word, asked once the socket listens; an empty confirm counts as consent.
    // Clients may already queue, but none is answered before serve() runs.
    if (DWORD error = confirm ? confirm() : ERROR_SUCCESS) {
        ::unlinkat(devices.get(), socketName.c_str(), 0);
        return error;
    }
    // Noted once it serves: the service manager finds a server its starter
    // never recorded by this.
    lock.noteHolder(static_cast<int>(::getpid()));
    server.reset(new DeviceServer(std::move(driver), std::move(devices), std::move(lock), std::move(listener),
                                  socketName, std::move(socketPath), limits));
    return ERROR_SUCCESS;
}

DeviceServer::DeviceServer(std::shared_ptr<DeviceDriver> driver, kernel32::UniqueFd devices, LockFile lock,
                           kernel32::UniqueFd listener, std::string socketName, std::string socketPath, Limits limits)
    : m_driver(std::move(driver)),
      m_devices(std::move(devices)),
      m_lock(std::move(lock)),
      m_listener(std::move(listener)),
      m_socketName(std::move(socketName)),
      m_socketPath(std::move(socketPath)),
      m_limits(limits)
{
}

DeviceServer::~DeviceServer()
{
    m_connections.clear();
    withdraw();
}

// Takes the device out of the namespace. The check of the lock makes a second call harmless, such
// as the destructor's after an accepted stop.
void DeviceServer::withdraw()
{
    if (!m_lock.held())
        return;
    // Unlink while still holding the lock, so a new server never loses its
    // fresh socket to our clean-up; the lock file goes with the lock.
    ::unlinkat(m_devices.get(), m_socketName.c_str(), 0);
    m_listener.reset();
    m_lock.release();
}

DeviceServer::Ended DeviceServer::serve(int wakeFd)
{
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({m_listener.get(), POLLIN, 0});
        // poll skips a negative wakeFd, but its slot remains, so fds[i] belongs to m_connections[i
        // - 2]: fds[5] is the fourth connection.
        fds.push_back({wakeFd, POLLIN, 0});
        for (auto& connection : m_connections)
            fds.push_back({connection->fd.get(), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), pollTimeoutMs()) < 0) {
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
            // Handling an Open or Stop may drop other connections that hung up, so the pointer is
            // looked up again before it is used.
            auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                   [&](const auto& c) { return c.get() == connection; });
            if (it == m_connections.end())
                continue; // dropped while another connection was handled
            bool stopAccepted = false;
            bool keep = receive(*connection, stopAccepted);
            if (!keep)
                dropWhere([&](const Connection& c) { return &c == connection; });
            // A stop is accepted only with no handle open, so leaving the other ready connections
            // unread takes the device from no holder.
            if (stopAccepted)
                return Ended::StopRequested;
        }
        // Runs before accept(), so expired connections make room for new ones.
        dropIdleExcept(nullptr);
        if (fds[0].revents & POLLIN)
            accept();
    }
}

// Time until the earliest deadline of a connection without a successful open, or -1 (wait without
// limit) when there is none.
int DeviceServer::pollTimeoutMs() const
{
    auto next = Clock::time_point::max();
    for (const auto& connection : m_connections)
        if (!connection->opened)
            next = std::min(next, connection->accepted + m_limits.openTimeout);
    if (next == Clock::time_point::max())
        return -1;
    // Rounded up: with 0.4 ms left, rounding down would give 0 and poll would spin until the
    // deadline. A deadline already past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void DeviceServer::accept()
{
    for (;;) {
        // The listener does not block, so the loop takes every waiting client and ends when
        // accept4 has none left.
        kernel32::UniqueFd fd(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return;
        // At the limit, dead and expired connections go first. If that frees nothing, the newcomer
        // is told why and its descriptor closes at the end of this pass.
        if (m_connections.size() >= kMaxConnections) {
            dropHungUpExcept(nullptr);
            dropIdleExcept(nullptr);
            if (m_connections.size() >= kMaxConnections) {
                SendReply(fd.get(), ERROR_TOO_MANY_OPEN_FILES);
                continue;
            }
        }
        auto connection = std::make_unique<Connection>();
        // Only noted here; the refusal goes out as the reply to the peer's first whole request.
        connection->peerAllowed = PeerAllowed(fd.get());
        connection->fd = std::move(fd);
        // A counter rather than the descriptor, whose number the system reuses after a close.
        connection->peer = m_nextPeer++;
        connection->accepted = Clock::now();
        m_connections.push_back(std::move(connection));
    }
}

// Returns false when the connection must be dropped. One read may bring several requests, or part
// of one, so the frame loop runs until the inbox holds no complete request.
bool DeviceServer::receive(Connection& connection, bool& stopAccepted)
{
    BYTE chunk[16 * 1024];
    bool peerClosed = false;
    for (;;) {
        ssize_t got = ::recv(connection.fd.get(), chunk, sizeof chunk, MSG_DONTWAIT);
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
        // Requests received before the peer closed are still handled below; the connection goes
        // afterwards.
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
            stopAccepted = true;
            return false;
        }
    }
    return !peerClosed;
}

// Handles at most one request from the front of the inbox. Drop leaves the removal to serve(),
// since the connection is still in use here.
DeviceServer::Step DeviceServer::handleFrame(Connection& connection)
{
    const int fd = connection.fd.get();
    wire::RequestHeader header;
    switch (wire::ParseRequestHeader(connection.inbox, header)) {
    case wire::Parse::NeedMore:
        return Step::NeedMore;
    case wire::Parse::Malformed:
        SendReply(fd, ERROR_INVALID_DATA);
        return Step::Drop;
    case wire::Parse::Oversized:
        SendReply(fd, ERROR_INVALID_PARAMETER);
        return Step::Drop;
    case wire::Parse::Ok:
        break;
    }
    const std::size_t frameSize = wire::kRequestHeaderSize + header.inputLength;
    // Nothing has been erased yet, so the header is parsed again when more bytes arrive.
    if (connection.inbox.size() < frameSize)
        return Step::NeedMore;
    if (!connection.peerAllowed) {
        SendReply(fd, ERROR_ACCESS_DENIED);
        return Step::Drop;
    }
    // Copied out before the erase: the input span given to the driver points into this copy, not
    // into the inbox.
    std::vector<BYTE> frame(connection.inbox.begin(),
                            connection.inbox.begin() + static_cast<std::ptrdiff_t>(frameSize));
    connection.inbox.erase(connection.inbox.begin(), connection.inbox.begin() + static_cast<std::ptrdiff_t>(frameSize));

    switch (header.kind) {
    case wire::Kind::Open: {
        // A holder that died may not have been noticed yet: look first.
        dropHungUpExcept(&connection);
        const DWORD status = m_access.open(connection.peer, header.code);
        connection.opened = connection.opened || status == ERROR_SUCCESS;
        const bool sent = SendReply(fd, status);
        // If the reply cannot be sent, the drop releases the handle just granted. A second Open on
        // one connection is refused and likewise ends it.
        return status == ERROR_SUCCESS && sent ? Step::Handled : Step::Drop;
    }
    case wire::Kind::Stop: {
        dropHungUpExcept(&connection);
        const DWORD status = m_access.stop(connection.peer);
        // Gone from the namespace before the stopper hears yes: a start
        // right after the stop never finds a device on its way out.
        if (status == ERROR_SUCCESS)
            withdraw();
        SendReply(fd, status);
        return status == ERROR_SUCCESS ? Step::StopAccepted : Step::Drop;
    }
    case wire::Kind::Close:
        // Released before the acknowledgement, so a stop sent right after
        // it finds the device free.
        if (m_access.release(connection.peer))
            m_driver->onAllHandlesClosed();
        SendReply(fd, ERROR_SUCCESS);
        // The drop calls release() again for this peer, which then returns false, so the driver is
        // not notified twice.
        return Step::Drop;
    case wire::Kind::Control:
        break;
    }
    if (DWORD status = m_access.control(connection.peer)) {
        SendReply(fd, status);
        return Step::Drop;
    }
    // Zeroed to the full capacity for each request, so bytes the driver reports but did not write
    // are 0, not data from an earlier reply.
    m_output.assign(header.outputCapacity, 0);
    DWORD bytes = 0;
    const std::span<const BYTE> input(frame.data() + wire::kRequestHeaderSize, header.inputLength);
    DWORD status = m_driver->control(header.code, input, m_output, bytes);
    // A driver may report more than fits: 50 reported against a capacity of 20 sends 20. Data goes
    // back with an error status too.
    bytes = std::min<DWORD>(bytes, header.outputCapacity);
    return SendReply(fd, status, std::span<const BYTE>(m_output.data(), bytes)) ? Step::Handled : Step::Drop;
}

template <class Unwanted>
void DeviceServer::dropWhere(Unwanted unwanted)
{
    bool lastHandleWent = false;
    std::erase_if(m_connections, [&](const std::unique_ptr<Connection>& c) {
        if (!unwanted(*c))
            return false;
        // release() must stand first: after || it would be skipped once the flag is set, leaving
        // that peer's handle in m_access.
        lastHandleWent = m_access.release(c->peer) || lastHandleWent;
        return true;
    });
    // Called after the erase, so the driver hears of it once and m_connections is no longer being
    // changed.
    if (lastHandleWent)
        m_driver->onAllHandlesClosed();
}

void DeviceServer::dropHungUpExcept(const Connection* keep)
{
    dropWhere([&](const Connection& c) { return &c != keep && HungUp(c.fd.get()); });
}

void DeviceServer::dropIdleExcept(const Connection* keep)
{
    const auto now = Clock::now();
    // Applies only to connections that never opened the device; a holder may stay silent for as
    // long as it likes.
    dropWhere([&](const Connection& c) { return &c != keep && !c.opened && now - c.accepted >= m_limits.openTimeout; });
}

} // namespace zx::iomgr
