#include "LaunchedProgram.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace zavex_bench {

LaunchedProgram::LaunchedProgram(const std::filesystem::path& program, const std::filesystem::path& driverFolder,
                                 const std::filesystem::path& runtimeDirectory)
{
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    m_start = std::chrono::steady_clock::now();
    m_pid = forkpty(&m_terminal, nullptr, nullptr, &size);
    if (m_pid != 0)
        return;
    if (chdir(driverFolder.c_str()) != 0)
        _exit(127);
    setenv("ZAVEX_RUNTIME_DIR", runtimeDirectory.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("ZAVEX_DISPLAY");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

LaunchedProgram::~LaunchedProgram()
{
    end();
    if (m_terminal >= 0)
        close(m_terminal);
}

double LaunchedProgram::secondsUntilShown(const std::string& text, std::chrono::seconds limit)
{
    const auto deadline = m_start + limit;
    char chunk[65536];
    while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd terminal{m_terminal, POLLIN, 0};
        if (poll(&terminal, 1, 100) <= 0)
            continue;
        const ssize_t got = read(m_terminal, chunk, sizeof chunk);
        if (got <= 0)
            return -1;
        // What came before the last few bytes cannot hold the start of a match.
        const std::size_t keep = std::min(m_screen.size(), text.size());
        m_screen.erase(0, m_screen.size() - keep);
        m_screen.append(chunk, static_cast<std::size_t>(got));
        if (m_screen.find(text) != std::string::npos)
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    return -1;
}

int LaunchedProgram::end()
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    // Keep reading, so a program drawing its last screen never blocks on a full terminal.
    char chunk[4096];
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        pollfd terminal{m_terminal, POLLIN, 0};
        if (poll(&terminal, 1, 10) > 0 && read(m_terminal, chunk, sizeof chunk) <= 0)
            usleep(1000);
    }
    m_pid = -1;
    return status;
}

std::vector<pid_t> ProcessesOf(const std::filesystem::path& image)
{
    std::vector<pid_t> found;
    std::error_code error;
    const auto wanted = std::filesystem::canonical(image, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path() / "exe", ignored) == wanted)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

long long ContextSwitches(pid_t pid)
{
    long long total = 0;
    std::error_code error;
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid) / "task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                total += std::atoll(line.c_str() + line.find(':') + 1);
    }
    return total;
}

} // namespace zavex_bench
