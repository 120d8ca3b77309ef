#pragma once
// The service table as pure functions: a numbering (call number to entry
// function name) and the kernel's symbol list give, for each call number, the
// low 32 bits of its entry function's address.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zavexsys::ebpf {

// The wire's reply holds at most this many addresses.
constexpr std::size_t kMaxServiceTableEntries = 511;

struct SyscallEntry {
    std::uint16_t number;
    std::string function; // "__x64_sys_openat"
};

// Entry i is the low 32 bits of the text symbol named by the numbering for
// call i, 0 where the numbering has no name or the symbols lack it. As long
// as the highest numbered call below the wire's limit, never longer.
std::vector<std::uint32_t> BuildServiceTable(std::span<const SyscallEntry> numbering, std::string_view kallsyms);

// Address of a symbol in /proc/kallsyms text, of any type; nullopt when it is
// absent or listed as 0 (addresses hidden from this reader).
std::optional<std::uint64_t> FindKernelSymbol(std::string_view kallsyms, std::string_view name);

} // namespace zavexsys::ebpf
