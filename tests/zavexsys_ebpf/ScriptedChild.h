#pragma once
// A child process whose system calls are known: on each command it makes a
// start marker call, exactly `count` getppid calls and an end marker call,
// then acknowledges. It does nothing else between the markers.
#include <sys/types.h>

namespace zavexsys::ebpf::testing {

struct Phase {
    long startMarker;
    long count;
    long endMarker;
};

class ScriptedChild {
public:
    ScriptedChild();
    ~ScriptedChild();
    ScriptedChild(const ScriptedChild&) = delete;
    ScriptedChild& operator=(const ScriptedChild&) = delete;

    pid_t pid() const { return m_pid; }
    // Runs one phase in the child and returns once it is done.
    void run(const Phase& phase);
    // Lets the child exit and reaps it.
    void finish();

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_acks = -1;
};

} // namespace zavexsys::ebpf::testing
