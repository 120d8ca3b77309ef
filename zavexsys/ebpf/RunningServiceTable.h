#pragma once
#include <cstdint>
#include <vector>

namespace zavexsys::ebpf {

// The service table of the running kernel: its own numbering where it can be
// read, else the build's headers; addresses from /proc/kallsyms (all 0 when
// this process may not see them).
std::vector<std::uint32_t> ReadRunningServiceTable();

} // namespace zavexsys::ebpf
