/*
 * Times a loop of getppid system calls, either in this process or in a forked child that runs the
 * program again under strace and sends its printed mean back through a pipe.
 */
#include "GetppidLoop.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavexsys::bench {
namespace {

std::uint64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

// `calls` must be above zero, since it divides the elapsed time.
double TimeGetppidLoop(std::uint64_t calls)
{
    const auto begin = MonotonicNs();
    for (std::uint64_t i = 0; i < calls; ++i)
        syscall(SYS_getppid);
    return static_cast<double>(MonotonicNs() - begin) / static_cast<double>(calls);
}

int GetppidLoopMain(std::uint64_t calls)
{
    std::printf("%.3f\n", TimeGetppidLoop(calls));
    return 0;
}

double TimeGetppidLoopUnderStrace(const std::string& self, std::uint64_t calls)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const std::string count = std::to_string(calls);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", self.c_str(), "--getppid-loop", count.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its own write end before reading; otherwise read would wait forever on a
    // child that exits without printing, such as one whose execlp failed and left with 127.
    close(out[1]);
    char text[64] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0 || got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::stod(text);
}

} // namespace zavexsys::bench
