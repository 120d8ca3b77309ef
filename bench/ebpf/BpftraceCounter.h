#pragma once
// The simplest eBPF tool for the same job, as the reference: bpftrace
// counting this process's system calls per call number in the kernel.
// Started in a mount namespace of its own, where tracefs is mounted for it,
// so the machine's mounts stay as they are.
#include <string>
#include <sys/types.h>

namespace zavexsys::bench {

class BpftraceCounter {
public:
    // Starts counting the calls of process `pid`; returns once the probes
    // are attached, or with error() set.
    explicit BpftraceCounter(pid_t pid);
    ~BpftraceCounter();
    BpftraceCounter(const BpftraceCounter&) = delete;
    BpftraceCounter& operator=(const BpftraceCounter&) = delete;

    // Empty when counting runs, else why not.
    const std::string& error() const { return m_error; }

private:
    pid_t m_child = -1;
    std::string m_error;
};

} // namespace zavexsys::bench
