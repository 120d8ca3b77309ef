#pragma once
// The running kernel's own numbering of system calls, read from its system
// call metadata by a BPF program that runs once and is unloaded at once.
#include "zavexsys/ebpf/ServiceTable.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zavexsys::ebpf {

// nullopt when the kernel does not list the metadata (no syscall tracing
// support, or addresses hidden) or this process may not run BPF.
std::optional<std::vector<SyscallEntry>> ReadKernelNumbering(std::string_view kallsyms);

} // namespace zavexsys::ebpf
