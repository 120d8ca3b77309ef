#include "ScriptedChild.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavexsys::ebpf::testing {
namespace {

// Only async-signal-safe calls after fork: the test may have threads.
[[noreturn]] void ChildLoop(int commands, int acks)
{
    Phase phase{};
    while (read(commands, &phase, sizeof phase) == static_cast<ssize_t>(sizeof phase)) {
        syscall(phase.startMarker, 0);
        for (long i = 0; i < phase.count; ++i)
            syscall(SYS_getppid);
        syscall(phase.endMarker, 0);
        const char done = 'd';
        if (write(acks, &done, 1) != 1)
            break;
    }
    _exit(0);
}

} // namespace

ScriptedChild::ScriptedChild()
{
    int commands[2];
    int acks[2];
    if (pipe(commands) != 0 || pipe(acks) != 0)
        ADD_FAILURE() << "pipe failed";
    m_pid = fork();
    if (m_pid == 0) {
        // Keep only this child's pipe ends: an inherited write end of a
        // sibling's command pipe would keep that sibling from ever exiting.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != commands[0] && fd != acks[1])
                close(fd);
        ChildLoop(commands[0], acks[1]);
    }
    close(commands[0]);
    close(acks[1]);
    m_commands = commands[1];
    m_acks = acks[0];
}

ScriptedChild::~ScriptedChild() { finish(); }

void ScriptedChild::run(const Phase& phase)
{
    ASSERT_EQ(write(m_commands, &phase, sizeof phase), static_cast<ssize_t>(sizeof phase));
    char done = 0;
    ASSERT_EQ(read(m_acks, &done, 1), 1);
}

void ScriptedChild::finish()
{
    if (m_pid <= 0)
        return;
    close(m_commands);
    close(m_acks);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

} // namespace zavexsys::ebpf::testing
