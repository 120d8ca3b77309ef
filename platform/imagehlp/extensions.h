#pragma once
// The symbol engine's own addition, which no Windows-shaped interface has:
// why a load failed on a symbol file that was found. The engine draws
// nothing; its caller decides what the user is told.
#include <optional>
#include <string>

#include "platform/kernel32/WinTypes.h"

namespace zx::imagehlp {

struct SkippedSymbolFile {
    std::string path;
    std::string reason; // "line 4: expected ...", without a final full stop
};

// The symbol file that the session's last SymLoadModule found but could not
// use (the load then failed); nothing when that load did not skip one. Kept
// until the next load or SymCleanup.
std::optional<SkippedSymbolFile> LastSkippedSymbolFile(HANDLE process);

} // namespace zx::imagehlp
