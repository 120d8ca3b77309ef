#include "zavexsys/core/Daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/advapi32/ReadinessMessage.h"
#include "platform/iomgr/DeviceServer.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/ErrorTexts.h"
#include "zavexsys/core/DaemonLog.h"
#include "zavexsys/core/Engine.h"
#include "zavexsys/core/EventQueue.h"
#include "zavexsys/core/ZavexDevice.h"

namespace zavexsys {
namespace {

namespace readiness = zx::advapi32::readiness;

constexpr const char* kDefaultDeviceName = "ZAVEX";
constexpr int kReadyTimeoutMs = 15000;

struct Options {
    bool foreground = false;
    bool help = false;
    bool valid = true;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        if (argument == "--foreground")
            options.foreground = true;
        else if (argument == "--help")
            options.help = true;
        else
            options.valid = false;
    }
    return options;
}

// The pipe the starter waits on, handed down through the environment.
int TakeReadyFd()
{
    const char* text = std::getenv(readiness::kFdVariable);
    if (!text)
        return -1;
    char* end = nullptr;
    long fd = std::strtol(text, &end, 10);
    ::unsetenv(readiness::kFdVariable);
    if (*text == '\0' || *end != '\0' || fd < 3 || fd > 1024 || ::fcntl(static_cast<int>(fd), F_GETFD) < 0)
        return -1;
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
}

std::string DeviceName()
{
    const char* name = std::getenv("ZAVEX_SERVICE_NAME");
    if (name && zx::iomgr::IsValidObjectName(name))
        return name;
    return kDefaultDeviceName;
}

void Report(int& readyFd, DWORD status)
{
    if (readyFd < 0)
        return;
    const DWORD pid = status == ERROR_SUCCESS ? static_cast<DWORD>(::getpid()) : 0;
    readiness::Write(readyFd, {status, pid});
    ::close(readyFd);
    readyFd = -1;
}

// A starter that was killed before we were ready closed the pipe's only
// reading end. Nobody has us on record then, so we must not serve: a later
// start, or the stop of a daemon started since, can't know about us. The
// engine may take long to start, so its going ends us at once.
class StarterWatch {
public:
    explicit StarterWatch(int readyFd) : m_readyFd(readyFd)
    {
        if (m_readyFd >= 0 && m_wake >= 0)
            m_thread = std::thread([this] { watch(); });
    }
    ~StarterWatch()
    {
        if (m_thread.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t ignored = ::write(m_wake, &one, sizeof one);
            m_thread.join();
        }
        if (m_wake >= 0)
            ::close(m_wake);
    }
    StarterWatch(const StarterWatch&) = delete;
    StarterWatch& operator=(const StarterWatch&) = delete;

    // True when we may serve: the starter is still there, and from now on
    // its going no longer ends us.
    bool commit()
    {
        std::lock_guard lock(m_mutex);
        if (starterGone())
            return false;
        m_committed = true;
        return true;
    }

private:
    bool starterGone() const
    {
        if (m_readyFd < 0)
            return false;
        pollfd pipe{m_readyFd, POLLOUT, 0};
        return ::poll(&pipe, 1, 0) == 1 && (pipe.revents & POLLERR);
    }
    void watch()
    {
        // A writing end reports POLLERR once no reader is left.
        std::array<pollfd, 2> fds{pollfd{m_readyFd, 0, 0}, pollfd{m_wake, POLLIN, 0}};
        while (::poll(fds.data(), fds.size(), -1) < 0 && errno == EINTR) {
        }
        if (!(fds[0].revents & POLLERR))
            return;
        std::lock_guard lock(m_mutex);
        if (m_committed)
            return;
        Log("its starter is gone before it was ready: ending");
        ::_exit(1);
    }

    const int m_readyFd;
    const int m_wake = ::eventfd(0, EFD_CLOEXEC);
    std::mutex m_mutex;
    bool m_committed = false;
    std::thread m_thread;
};

std::string TextOf(DWORD code)
{
    std::string text(zx::kernel32::ErrorText(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text + " (error " + std::to_string(code) + ")";
}

// Run by hand: wait for the background daemon's word and say it.
int WaitForBackground(int readFd, const std::string& deviceName)
{
    readiness::Message message;
    if (readiness::Read(readFd, kReadyTimeoutMs, message) != ERROR_SUCCESS) {
        std::fprintf(stderr, "ZAVEX.SYS: the daemon ended without starting\n");
        return 1;
    }
    if (message.status != ERROR_SUCCESS) {
        std::fprintf(stderr, "ZAVEX.SYS: cannot start: %s\n", TextOf(message.status).c_str());
        return 1;
    }
    std::printf("ZAVEX.SYS: serving \\\\.\\%s (pid %u)\n", deviceName.c_str(), message.pid);
    return 0;
}

void RedirectToLog(const std::string& deviceName)
{
    int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        ::dup2(devNull, 0);
        ::close(devNull);
    }
    zx::kernel32::UniqueFd runtime;
    if (zx::iomgr::OpenRuntimeDirectory(runtime) != ERROR_SUCCESS)
        return;
    const std::string name = zx::iomgr::CanonicalObjectName(deviceName) + ".log";
    int log = ::openat(runtime.get(), name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::close(log);
    }
}

int OpenStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    // Blocked before any engine thread starts, so they all inherit it and
    // the signals reach only the signalfd.
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    return ::signalfd(-1, &signals, SFD_CLOEXEC);
}

void LogLosses(const EventQueue& queue)
{
    const auto losses = queue.losses();
    if (losses.queueFull || losses.engine)
        Log("events lost: %llu (queue full), %llu (engine)", static_cast<unsigned long long>(losses.queueFull),
            static_cast<unsigned long long>(losses.engine));
}

int Serve(const std::string& deviceName, int& readyFd, EngineFactory createEngine)
{
    const int signals = OpenStopSignals();
    if (signals < 0) {
        Report(readyFd, zx::kernel32::Win32ErrorFromErrno(errno));
        return 1;
    }
    // After the signal mask is set, so its thread inherits it.
    std::optional<StarterWatch> starterWatch(std::in_place, readyFd);
    EventQueue queue;
    auto engine = createEngine();
    if (int error = engine->start(queue); error < 0) {
        const DWORD code = zx::kernel32::Win32ErrorFromErrno(-error);
        Log("cannot start the engine: %s", std::strerror(-error));
        Report(readyFd, code);
        return 1;
    }
    std::unique_ptr<zx::iomgr::DeviceServer> server;
    auto device = std::make_shared<ZavexDevice>(*engine, queue);
    const auto confirm = [&starterWatch] {
        if (starterWatch->commit())
            return static_cast<DWORD>(ERROR_SUCCESS);
        Log("its starter is gone: not serving");
        return static_cast<DWORD>(ERROR_PROCESS_ABORTED);
    };
    if (DWORD error = zx::iomgr::DeviceServer::create(deviceName, device, server, {}, confirm)) {
        Log("cannot register device %s: %s", deviceName.c_str(), TextOf(error).c_str());
        engine->stop();
        Report(readyFd, error);
        return 1;
    }
    Log("serving device %s", deviceName.c_str());
    starterWatch.reset(); // before the pipe closes
    Report(readyFd, ERROR_SUCCESS);

    const auto ended = server->serve(signals);
    Log("stopping (%s)", ended == zx::iomgr::DeviceServer::Ended::StopRequested ? "stop request" : "signal");
    // The device goes first: nobody can reach a half-stopped engine.
    server.reset();
    engine->stop();
    LogLosses(queue);
    ::close(signals);
    return 0;
}

} // namespace

int RunDaemon(int argc, char** argv, EngineFactory createEngine)
{
    const Options options = ParseOptions(argc, argv);
    if (options.help || !options.valid) {
        std::fprintf(options.valid ? stdout : stderr,
                     "usage: ZAVEX.SYS [--foreground]\n"
                     "Serves the device \\\\.\\ZAVEX until stopped (normally started by the service manager).\n");
        return options.valid ? 0 : 2;
    }
    const std::string deviceName = DeviceName();
    int readyFd = TakeReadyFd();
    const bool startedByHand = readyFd < 0;
    if (::chdir("/") != 0) {
        // Not fatal: the daemon only needs its own files, found by absolute path.
    }
    if (options.foreground)
        return Serve(deviceName, readyFd, createEngine);

    int handPipe[2] = {-1, -1};
    if (startedByHand) {
        if (::pipe2(handPipe, O_CLOEXEC) != 0) {
            std::perror("ZAVEX.SYS: pipe");
            return 1;
        }
        readyFd = handPipe[1];
    }
    const pid_t background = ::fork();
    if (background < 0) {
        Report(readyFd, zx::kernel32::Win32ErrorFromErrno(errno));
        return 1;
    }
    if (background > 0) {
        // The starter waits on the pipe, which the background now holds.
        if (!startedByHand)
            return 0;
        ::close(handPipe[1]);
        return WaitForBackground(handPipe[0], deviceName);
    }
    if (startedByHand) {
        ::close(handPipe[0]);
        ::setsid();
        RedirectToLog(deviceName);
    }
    return Serve(deviceName, readyFd, createEngine);
}

} // namespace zavexsys
