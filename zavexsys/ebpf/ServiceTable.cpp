#include "zavexsys/ebpf/ServiceTable.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace zavexsys::ebpf {
namespace {

struct KernelSymbolLine {
    std::uint64_t address;
    char type;
    std::string_view name;
};

// "<hex address> <type> <name>[\t[module]]"; nullopt for anything else.
std::optional<KernelSymbolLine> ParseKernelSymbolLine(std::string_view line)
{
    const auto firstSpace = line.find(' ');
    if (firstSpace == std::string_view::npos || firstSpace + 3 > line.size() || line[firstSpace + 2] != ' ')
        return std::nullopt;
    std::uint64_t address = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + firstSpace, address, 16);
    if (error != std::errc{} || end != line.data() + firstSpace)
        return std::nullopt;
    std::string_view name = line.substr(firstSpace + 3);
    name = name.substr(0, name.find_first_of("\t "));
    if (name.empty())
        return std::nullopt;
    return KernelSymbolLine{address, line[firstSpace + 1], name};
}

template <typename Visit>
void ForEachKernelSymbol(std::string_view kallsyms, Visit visit)
{
    while (!kallsyms.empty()) {
        const auto newline = kallsyms.find('\n');
        const auto line = kallsyms.substr(0, newline);
        kallsyms = newline == std::string_view::npos ? std::string_view{} : kallsyms.substr(newline + 1);
        if (auto symbol = ParseKernelSymbolLine(line); symbol && !visit(*symbol))
            return;
    }
}

bool IsTextSymbol(char type)
{
    return type == 'T' || type == 't' || type == 'W' || type == 'w';
}

} // namespace

std::vector<std::uint32_t> BuildServiceTable(std::span<const SyscallEntry> numbering, std::string_view kallsyms)
{
    std::size_t length = 0;
    std::unordered_map<std::string_view, std::uint64_t> addresses;
    for (const auto& entry : numbering) {
        if (entry.number >= kMaxServiceTableEntries)
            continue;
        length = std::max<std::size_t>(length, entry.number + 1u);
        addresses.emplace(entry.function, 0);
    }
    // The first text symbol of a name wins; a later one of the same name is a
    // local function elsewhere.
    ForEachKernelSymbol(kallsyms, [&](const KernelSymbolLine& symbol) {
        if (!IsTextSymbol(symbol.type))
            return true;
        if (auto found = addresses.find(symbol.name); found != addresses.end() && found->second == 0)
            found->second = symbol.address;
        return true;
    });

    std::vector<std::uint32_t> table(length, 0);
    for (const auto& entry : numbering) {
        if (entry.number < kMaxServiceTableEntries && table[entry.number] == 0)
            table[entry.number] = static_cast<std::uint32_t>(addresses[entry.function]);
    }
    return table;
}

std::optional<std::uint64_t> FindKernelSymbol(std::string_view kallsyms, std::string_view name)
{
    std::optional<std::uint64_t> address;
    ForEachKernelSymbol(kallsyms, [&](const KernelSymbolLine& symbol) {
        if (symbol.name != name)
            return true;
        if (symbol.address != 0)
            address = symbol.address;
        return false;
    });
    return address;
}

} // namespace zavexsys::ebpf
