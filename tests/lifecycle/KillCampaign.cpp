/*
 * Starts the probe as a child process, follows the phase lines it prints through a pipe, and kills
 * it when asked. The public run methods differ in the arguments they give run(), which starts the
 * child, reads up to the end of its output or the chosen phase, then reaps it and records the time
 * taken. leftovers() examines the system and not a particular run, so it belongs after the run has
 * ended.
 */
#include "KillCampaign.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/advapi32/services.h"
#include "platform/iomgr/RuntimeDirectory.h"

namespace zavex_test {
namespace {

using Clock = std::chrono::steady_clock;

// Only a bound for a hung probe: a sound run takes well under a second.
constexpr int kLineTimeoutMs = 30000;

// Returns the child's pid and hands the pipe's read end to the caller, who must close it.
pid_t StartProbe(const std::string& folder, pid_t target, int& output)
{
    int fds[2];
    // Close-on-exec drops both pipe descriptors when the probe is executed; the copy dup2 makes at
    // descriptor 1 lacks the flag and survives as its standard output.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const std::string targetText = std::to_string(target);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        // Codes 70 and 71 keep a failed chdir or exec apart from the probe's own 0 to 4 and 64.
        // _exit skips the exit handlers and buffered output inherited from the test process.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(70);
        ::setenv("ZAVEX_DISPLAY", "headless", 1);
        ::execl(ZAVEX_PROBE, ZAVEX_PROBE, targetText.c_str(), static_cast<char*>(nullptr));
        ::_exit(71);
    }
    ::close(fds[1]);
    output = fds[0];
    return child;
}

// The next line the probe wrote; false at its end (or when it hangs).
bool ReadLine(int fd, std::string& pending, std::string& line, int timeoutMs)
{
    for (;;) {
        // One read may bring several lines or part of one, so pending carries the rest over:
        // "stop" read together with half of "shutdown" returns stop and keeps the half.
        if (auto newline = pending.find('\n'); newline != std::string::npos) {
            line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char chunk[256];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        pending.append(chunk, static_cast<std::size_t>(got));
    }
}

int Reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ServiceEntryExists()
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE service = OpenServiceA(manager, "ZAVEX", SERVICE_ALL_ACCESS);
    // Any answer but a plain "does not exist" counts as an entry, so a failed query shows up as a
    // leftover. The error is read before the handles are closed, as those calls could change it.
    const bool exists = service != nullptr || GetLastError() != ERROR_SERVICE_DOES_NOT_EXIST;
    if (service)
        CloseServiceHandle(service);
    if (manager)
        CloseServiceHandle(manager);
    return exists;
}

// Processes running the given file (zombies have no image any more).
std::vector<pid_t> ProcessesRunning(const std::filesystem::path& image)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code linkError;
        // The link can't be read for a process that has just ended or may not be inspected, and
        // such entries are skipped. Paths are compared as text, so image must be spelled as the
        // kernel reports it.
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && exe == image)
            found.push_back(std::stoi(name));
    }
    return found;
}

} // namespace

const std::vector<std::string>& ProbePhases()
{
    // Must match the probe's announcements in text and order: the tests compare whole lists, and a
    // phase that is never announced would never trigger its kill.
    static const std::vector<std::string> phases{"start-up", "capture", "stop", "shutdown", "done"};
    return phases;
}

ProbeRun KillCampaign::runToEnd(pid_t target) const { return run(target, Kill::Never, {}, {}); }

ProbeRun KillCampaign::killInPhase(pid_t target, const std::string& phase) const
{
    return run(target, Kill::InPhase, phase, {});
}

ProbeRun KillCampaign::killAfter(pid_t target, std::chrono::microseconds delay) const
{
    return run(target, Kill::AfterDelay, {}, delay);
}

ProbeRun KillCampaign::run(pid_t target, Kill kill, const std::string& phase, std::chrono::microseconds delay) const
{
    ProbeRun result;
    int output = -1;
    const auto began = Clock::now();
    const pid_t probe = StartProbe(m_folder, target, output);
    if (probe < 0)
        return result;
    bool killed = false;
    // Lines the probe wrote before a timed kill stay in the pipe, so the loop below still collects
    // them.
    if (kill == Kill::AfterDelay) {
        ::usleep(static_cast<useconds_t>(delay.count()));
        killed = ::kill(probe, SIGKILL) == 0;
    }
    std::string pending, line;
    while (ReadLine(output, pending, line, kLineTimeoutMs)) {
        result.phases.push_back(line);
        if (kill == Kill::InPhase && line == phase) {
            // kill also succeeds on a child that has exited but isn't reaped, so a kill at "done"
            // reports -1 even if the probe got to its end first.
            killed = ::kill(probe, SIGKILL) == 0;
            break;
        }
    }
    ::close(output);
    const int code = Reap(probe);
    result.exitCode = killed ? -1 : code;
    // The campaigns take fractions of this as kill delays: a run of 240000 us split into 12
    // moments gives steps of 20000 us.
    result.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
    return result;
}

std::vector<std::string> KillCampaign::leftovers() const
{
    std::vector<std::string> left;
    if (ServiceEntryExists())
        left.push_back("the service entry");
    for (pid_t daemon : ProcessesRunning(std::filesystem::path(m_folder) / "ZAVEX.SYS"))
        left.push_back("daemon " + std::to_string(daemon));
    std::string socket;
    if (zx::iomgr::DeviceSocketPath("ZAVEX", socket) == ERROR_SUCCESS && std::filesystem::exists(socket))
        left.push_back("the device socket");
    return left;
}

} // namespace zavex_test
