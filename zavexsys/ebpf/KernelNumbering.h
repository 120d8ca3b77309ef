#pragma once
// The running kernel's own numbering of system calls: its call table, found
// in its read-only data through a BPF program that runs once per chunk and is
// unloaded at once.
#include "zavexsys/ebpf/ServiceTable.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zavexsys::ebpf {

// nullopt when the table cannot be read: addresses hidden, no BPF rights, or
// no table where the kernel's read-only data lies.
std::optional<std::vector<SyscallEntry>> ReadKernelNumbering(std::string_view kallsyms);

} // namespace zavexsys::ebpf
