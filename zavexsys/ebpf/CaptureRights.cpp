#include "zavexsys/ebpf/CaptureRights.h"

#include <bpf/bpf.h>
#include <linux/bpf.h>

#include <cerrno>

#include "platform/kernel32/UniqueFd.h"
#include "zavexsys/ebpf/BpfErrors.h"

namespace zavexsys::ebpf {

int ProbeCaptureRights()
{
    // "return 0": r0 = 0; exit.
    const bpf_insn program[] = {
        {BPF_ALU64 | BPF_MOV | BPF_K, BPF_REG_0, 0, 0, 0},
        {BPF_JMP | BPF_EXIT, 0, 0, 0, 0},
    };
    errno = 0;
    const zx::kernel32::UniqueFd loaded(bpf_prog_load(BPF_PROG_TYPE_RAW_TRACEPOINT, "zavex_probe", "GPL", program,
                                                      sizeof program / sizeof program[0], nullptr));
    if (!loaded)
        return AsPermissionError(NegativeErrno(loaded.get()));
    errno = 0;
    // A quiet tracepoint: attaching to the system calls' own would switch their
    // tracing on for every thread of the machine, and off again, which a
    // daemon that just ended may still be doing.
    const zx::kernel32::UniqueFd attached(bpf_raw_tracepoint_open("sched_process_exec", loaded.get()));
    if (!attached)
        return AsPermissionError(NegativeErrno(attached.get()));
    return 0;
}

} // namespace zavexsys::ebpf
