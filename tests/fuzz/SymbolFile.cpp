// The symbol engine's readers on any text: the engine's own symbol files
// (a user may point at any file) and the kernel's list, line by line as
// the eBPF engine reads it too.
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/imagehlp/SymbolFile.h"

using namespace zx::imagehlp;

namespace {

void CheckTable(const SymbolTable& table)
{
    if (table.empty())
        return;
    const auto lowest = table.findAtOrBelow(0);
    Require(lowest && lowest->address == table.recordedBase() && lowest->displacement == 0 && !lowest->name.empty());
    const auto last = table.findAtOrBelow(0xFFFFFFFFu - table.recordedBase());
    Require(last.has_value() && !last->name.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (const auto loaded = ReadSymbolFile(text, &problem)) {
        Require(!loaded->moduleName.empty());
        Require(loaded->kind != SymNone || loaded->table.empty());
        CheckTable(loaded->table);
    } else {
        Require(!problem.empty());
    }
    const LoadedSymbols kernel = ReadKallsyms(text);
    Require((kernel.kind == SymNone) == kernel.table.empty());
    CheckTable(kernel.table);

    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (const auto symbol = ParseSymbolLine(line)) {
            Require(!symbol->name.empty() && line.find(symbol->name) != std::string_view::npos);
            Require(symbol->name.find_first_of(" \t\r") == std::string_view::npos);
        }
    }
    return 0;
}
