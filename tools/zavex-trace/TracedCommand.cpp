#include "TracedCommand.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

bool IsRunnableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string TracedCommand::FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return IsRunnableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string_view directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = directories.find(':');
        std::string directory(directories.substr(0, colon));
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        if (IsRunnableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        directories.remove_prefix(colon + 1);
    }
}

bool TracedCommand::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        // Stopped until the driver watches it; continued, it returns from
        // the kill and its next call is the exec.
        ::kill(::getpid(), SIGSTOP);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(m_pid, &status, WUNTRACED) < 0) {
        if (errno != EINTR)
            return false;
    }
    if (!WIFSTOPPED(status)) {
        m_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        errno = ECHILD;
        return false;
    }
    m_held = true;
    return true;
}

void TracedCommand::Release()
{
    if (m_held)
        ::kill(m_pid, SIGCONT);
    m_held = false;
}

bool TracedCommand::HasEnded() const
{
    if (m_pid <= 0 || m_status)
        return true;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid;
}

int TracedCommand::Reap()
{
    if (m_status)
        return *m_status;
    if (m_pid <= 0)
        return 0;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return *m_status;
}

void TracedCommand::Terminate()
{
    if (m_pid <= 0 || m_status)
        return;
    // Never released: it ends without running.
    if (m_held)
        ::kill(m_pid, SIGKILL);
    m_held = false;
    ::kill(m_pid, SIGTERM);
    for (int i = 0; i < 100 && !HasEnded(); ++i)
        ::usleep(10'000);
    if (!HasEnded())
        ::kill(m_pid, SIGKILL);
    Reap();
}

TracedCommand::~TracedCommand() { Terminate(); }
