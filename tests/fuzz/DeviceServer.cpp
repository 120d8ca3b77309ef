// The daemon's side of the device wire on any bytes a local peer sends:
// the device server frames them and the Zavex device carries out the
// control codes over a small engine. Whatever arrives, every answer is a
// whole reply frame, and the connection ends when the peer's bytes do.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzRuntimeDirectory.h"
#include "platform/iomgr/DeviceServer.h"
#include "platform/iomgr/DeviceWire.h"
#include "zavexsys/core/ZavexDevice.h"

namespace wire = zx::iomgr::wire;

namespace {

// Longer than any sound answer takes; a server still silent then hangs.
constexpr int kReplyTimeoutMs = 5000;

// Events for every applied id at once, so reads have something to carry.
class BusyEngine : public zavexsys::Engine {
public:
    int start(zavexsys::EventSink& sink) override
    {
        m_sink = &sink;
        return 0;
    }
    void stop() override {}
    std::vector<std::uint32_t> serviceTable() override { return {0, 0x81001000, 0x81002000, 0x81003000}; }
    int applyProcessList(std::span<const std::uint16_t> processIds) override
    {
        std::vector<zavexsys::CapturedEvent> events;
        for (const std::uint16_t id : processIds)
            events.push_back({static_cast<std::uint16_t>(events.size()), id, 133000000000000000ULL + id});
        m_sink->push(events);
        return 0;
    }

private:
    zavexsys::EventSink* m_sink = nullptr;
};

// The device served on a thread of its own; served again after a stop
// request ends it.
class Served {
public:
    Served()
    {
        m_engine.start(m_queue);
        m_wake = ::eventfd(0, EFD_CLOEXEC);
        serve();
    }
    ~Served()
    {
        const std::uint64_t one = 1;
        if (::write(m_wake, &one, sizeof one) == sizeof one && m_ended.valid())
            m_ended.get();
        ::close(m_wake);
    }
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    // A stop that was accepted withdrew the socket before its answer, so the
    // server is on its way out: wait for it and serve anew.
    void renewIfStopped()
    {
        if (std::filesystem::exists(m_server->socketPath()))
            return;
        m_ended.get();
        m_server.reset();
        serve();
    }

    const std::string& socketPath() const { return m_server->socketPath(); }

    // A server that accepted a stop serves nobody after it (its daemon then
    // exits and so closes every connection).
    bool ended() const { return m_ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

private:
    void serve()
    {
        const auto device = std::make_shared<zavexsys::ZavexDevice>(m_engine, m_queue);
        if (zx::iomgr::DeviceServer::create("ZAVEX", device, m_server) != ERROR_SUCCESS)
            ::abort();
        m_ended = std::async(std::launch::async, [this] { return m_server->serve(m_wake); });
    }

    FuzzRuntimeDirectory m_directory;
    BusyEngine m_engine;
    zavexsys::EventQueue m_queue;
    int m_wake = -1;
    std::unique_ptr<zx::iomgr::DeviceServer> m_server;
    std::future<zx::iomgr::DeviceServer::Ended> m_ended;
};

int Connect(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    Require(fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    return fd;
}

// Everything the server sends until it closes or ends; a silent server is
// a hang.
std::vector<BYTE> ReadUntilClosed(int fd, const Served& served)
{
    constexpr int kSliceMs = 20;
    std::vector<BYTE> received;
    BYTE chunk[65536];
    for (int waited = 0;; waited += kSliceMs) {
        Require(waited < kReplyTimeoutMs);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kSliceMs) == 0) {
            if (served.ended())
                return received;
            continue;
        }
        waited = 0;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return received;
        received.insert(received.end(), chunk, chunk + got);
    }
}

void RequireWholeReplies(std::span<const BYTE> replies)
{
    while (!replies.empty()) {
        wire::ReplyHeader header;
        Require(wire::ParseReplyHeader(replies, wire::kMaxOutputLength, header) == wire::Parse::Ok);
        Require(replies.size() >= wire::kReplyHeaderSize + header.length);
        replies = replies.subspan(wire::kReplyHeaderSize + header.length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Served served;
    served.renewIfStopped();
    const int fd = Connect(served.socketPath());
    // The server may refuse and close before it has read everything.
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    const std::vector<BYTE> replies = ReadUntilClosed(fd, served);
    ::close(fd);
    RequireWholeReplies(replies);
    return 0;
}
