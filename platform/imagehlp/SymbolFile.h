#pragma once
// Reading symbols: the running kernel's /proc/kallsyms, and the engine's own
// symbol files (a short header, then kallsyms lines; see docs/symbols.md).
#include <optional>
#include <string>
#include <string_view>

#include "platform/imagehlp/SymbolLine.h"
#include "platform/imagehlp/SymbolTable.h"
#include "platform/imagehlp/imagehlp.h"

namespace zx::imagehlp {

std::optional<SYM_TYPE> SymTypeFromKindName(std::string_view kind);

struct LoadedSymbols {
    SYM_TYPE kind = SymNone;
    std::string moduleName; // the image the file says it describes; empty for kallsyms
    SymbolTable table;
};

// The running kernel's list: full symbols, or none when the kernel hides
// the addresses (they all read as zero) or lists nothing. Lines it can't
// read are passed over: the format is the kernel's, not the user's.
LoadedSymbols ReadKallsyms(std::string_view text);

// A symbol file; nullopt when it is not one or any line is malformed, with
// the line and what was wrong in problem. A file of kind "none" has no
// symbols, whatever lines follow.
std::optional<LoadedSymbols> ReadSymbolFile(std::string_view text, std::string* problem = nullptr);

} // namespace zx::imagehlp
