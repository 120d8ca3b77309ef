#pragma once
// What a test of the real driver needs from the machine: root and a kernel
// that lets it load BPF programs.
#include <bpf/bpf.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zavex_test {

// Why the real driver can't capture here, or empty when it can.
inline std::string WhyTheRealDriverCantRun()
{
    if (::geteuid() != 0)
        return "the real driver needs root (or CAP_BPF and CAP_PERFMON)";
    __u32 id = 0;
    if (bpf_prog_get_next_id(0, &id) != 0 && errno != ENOENT)
        return std::string("BPF is not available here: ") + std::strerror(errno);
    return {};
}

} // namespace zavex_test
