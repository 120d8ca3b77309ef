#pragma once
// The sim engine's kernel: a service table of its own and the symbols that
// name it, written out as ntoskrnl.sym beside sim/ZAVEX.SYS at build time.
// Calls 0 to 59 are named exactly; call 60 lies 16 bytes past its symbol
// (still named), call 61 17 bytes past (unnamed), call 62 has no function.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zavexsys::sim {

struct SimSymbol {
    std::uint64_t address;
    std::string_view name;
};

std::vector<std::uint32_t> SimServiceTable();
// Sorted by address, as /proc/kallsyms is.
std::vector<SimSymbol> SimSymbols();
// The symbol file in the format the symbol engine reads.
std::string SimSymbolFile();

} // namespace zavexsys::sim
