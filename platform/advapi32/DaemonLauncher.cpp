#include "platform/advapi32/DaemonLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/advapi32/ReadinessMessage.h"
#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/FileTrust.h"
#include "platform/kernel32/WinError.h"

extern char** environ;

namespace zx::advapi32 {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kReadyFd = 3;
constexpr int kImageFd = 4;

// Built before fork: the child may only make async-signal-safe calls.
std::vector<std::string> DaemonEnvironment(const std::string& serviceName, const std::string& runtimeDirectory)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        if (text.starts_with(std::string(readiness::kFdVariable) + "=") || text.starts_with("ZAVEX_SERVICE_NAME=") ||
            text.starts_with("ZAVEX_RUNTIME_DIR="))
            continue;
        environment.emplace_back(text);
    }
    environment.push_back(std::string(readiness::kFdVariable) + "=" + std::to_string(kReadyFd));
    environment.push_back("ZAVEX_SERVICE_NAME=" + serviceName);
    environment.push_back("ZAVEX_RUNTIME_DIR=" + runtimeDirectory);
    return environment;
}

[[noreturn]] void RunChild(int readyFd, int logFd, int imageFd, char* const* argv, char* const* envp)
{
    ::setsid();
    // Out of the way of 0 to 4 first, whatever numbers they were given.
    readyFd = ::fcntl(readyFd, F_DUPFD, 10);
    imageFd = ::fcntl(imageFd, F_DUPFD_CLOEXEC, 10);
    if (logFd >= 0)
        logFd = ::fcntl(logFd, F_DUPFD, 10);
    sigset_t all;
    sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
        ::sigaction(signal, &defaultAction, nullptr);
    // Never the starter's terminal: without a log, output goes nowhere.
    int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0)
        ::dup2(devNull, 0);
    const int output = logFd >= 0 ? logFd : devNull;
    if (output >= 0) {
        ::dup2(output, 1);
        ::dup2(output, 2);
    }
    ::dup2(readyFd, kReadyFd); // the copy is not closed on exec
    ::dup3(imageFd, kImageFd, O_CLOEXEC);
    // The daemon outlives its starter: it must not keep the starter's
    // terminal, pipes or sockets open.
    if (::close_range(kImageFd + 1, ~0U, 0) != 0)
        for (int fd = kImageFd + 1; fd < 1024; ++fd)
            ::close(fd);
    // The file that was checked is the one that runs, whatever its name
    // leads to by now. A script's interpreter opens it again by its
    // descriptor, which must then stay open across the exec.
    ::execveat(kImageFd, "", argv, envp, AT_EMPTY_PATH);
    if (errno == ENOENT && ::fcntl(kImageFd, F_SETFD, 0) == 0)
        ::execveat(kImageFd, "", argv, envp, AT_EMPTY_PATH);
    const DWORD error = errno == ENOEXEC ? ERROR_BAD_EXE_FORMAT : kernel32::Win32ErrorFromErrno(errno);
    readiness::Write(kReadyFd, {error, 0});
    ::_exit(127);
}

// The first process only detaches and ends at once; one that stays (an
// image that never forks away) is no daemon we could track.
bool FirstProcessEnded(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const pid_t done = ::waitpid(child, nullptr, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::usleep(1000);
    }
}

} // namespace

int StartTimeoutMs()
{
    if (const char* text = std::getenv("ZAVEX_START_TIMEOUT_MS")) {
        char* end = nullptr;
        long ms = std::strtol(text, &end, 10);
        if (*text && *end == '\0' && ms > 0 && ms <= 600000)
            return static_cast<int>(ms);
    }
    return kStartTimeoutMs;
}

LaunchResult LaunchDaemon(const std::string& imagePath, const std::string& serviceName,
                          const std::string& runtimeDirectory)
{
    // Root never runs a file another user could have written.
    kernel32::UniqueFd image;
    if (DWORD error = kernel32::OpenTrustedFile(imagePath, O_PATH, image))
        return {error, 0};

    std::vector<std::string> environment = DaemonEnvironment(serviceName, runtimeDirectory);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string argv0 = imagePath;
    std::array<char*, 2> argv{argv0.data(), nullptr};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {kernel32::Win32ErrorFromErrno(errno), 0};
    kernel32::UniqueFd runtime;
    if (DWORD error = iomgr::OpenRuntimeDirectory(runtime)) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {error, 0};
    }
    int logFd = ::openat(runtime.get(), (serviceName + ".log").c_str(),
                         O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);

    const pid_t child = ::fork();
    if (child == 0)
        RunChild(pipeFds[1], logFd, image.get(), argv.data(), envp.data());
    ::close(pipeFds[1]);
    if (logFd >= 0)
        ::close(logFd);
    if (child < 0) {
        ::close(pipeFds[0]);
        return {kernel32::Win32ErrorFromErrno(errno), 0};
    }

    const int timeoutMs = StartTimeoutMs();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    readiness::Message message;
    DWORD error = readiness::Read(pipeFds[0], timeoutMs, message);
    ::close(pipeFds[0]);
    if (error == ERROR_SUCCESS && message.status != ERROR_SUCCESS)
        error = message.status;
    if (error == ERROR_SUCCESS && !FirstProcessEnded(child, deadline))
        error = ERROR_SERVICE_REQUEST_TIMEOUT;
    // The child leads its own process group, which the daemon inherits:
    // after a failure nothing of it may live on untracked. The group is
    // ended before the child is reaped, so its number can't be reused yet.
    if (error != ERROR_SUCCESS)
        ::kill(-child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (error != ERROR_SUCCESS)
        return {error, 0};
    return {ERROR_SUCCESS, static_cast<int>(message.pid)};
}

} // namespace zx::advapi32
