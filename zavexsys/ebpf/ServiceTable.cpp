/*
 * Builds a table of kernel function addresses indexed by call number, and looks up single symbols.
 * BuildServiceTable() gathers the wanted names first, fills in their addresses in one pass over
 * kallsyms and then places them by number, so the long text is scanned once and not per call.
 */
#include "zavexsys/ebpf/ServiceTable.h"

#include "zavexsys/ebpf/KernelSymbols.h"

#include <algorithm>
#include <unordered_map>

namespace zavexsys::ebpf {

std::vector<std::uint32_t> BuildServiceTable(std::span<const SyscallEntry> numbering, std::string_view kallsyms)
{
    std::size_t length = 0;
    std::unordered_map<std::string_view, std::uint64_t> addresses;
    for (const auto& entry : numbering) {
        if (entry.number >= kMaxServiceTableEntries)
            continue;
        // The highest number sets the length: entries 0 and 2 alone give 3 slots, and slot 1 stays
        // 0.
        length = std::max<std::size_t>(length, entry.number + 1u);
        addresses.emplace(entry.function, 0);
    }
    // The first text symbol of a name wins; a later one of the same name is a
    // local function elsewhere.
    ForEachKernelSymbol(kallsyms, [&](const KernelSymbol& symbol) {
        if (!IsTextSymbol(symbol.type))
            return true;
        if (auto found = addresses.find(symbol.name); found != addresses.end() && found->second == 0)
            found->second = symbol.address;
        return true;
    });

    std::vector<std::uint32_t> table(length, 0);
    for (const auto& entry : numbering) {
        // Only the low 32 bits are kept: 0xffffffff81234560 is stored as 0x81234560. If several
        // entries have the same number, the first non-zero value stays.
        if (entry.number < kMaxServiceTableEntries && table[entry.number] == 0)
            table[entry.number] = static_cast<std::uint32_t>(addresses[entry.function]);
    }
    return table;
}

std::optional<std::uint64_t> FindKernelSymbol(std::string_view kallsyms, std::string_view name)
{
    std::optional<std::uint64_t> address;
    ForEachKernelSymbol(kallsyms, [&](const KernelSymbol& symbol) {
        if (symbol.name != name)
            return true;
        // The kernel shows hidden addresses as 0, so that counts as not found. The first line with
        // the name ends the search either way.
        if (symbol.address != 0)
            address = symbol.address;
        return false;
    });
    return address;
}

} // namespace zavexsys::ebpf
