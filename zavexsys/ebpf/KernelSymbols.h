#pragma once
// Reading /proc/kallsyms text: "<hex address> <type> <name>[\t[module]]".
#include <string_view>

#include "platform/imagehlp/SymbolLine.h"

namespace zavexsys::ebpf {

using KernelSymbol = zx::imagehlp::SymbolLine;

// Calls visit(symbol) for each well-formed line until it returns false.
template <typename Visit>
void ForEachKernelSymbol(std::string_view kallsyms, Visit visit)
{
    while (!kallsyms.empty()) {
        const auto newline = kallsyms.find('\n');
        const auto line = kallsyms.substr(0, newline);
        kallsyms = newline == std::string_view::npos ? std::string_view{} : kallsyms.substr(newline + 1);
        if (auto symbol = zx::imagehlp::ParseSymbolLine(line); symbol && !visit(*symbol))
            return;
    }
}

inline bool IsTextSymbol(char type) { return type == 'T' || type == 't' || type == 'W' || type == 'w'; }

} // namespace zavexsys::ebpf
