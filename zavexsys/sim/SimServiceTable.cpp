/*
 * Makes up a small kernel layout and presents it as a table of 32-bit addresses, as a symbol list
 * and as symbol file text. All three derive from the same constants and name array, so table and
 * symbols agree as long as both are built from them. Nothing is stored; each call builds its
 * result anew.
 */
#include "zavexsys/sim/SimServiceTable.h"

#include <array>
#include <cinttypes>
#include <cstdio>

namespace zavexsys::sim {
namespace {

constexpr std::uint64_t kTextBase = 0xffffffff81000000ULL;
constexpr std::uint64_t kEntryBase = kTextBase + 0x1000;
// Sixty entries of 0x80 bytes take 0x1E00, so they end at offset 0x2E00, well below the near
// symbol at 0x10000.
constexpr std::uint64_t kEntryStride = 0x80;
constexpr std::uint64_t kNearSymbol = kTextBase + 0x10000;
constexpr std::uint64_t kFarSymbol = kTextBase + 0x10100;
constexpr std::uint64_t kTextEnd = kTextBase + 0x20000;

// The position is the call number, so the order matters: "__x64_sys_close" at index 3 is call 3.
constexpr std::array<std::string_view, 60> kCallNames{
    "__x64_sys_read",        "__x64_sys_write",        "__x64_sys_open",           "__x64_sys_close",
    "__x64_sys_newstat",     "__x64_sys_newfstat",     "__x64_sys_newlstat",       "__x64_sys_poll",
    "__x64_sys_lseek",       "__x64_sys_mmap",         "__x64_sys_mprotect",       "__x64_sys_munmap",
    "__x64_sys_brk",         "__x64_sys_rt_sigaction", "__x64_sys_rt_sigprocmask", "__x64_sys_rt_sigreturn",
    "__x64_sys_ioctl",       "__x64_sys_pread64",      "__x64_sys_pwrite64",       "__x64_sys_readv",
    "__x64_sys_writev",      "__x64_sys_access",       "__x64_sys_pipe",           "__x64_sys_select",
    "__x64_sys_sched_yield", "__x64_sys_mremap",       "__x64_sys_msync",          "__x64_sys_mincore",
    "__x64_sys_madvise",     "__x64_sys_shmget",       "__x64_sys_shmat",          "__x64_sys_shmctl",
    "__x64_sys_dup",         "__x64_sys_dup2",         "__x64_sys_pause",          "__x64_sys_nanosleep",
    "__x64_sys_getitimer",   "__x64_sys_alarm",        "__x64_sys_setitimer",      "__x64_sys_getpid",
    "__x64_sys_sendfile64",  "__x64_sys_socket",       "__x64_sys_connect",        "__x64_sys_accept",
    "__x64_sys_sendto",      "__x64_sys_recvfrom",     "__x64_sys_sendmsg",        "__x64_sys_recvmsg",
    "__x64_sys_shutdown",    "__x64_sys_bind",         "__x64_sys_listen",         "__x64_sys_getsockname",
    "__x64_sys_getpeername", "__x64_sys_socketpair",   "__x64_sys_setsockopt",     "__x64_sys_getsockopt",
    "__x64_sys_clone",       "__x64_sys_fork",         "__x64_sys_vfork",          "__x64_sys_execve",
};

// Drops the upper half: 0xffffffff81001000 becomes 0x81001000.
std::uint32_t Low32(std::uint64_t address) { return static_cast<std::uint32_t>(address); }

} // namespace

std::vector<std::uint32_t> SimServiceTable()
{
    std::vector<std::uint32_t> table;
    // Call 1 gets 0x81001080, exactly the address SimSymbols lists for its name.
    for (std::size_t i = 0; i < kCallNames.size(); ++i)
        table.push_back(Low32(kEntryBase + kEntryStride * i));
    // These three follow the 60 named calls, so their order makes them calls 60, 61 and 62:
    // 0x81010010, 0x81010111 and 0 for no function.
    table.push_back(Low32(kNearSymbol + 16));
    table.push_back(Low32(kFarSymbol + 17));
    table.push_back(0);
    return table;
}

std::vector<SimSymbol> SimSymbols()
{
    std::vector<SimSymbol> symbols;
    // Nothing sorts the list afterwards; the symbols must be added in rising address order, so a
    // new one has to go in at its place.
    symbols.push_back({kTextBase, "_stext"});
    for (std::size_t i = 0; i < kCallNames.size(); ++i)
        symbols.push_back({kEntryBase + kEntryStride * i, kCallNames[i]});
    symbols.push_back({kNearSymbol, "zavex_sim_near_entry"});
    symbols.push_back({kFarSymbol, "zavex_sim_far_entry"});
    symbols.push_back({kTextEnd, "_etext"});
    return symbols;
}

std::string SimSymbolFile()
{
    std::string text = "# Symbols of the sim driver's kernel; generated with sim/ZAVEX.SYS.\n"
                       "zavex-symbols 1\n"
                       "kind pdb\n"
                       "module ntoskrnl.exe\n";
    for (const SimSymbol& symbol : SimSymbols()) {
        char address[32];
        // Padded to 16 digits, which fit the buffer with room to spare; call 0 gives the line
        // "ffffffff81001000 T __x64_sys_read".
        std::snprintf(address, sizeof address, "%016" PRIx64, symbol.address);
        text += address;
        text += " T ";
        text += symbol.name;
        text += '\n';
    }
    return text;
}

} // namespace zavexsys::sim
