#include "platform/advapi32/DaemonLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/WinError.h"

extern char** environ;

namespace zx::advapi32 {
namespace {

// How long a daemon may take to register its device; tests shorten it
// with ZAVEX_START_TIMEOUT_MS.
constexpr int kStartTimeoutMs = 10000;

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
constexpr int kReadyFd = 3;

DWORD CheckImage(const std::string& imagePath)
{
    struct stat st {};
    if (::stat(imagePath.c_str(), &st) != 0)
        return errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : kernel::Win32ErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode) || ::access(imagePath.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// Built before fork: the child may only make async-signal-safe calls.
std::vector<std::string> DaemonEnvironment(const std::string& serviceName, const std::string& runtimeDirectory)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        if (text.starts_with("ZAVEX_READY_FD=") || text.starts_with("ZAVEX_SERVICE_NAME=") ||
            text.starts_with("ZAVEX_RUNTIME_DIR="))
            continue;
        environment.emplace_back(text);
    }
    environment.push_back("ZAVEX_READY_FD=" + std::to_string(kReadyFd));
    environment.push_back("ZAVEX_SERVICE_NAME=" + serviceName);
    environment.push_back("ZAVEX_RUNTIME_DIR=" + runtimeDirectory);
    return environment;
}

void WriteMessage(int fd, DWORD status, DWORD pid)
{
    std::array<BYTE, 8> message{};
    for (int i = 0; i < 4; ++i) {
        message[i] = static_cast<BYTE>(status >> (8 * i));
        message[4 + i] = static_cast<BYTE>(pid >> (8 * i));
    }
    [[maybe_unused]] ssize_t ignored = ::write(fd, message.data(), message.size());
}

[[noreturn]] void RunChild(int readyFd, int logFd, const char* image, char* const* argv, char* const* envp)
{
    ::setsid();
    // Out of the way of 0 to 3 first, whatever numbers they were given.
    readyFd = ::fcntl(readyFd, F_DUPFD, 10);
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
    // The daemon outlives its starter: it must not keep the starter's
    // terminal, pipes or sockets open.
    if (::close_range(kReadyFd + 1, ~0U, 0) != 0)
        for (int fd = kReadyFd + 1; fd < 1024; ++fd)
            ::close(fd);
    ::execve(image, argv, envp);
    const DWORD error = errno == ENOEXEC ? ERROR_BAD_EXE_FORMAT : kernel::Win32ErrorFromErrno(errno);
    WriteMessage(kReadyFd, error, 0);
    ::_exit(127);
}

DWORD ReadMessage(int fd, DWORD& status, DWORD& pid)
{
    std::array<BYTE, 8> message{};
    std::size_t have = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs());
    while (have < message.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ERROR_SERVICE_REQUEST_TIMEOUT;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return ERROR_SERVICE_REQUEST_TIMEOUT;
        ssize_t got = ::read(fd, message.data() + have, message.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return ERROR_PROCESS_ABORTED; // every writer gone without a word: it crashed
        have += static_cast<std::size_t>(got);
    }
    status = pid = 0;
    for (int i = 0; i < 4; ++i) {
        status |= static_cast<DWORD>(message[i]) << (8 * i);
        pid |= static_cast<DWORD>(message[4 + i]) << (8 * i);
    }
    return ERROR_SUCCESS;
}

} // namespace

LaunchResult LaunchDaemon(const std::string& imagePath, const std::string& serviceName,
                          const std::string& runtimeDirectory)
{
    if (DWORD error = CheckImage(imagePath))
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
        return {kernel::Win32ErrorFromErrno(errno), 0};
    const std::string logPath = runtimeDirectory + "/" + serviceName + ".log";
    int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

    const pid_t child = ::fork();
    if (child == 0)
        RunChild(pipeFds[1], logFd, imagePath.c_str(), argv.data(), envp.data());
    ::close(pipeFds[1]);
    if (logFd >= 0)
        ::close(logFd);
    if (child < 0) {
        ::close(pipeFds[0]);
        return {kernel::Win32ErrorFromErrno(errno), 0};
    }

    DWORD status = 0, pid = 0;
    DWORD error = ReadMessage(pipeFds[0], status, pid);
    ::close(pipeFds[0]);
    if (error == ERROR_SERVICE_REQUEST_TIMEOUT)
        ::kill(-child, SIGKILL); // the child leads its own process group
    // The child is the daemon's first process, which only detaches: it
    // ends at once, the daemon lives on as its child and is not ours.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (error)
        return {error, 0};
    if (status != ERROR_SUCCESS)
        return {status, 0};
    return {ERROR_SUCCESS, static_cast<int>(pid)};
}

} // namespace zx::advapi32
