#pragma once
// Where the numbering of system calls comes from: the running kernel's own
// call table (entry 257 points at __x64_sys_openat), or the build's kernel
// headers ("openat" is 257) when that cannot be read.
#include "zavexsys/ebpf/ServiceTable.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zavexsys::ebpf {

// Prefix of the architecture's entry functions: "__x64_" + "sys_openat".
std::string_view EntryFunctionPrefix();

// Entry functions (prefix + "sys_*" text symbols) by address.
std::unordered_map<std::uint64_t, std::string> EntryFunctionsByAddress(std::string_view kallsyms,
                                                                       std::string_view prefix);

// The numbering of the call table the kernel dispatches through, found in
// `words` (its read-only data as 64-bit words) by its first entries, which
// must be the functions named by `anchors`. From there, entry i is call i
// until a word is no entry function, or repeats one (another table starts);
// the "not implemented" entry (`unimplemented`) numbers nothing. Empty when
// the table is not there.
std::vector<SyscallEntry> NumberingFromCallTable(std::span<const std::uint64_t> words,
                                                 const std::unordered_map<std::uint64_t, std::string>& entryFunctions,
                                                 std::span<const std::string> anchors, std::string_view unimplemented);

struct HeaderSyscallName {
    int number;
    std::string_view name; // "openat", as in __NR_openat
};
// Header names that differ from their entry function ("umount2" enters
// sys_umount) are mapped to the function's name.
std::vector<SyscallEntry> NumberingFromHeaderNames(std::span<const HeaderSyscallName> names, std::string_view prefix);

// The build's headers, generated at build time.
std::span<const HeaderSyscallName> BuildHeaderSyscallNames();

} // namespace zavexsys::ebpf
