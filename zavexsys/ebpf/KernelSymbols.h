#pragma once
// Reading /proc/kallsyms text: "<hex address> <type> <name>[\t[module]]".
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zavexsys::ebpf {

struct KernelSymbol {
    std::uint64_t address;
    char type;
    std::string_view name;
};

// nullopt for a line of any other shape.
inline std::optional<KernelSymbol> ParseKernelSymbolLine(std::string_view line)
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
    return KernelSymbol{address, line[firstSpace + 1], name};
}

// Calls visit(symbol) for each well-formed line until it returns false.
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

inline bool IsTextSymbol(char type)
{
    return type == 'T' || type == 't' || type == 'W' || type == 'w';
}

} // namespace zavexsys::ebpf
