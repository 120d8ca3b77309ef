#include "zavexsys/ebpf/CaptureRights.h"

#include <bpf/bpf.h>
#include <linux/bpf.h>
#include <unistd.h>

#include <cerrno>

namespace zavexsys::ebpf {
namespace {

int NegativeErrno() { return errno ? -errno : -EINVAL; }

// A refused load may surface as EPERM or EACCES depending on which step the
// kernel refused; both mean "not allowed here".
int AsPermissionError(int error) { return error == -EACCES ? -EPERM : error; }

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

int ProbeCaptureRights()
{
    // "return 0": r0 = 0; exit.
    const bpf_insn program[] = {
        {BPF_ALU64 | BPF_MOV | BPF_K, BPF_REG_0, 0, 0, 0},
        {BPF_JMP | BPF_EXIT, 0, 0, 0, 0},
    };
    errno = 0;
    const Fd loaded(bpf_prog_load(BPF_PROG_TYPE_RAW_TRACEPOINT, "zavex_probe", "GPL", program,
                                  sizeof program / sizeof program[0], nullptr));
    if (loaded.get() < 0)
        return AsPermissionError(NegativeErrno());
    errno = 0;
    const Fd attached(bpf_raw_tracepoint_open("sys_enter", loaded.get()));
    if (attached.get() < 0)
        return AsPermissionError(NegativeErrno());
    return 0;
}

} // namespace zavexsys::ebpf
