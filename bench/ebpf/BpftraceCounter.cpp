/*
 * Runs bpftrace as a child process for the lifetime of the object. The constructor forks it and
 * reads its output through a pipe until the ready line, the end of output or a timeout; the
 * destructor interrupts the child and reaps it.
 */
#include "BpftraceCounter.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavexsys::bench {
namespace {

constexpr int kStartTimeoutMs = 30'000;

std::string Program(pid_t pid)
{
    // The interval probe fires only once everything is attached: its first
    // line says counting has begun.
    return "tracepoint:raw_syscalls:sys_enter /pid == " + std::to_string(pid) +
           "/ { @calls[args->id] = count(); }"
           " interval:ms:100 /@ready == 0/ { @ready = 1; printf(\"ready\\n\"); }";
}

} // namespace

BpftraceCounter::BpftraceCounter(pid_t pid)
{
    int out[2];
    if (pipe(out) != 0) {
        m_error = "pipe failed";
        return;
    }
    // Each stage execs the next, so m_child ends up as bpftrace itself and gets the destructor's
    // SIGINT directly.
    const std::string script =
        "mount -t tracefs tracefs /sys/kernel/tracing 2>/dev/null; exec bpftrace -e '" + Program(pid) + "'";
    m_child = fork();
    if (m_child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execlp("unshare", "unshare", "--mount", "--propagation", "private", "sh", "-c", script.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end still open, read would not see end of file when the child dies
    // early.
    close(out[1]);
    std::string seen;
    char text[256];
    pollfd ready{out[0], POLLIN, 0};
    while (seen.find("ready\n") == std::string::npos && poll(&ready, 1, kStartTimeoutMs) > 0) {
        const ssize_t got = read(out[0], text, sizeof text);
        if (got <= 0)
            break;
        seen.append(text, static_cast<std::size_t>(got));
    }
    close(out[0]);
    if (m_child < 0 || seen.find("ready\n") == std::string::npos)
        m_error = "bpftrace did not start (installed by scripts/setup; needs root): " + seen;
}

BpftraceCounter::~BpftraceCounter()
{
    // After a failed pipe or fork m_child is -1, and kill with -1 would signal every process it
    // may reach.
    if (m_child <= 0)
        return;
    kill(m_child, SIGINT);
    waitpid(m_child, nullptr, 0);
}

} // namespace zavexsys::bench
