#pragma once
// Where the numbering of system calls comes from: the running kernel's own
// system call metadata ("sys_openat" is number 257), or the build's kernel
// headers ("openat" is 257) when that cannot be read.
#include "zavexsys/ebpf/ServiceTable.h"

#include <span>
#include <string_view>

namespace zavexsys::ebpf {

// Prefix of the architecture's entry functions: "__x64_" + "sys_openat".
std::string_view EntryFunctionPrefix();

struct KernelSyscallName {
    int number;            // negative: the kernel gave it no number
    std::string_view name; // "sys_openat"
};
std::vector<SyscallEntry> NumberingFromKernelNames(std::span<const KernelSyscallName> names,
                                                   std::string_view prefix);

struct HeaderSyscallName {
    int number;
    std::string_view name; // "openat", as in __NR_openat
};
// Header names that differ from their entry function ("umount2" enters
// sys_umount) are mapped to the function's name.
std::vector<SyscallEntry> NumberingFromHeaderNames(std::span<const HeaderSyscallName> names,
                                                   std::string_view prefix);

// The build's headers, generated at build time.
std::span<const HeaderSyscallName> BuildHeaderSyscallNames();

} // namespace zavexsys::ebpf
